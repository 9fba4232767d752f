#include "tools/solve/Steadying.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace tw {

namespace {

/// Plays `events` (in frame order) from the game's current frame until the level is completed (exit 0),
/// spoilt by a push or a death, or `maxFrames` have gone (exit 1). Only in a forked process.
[[noreturn]] void playOut(SolverGame& game, const std::vector<KeyEvent>& events,
                          const SteadyingOptions& options, int reportTo = -1) {
    const int maxFrames = std::min(options.maxFrames, options.latestFinish + 1);
    for (int f = game.frame(); f < maxFrames; f += 30) {
        std::vector<KeyEvent> chunk;
        for (const KeyEvent& e : events)
            if (e.frame >= f && e.frame < f + 30) chunk.push_back(e);
        game.play(chunk, 30);
        const LevelProbe p = game.probe();
        if (p.hurt || p.attemptsLost) ::_exit(1);
        if (p.completed) {
            if (reportTo >= 0) {
                const int out[2] = {p.completedFrame, p.starsTaken};
                (void)!::write(reportTo, out, sizeof out);
            }
            ::_exit(p.starsTaken >= options.stars && p.completedFrame <= options.latestFinish ? 0 : 1);
        }
    }
    ::_exit(1);
}

/// Plays up to (not including) frame `to` the events before it.
void playTo(SolverGame& game, const std::vector<KeyEvent>& events, int to) {
    std::vector<KeyEvent> before;
    for (const KeyEvent& e : events)
        if (e.frame < to) before.push_back(e);
    std::stable_sort(before.begin(), before.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    if (to > game.frame()) game.play(before, to - game.frame());
}

/// Waits for one child; its exit status as 0 (completed) or 1.
std::pair<pid_t, int> reap() {
    int status = 0;
    const pid_t pid = ::wait(&status);
    return {pid, WIFEXITED(status) ? WEXITSTATUS(status) : 1};
}

/// Whether `events` complete the level (with the stars asked for, without a push or a death), played in a
/// forked copy of the game.
bool completes(SolverGame& game, const std::vector<KeyEvent>& events, const SteadyingOptions& options) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) playOut(game, events, options);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// A timeline as the solver plays it: the arrow held from each change on, and the jumps.
struct Plan {
    std::vector<std::pair<int, int>> held;  // (frame, -1 / 0 / 1) from that frame on
    std::vector<std::pair<int, int>> jumps; // (press, release)

    static Plan of(const std::vector<KeyEvent>& events) {
        Plan plan;
        bool left = false, right = false;
        int pressed = -1;
        for (const KeyEvent& e : events) {
            if (e.key == KeyEvent::Jump) {
                if (e.down)
                    pressed = e.frame;
                else if (pressed >= 0)
                    plan.jumps.push_back({pressed, e.frame}), pressed = -1;
                continue;
            }
            (e.key == KeyEvent::Left ? left : right) = e.down != 0;
            const int dir = right && !left ? 1 : left && !right ? -1 : 0;
            if (!plan.held.empty() && plan.held.back().first == e.frame)
                plan.held.back().second = dir;
            else
                plan.held.push_back({e.frame, dir});
        }
        return plan;
    }
    std::vector<KeyEvent> events() const {
        std::vector<KeyEvent> out;
        int dir = 0;
        for (auto [frame, next] : held) {
            if (next == dir) continue;
            if (dir != 0) out.push_back({frame, dir > 0 ? KeyEvent::Right : KeyEvent::Left, 0});
            if (next != 0) out.push_back({frame, next > 0 ? KeyEvent::Right : KeyEvent::Left, 1});
            dir = next;
        }
        for (auto [press, release] : jumps) {
            out.push_back({press, KeyEvent::Jump, 1});
            out.push_back({release, KeyEvent::Jump, 0});
        }
        std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        return out;
    }
};

} // namespace

int simplifyTimeline(SolverGame& game, std::vector<KeyEvent>& events, const SteadyingOptions& options) {
    Plan plan = Plan::of(events);
    if (plan.events().size() != events.size() || !completes(game, plan.events(), options)) return 0;
    int dropped = 0;
    // Every jump the run does without, then every change of arrow it does without, the earliest first.
    for (std::size_t i = 0; i < plan.jumps.size();) {
        Plan without = plan;
        without.jumps.erase(without.jumps.begin() + static_cast<std::ptrdiff_t>(i));
        if (completes(game, without.events(), options)) {
            plan = std::move(without);
            ++dropped;
        } else {
            ++i;
        }
    }
    for (std::size_t i = 0; i < plan.held.size();) {
        Plan without = plan;
        without.held.erase(without.held.begin() + static_cast<std::ptrdiff_t>(i));
        if (completes(game, without.events(), options)) {
            plan = std::move(without);
            ++dropped;
        } else {
            ++i;
        }
    }
    events = plan.events();
    return dropped;
}

