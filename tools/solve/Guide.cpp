#include "tools/solve/Guide.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tw {

namespace {

constexpr int kProbeEvery = 6;

/// The guide's run, a probe every few frames, played in a child process so the caller's game is untouched.
std::vector<LevelProbe> playGuide(SolverGame& game, const std::vector<KeyEvent>& events, int maxFrames) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error(std::string("cannot open a pipe: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::close(fds[0]);
        std::size_t next = 0;
        for (int frame = game.frame(); frame < maxFrames; frame += kProbeEvery) {
            std::vector<KeyEvent> chunk;
            while (next < events.size() && events[next].frame < frame + kProbeEvery)
                chunk.push_back(events[next++]);
            game.play(chunk, kProbeEvery);
            const LevelProbe p = game.probe();
            if (::write(fds[1], &p, sizeof p) != static_cast<ssize_t>(sizeof p)) ::_exit(1);
            if (p.completed || p.hurt) break;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::vector<LevelProbe> probes;
    LevelProbe p;
    for (;;) {
        std::size_t got = 0;
        auto* bytes = reinterpret_cast<char*>(&p);
        while (got < sizeof p) {
            const ssize_t n = ::read(fds[0], bytes + got, sizeof p - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got < sizeof p) break;
        probes.push_back(p);
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return probes;
}

} // namespace

std::vector<Waypoint> guideWaypoints(SolverGame& game, const std::vector<KeyEvent>& events,
                                     const GuideOptions& options) {
    std::vector<KeyEvent> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    const std::vector<LevelProbe> probes = playGuide(game, sorted, options.maxFrames);
    if (probes.empty() || !probes.back().completed)
        throw std::runtime_error(probes.empty() || !probes.back().hurt
                                     ? "the guide timeline does not reach the finish"
                                     : "the guide timeline is hurt at frame " +
                                           std::to_string(probes.back().frame));
    const int doors = std::min<int>(static_cast<int>(game.doors().size()), LevelProbe::kDoors);
    const int span = std::max(1, options.steadyFrames / kProbeEvery);
    // The doors standing open, held by something else than the ball, from probe i for `span` probes on.
    auto heldFrom = [&](std::size_t i) {
        std::uint32_t mask = 0;
        for (int d = 0; d < doors; ++d) {
            bool held = true;
            const std::size_t to = std::min(probes.size() - 1, i + span);
            // A door the guide's ball holds by standing on its plate is not asked for: the search's
            // ball has to be on that plate then too, and the waypoint says where it is.
            const SolverGame::Door& plate = game.doors()[d];
            for (std::size_t k = i; held && k <= to; ++k)
                held = probes[k].doorLeft[d] < 0.05f &&
                       std::hypot(probes[k].x - plate.x, probes[k].y - plate.y) > kBallOnPlate;
            if (held) mask |= 1u << d;
        }
        return mask;
    };
    // Doors open from the start need no waypoint to keep them.
    const std::uint32_t openAtStart = heldFrom(0);

    std::vector<Waypoint> via;
    float walked = 0;
    const float fx = game.finishX(), fy = game.finishY();
    for (std::size_t i = 1; i < probes.size(); ++i) {
        walked += std::hypot(probes[i].x - probes[i - 1].x, probes[i].y - probes[i - 1].y);
        if (walked < options.spacing) continue;
        // Points in the air (a jump's arc, a pad's throw) would tie the search to the guide's exact arc;
        // the next point where the ball rolls or rides will do, unless the guide stays up for long.
        if (!options.air && std::fabs(probes[i].vy) > 1.0f && walked < 3 * options.spacing) continue;
        if (std::hypot(probes[i].x - fx, probes[i].y - fy) < options.spacing * 0.5f) break;
        walked = 0;
        Waypoint w;
        w.x = probes[i].x;
        w.y = probes[i].y;
        w.radius = options.radius;
        w.doorsOpen = heldFrom(i) & ~openAtStart;
        via.push_back(w);
    }
    return via;
}

} // namespace tw
