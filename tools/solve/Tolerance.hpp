#pragma once

#include <filesystem>
#include <vector>

namespace tw {

class SolverGame;
struct KeyEvent;

struct ToleranceOptions {
    int runs = 50;
    int jitter = 2; // frames each input may move, either way
    unsigned seed = 1;
    int jobs = 1;
};

struct ToleranceResult {
    int runs = 0;
    int completed = 0;
};

/// How forgiving a timeline is: plays it `runs` times from the loaded level, each time with every input
/// moved by a random number of frames within ±jitter (seeded, so the figure is repeatable), and counts the
/// runs that still complete the level without a death. Each run is a forked copy of `game`, which must be
/// untouched.
ToleranceResult measureTolerance(SolverGame& game, const std::filesystem::path& timeline,
                                 const ToleranceOptions& options);

} // namespace tw

namespace tw {
/// The held-input changes of a scripted-input file that the solver plays (arrows and jump); throws
/// std::runtime_error naming what it cannot read.
std::vector<KeyEvent> loadTimeline(const std::filesystem::path& file);
} // namespace tw