SteadyingResult steadyTimeline(SolverGame& game, std::vector<KeyEvent>& events,
                               const SteadyingOptions& options) {
    SteadyingResult result;
    const int window = std::clamp(options.window, 0, 12);
    result.narrowest = 2 * window + 1;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const KeyEvent e = events[i];
        // The input may not pass the key's neighbouring changes, nor go before the first frame.
        int low = std::max(0, e.frame - window), high = e.frame + window;
        for (std::size_t j = 0; j < events.size(); ++j) {
            if (j == i || events[j].key != e.key) continue;
            if (j < i) low = std::max(low, events[j].frame + 1);
            if (j > i) high = std::min(high, events[j].frame - 1);
        }
        std::vector<int> offsets;
        std::vector<std::vector<KeyEvent>> candidates;
        for (int f = low; f <= high; ++f) {
            if (f == e.frame) continue;
            std::vector<KeyEvent> c = events;
            c[i].frame = f;
            std::stable_sort(c.begin(), c.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
            offsets.push_back(f);
            candidates.push_back(std::move(c));
        }
        if (candidates.empty()) continue;
        // One process plays to just before the earliest candidate and tries them all from there; the
        // answer comes back through a pipe.
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("cannot open a pipe");
        const pid_t base = ::fork();
        if (base < 0) throw std::runtime_error("cannot fork a play");
        if (base == 0) {
            ::close(fds[0]);
            playTo(game, events, low);
            std::vector<std::uint8_t> ok(candidates.size(), 0);
            std::map<pid_t, std::size_t> running;
            auto collect = [&] {
                const auto [pid, code] = reap();
                if (pid <= 0) return false;
                if (auto it = running.find(pid); it != running.end()) {
                    ok[it->second] = code == 0;
                    running.erase(it);
                }
                return true;
            };
            for (std::size_t k = 0; k < candidates.size(); ++k) {
                while (static_cast<int>(running.size()) >= std::max(1, options.jobs))
                    if (!collect()) break;
                const pid_t pid = ::fork();
                if (pid < 0) continue;
                if (pid == 0) playOut(game, candidates[k], options);
                running[pid] = k;
            }
            while (!running.empty())
                if (!collect()) break;
            (void)!::write(fds[1], ok.data(), ok.size());
            ::_exit(0);
        }
        ::close(fds[1]);
        std::vector<std::uint8_t> ok(candidates.size(), 0);
        std::size_t got = 0;
        while (got < ok.size()) {
            const ssize_t n = ::read(fds[0], ok.data() + got, ok.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(base, &status, 0);
        if (got < ok.size()) std::fill(ok.begin(), ok.end(), 0);
        result.tried += static_cast<int>(candidates.size());

        // The run of working frames around the input's own (which works: the timeline completes).
        std::map<int, bool> works{{e.frame, true}};
        for (std::size_t k = 0; k < offsets.size(); ++k)
            works[offsets[k]] = ok[k] != 0;
        int a = e.frame, b = e.frame;
        while (works.count(a - 1) && works[a - 1])
            --a;
        while (works.count(b + 1) && works[b + 1])
            ++b;
        result.narrowest = std::min(result.narrowest, b - a + 1);
        if (options.verbose)
            std::fprintf(stderr, "input %zu (%s %s at frame %d) works from frame %d to %d\n", i,
                         e.key == KeyEvent::Jump   ? "jump"
                         : e.key == KeyEvent::Left ? "left"
                                                   : "right",
                         e.down ? "down" : "up", e.frame, a, b);
        const int middle = a + (b - a) / 2;
        if (middle != e.frame) {
            // The list stays in its first order until the end: a key's changes keep theirs all along.
            events[i].frame = middle;
            ++result.moved;
        }
    }
    std::stable_sort(events.begin(), events.end(), [](auto& x, auto& y) { return x.frame < y.frame; });

    // Where the timeline kept completes the level, and with how many stars.
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot open a pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot fork a play");
    if (pid == 0) {
        ::close(fds[0]);
        playOut(game, events, options, fds[1]);
    }
    ::close(fds[1]);
    int out[2] = {-1, 0};
    if (::read(fds[0], out, sizeof out) != static_cast<ssize_t>(sizeof out)) out[0] = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    result.completedFrame = out[0];
    result.starsTaken = out[1];
    return result;
}

} // namespace tw
