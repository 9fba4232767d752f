/*
 * Measures how often a level is still completed when a timeline's inputs land a few frames early
 * or late. The file's controls become key events, each run gets its own randomly shifted copy of
 * them, and a forked child plays that copy and reports through its exit status. The parent draws
 * the shifts, limits how many children run at once and tallies their exits. It never plays the
 * game itself, so every child starts from the same state.
 */
#include "tools/solve/Tolerance.hpp"

#include "engine/input/InputTimeline.hpp"
#include "tools/solve/SolverGame.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>

namespace tw {

namespace {

std::uint8_t keyOf(const std::string& control) {
    if (control == KeyEvent::control(KeyEvent::Left)) return KeyEvent::Left;
    if (control == KeyEvent::control(KeyEvent::Right)) return KeyEvent::Right;
    if (control == KeyEvent::control(KeyEvent::Jump)) return KeyEvent::Jump;
    throw std::runtime_error("the timeline uses " + control + ", which the solver does not play");
}

/// Every event moved by up to ±jitter frames; a key's presses and releases keep their order.
std::vector<KeyEvent> shifted(const std::vector<KeyEvent>& events, int jitter, std::mt19937& rng) {
    std::vector<KeyEvent> out = events;
    for (auto& e : out) {
        // Drawn by hand rather than with a distribution class, whose results differ between libraries.
        const int span = 2 * jitter + 1;
        // With a jitter of 2 the draw modulo 5 gives 0 to 4, and less 2 that is -2 to 2. An event
        // at frame 1 drawn as -2 is held at frame 0.
        e.frame = std::max(0, e.frame + static_cast<int>(rng() % static_cast<unsigned>(span)) - jitter);
    }
    std::map<std::uint8_t, int> last;
    for (auto& e : out) {
        auto it = last.find(e.key);
        // A press at 10 and a release at 11 may be drawn to 12 and 9; the release then goes to 13,
        // so a key never changes twice on one frame.
        if (it != last.end() && e.frame <= it->second) e.frame = it->second + 1;
        last[e.key] = e.frame;
    }
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return out;
}

} // namespace

std::vector<KeyEvent> loadTimeline(const std::filesystem::path& file) {
    const InputTimeline timeline = InputTimeline::load(file);
    std::vector<KeyEvent> events;
    for (const auto& c : timeline.controls())
        events.push_back({c.frame, keyOf(c.control), static_cast<std::uint8_t>(c.value.x > 0.5f)});
    return events;
}

ToleranceResult measureTolerance(SolverGame& game, const std::filesystem::path& file,
                                 const ToleranceOptions& options) {
    const std::vector<KeyEvent> events = loadTimeline(file);
    int last = 0;
    for (const auto& e : events)
        last = std::max(last, e.frame);
    const int frames = last + options.jitter + 300; // time to reach the finish after the last input

    std::mt19937 rng(options.seed);
    ToleranceResult result;
    std::map<pid_t, int> running;
    auto collect = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        if (pid <= 0) return;
        running.erase(pid);
        ++result.runs;
        // A child ended by a signal counts as a run, but not as a completed one.
        result.completed += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    for (int run = 0; run < options.runs; ++run) {
        // Drawn in the parent, in run order, so the shifts depend on the seed and not on the
        // number of jobs.
        const auto mine = shifted(events, options.jitter, rng);
        while (static_cast<int>(running.size()) >= std::max(1, options.jobs))
            collect();
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("cannot fork a run");
        if (pid == 0) {
            // Played a chunk at a time, so that a spoilt run ends early.
            for (int f = game.frame(); f < frames; f += 30) {
                std::vector<KeyEvent> chunk;
                for (auto& e : mine)
                    if (e.frame >= f && e.frame < f + 30) chunk.push_back(e);
                game.play(chunk, 30);
                const LevelProbe p = game.probe();
                if (p.completed) ::_exit(0);
                if (p.attemptsLost) ::_exit(1);
            }
            ::_exit(1);
        }
        running[pid] = run;
    }
    while (!running.empty())
        collect();
    return result;
}

} // namespace tw
