#pragma once

#include "tools/solve/SolverGame.hpp"

#include <vector>

namespace tw {

struct SteadyingOptions {
    int window = 6; // frames an input is tried either way of where it stands
    int jobs = 1;
    int maxFrames = 7200;
    int stars = 0;              // star pickups a run must have taken at the finish
    bool verbose = false;       // a line per input on stderr: where it works
    int latestFinish = 1 << 30; // the frame by which a run must have completed the level
};

struct SteadyingResult {
    int moved = 0;           // inputs moved
    int tried = 0;           // plays made
    int narrowest = 0;       // the fewest frames any input could move and the level still be completed
    int completedFrame = -1; // where the steadied timeline completes the level
    int starsTaken = 0;
};

/// Leaves out of a completing timeline every jump and every change of arrow that the run does without (the
/// level still completed as `steadyTimeline` asks), one at a time from the start; returns how many went.
/// Fewer inputs leave fewer to be mistimed.
int simplifyTimeline(SolverGame& game, std::vector<KeyEvent>& events, const SteadyingOptions& options);

/// Makes a completing timeline steadier: input by input, in order, it finds the run of frames (within
/// ±window) at which that input may stand with the level still completed without a push or a death, the
/// others held where they are, and moves the input to the middle of that run. Every timeline it keeps
/// completes the level, so the result completes it too. Each play is a forked copy of `game`, which must
/// be untouched; the result does not depend on `jobs`.
SteadyingResult steadyTimeline(SolverGame& game, std::vector<KeyEvent>& events,
                               const SteadyingOptions& options);

} // namespace tw
