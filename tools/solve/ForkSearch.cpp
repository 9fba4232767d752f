#include "tools/solve/ForkSearch.hpp"

#include "tools/solve/ProgressField.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace tw {

namespace {

constexpr int kMaxEvents = 8192;

/// A node's orders: make a branch that plays `count` events over `frames` frames, or end.
struct Command {
    enum : std::uint32_t { Branch = 1, Quit = 2 };
    std::uint32_t type = Branch;
    std::uint32_t count = 0;
    std::uint64_t child = 0;
    std::int32_t frames = 0;
    KeyEvent events[kMaxEvents];

    std::size_t size() const { return offsetof(Command, events) + count * sizeof(KeyEvent); }
};

struct Report {
    std::uint64_t id = 0;
    std::uint32_t failed = 0; // the branch could not be made (no process to be had)
    LevelProbe probe;
};

/// The listening socket every node process connects back to; an abstract address, gone with its owner.
class Rendezvous {
public:
    Rendezvous() {
        std::memset(&addr_, 0, sizeof addr_);
        addr_.sun_family = AF_UNIX;
        const std::string name = "tumblewick-solve-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        std::memcpy(addr_.sun_path + 1, name.data(), std::min(name.size(), sizeof addr_.sun_path - 2));
        len_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr_), len_) != 0 ||
            ::listen(fd_, 1024) != 0)
            throw std::runtime_error(std::string("cannot open the solver's socket: ") + std::strerror(errno));
    }
    ~Rendezvous() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    /// In a node process: a fresh connection back to the search.
    int connectBack() const {
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr_), len_) != 0) ::_exit(3);
        return fd;
    }
    void closeInChild() {
        ::close(fd_);
        fd_ = -1;
    }

private:
    sockaddr_un addr_{};
    socklen_t len_ = 0;
    int fd_ = -1;
};

/// A node process: waits for commands; each branch forks a child that plays its chunk, reports back on a
/// connection of its own and becomes a node itself. Never returns.
[[noreturn]] void serveNode(SolverGame& game, Rendezvous& rendezvous, int fd) {
    auto command = std::make_unique<Command>();
    for (;;) {
        Command& c = *command;
        const ssize_t n = ::recv(fd, &c, sizeof c, 0);
        if (n < static_cast<ssize_t>(offsetof(Command, events)) || c.type != Command::Branch ||
            n != static_cast<ssize_t>(c.size()))
            ::_exit(0);
        pid_t pid = -1;
        for (int attempt = 0; attempt < 50 && pid < 0; ++attempt) {
            pid = ::fork();
            if (pid < 0) ::usleep(20000);
        }
        if (pid != 0) {
            if (pid < 0) {
                const int back = rendezvous.connectBack();
                Report r;
                r.id = c.child;
                r.failed = 1;
                (void)!::send(back, &r, sizeof r, 0);
                ::close(back);
            }
            continue;
        }
        ::close(fd);
        game.play(std::vector<KeyEvent>(c.events, c.events + c.count), c.frames);
        fd = rendezvous.connectBack();
        Report r;
        r.id = c.child;
        r.probe = game.probe();
        if (c.child % 16 == 0) r.probe.privateKb = privateMemoryKb();
        if (::send(fd, &r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) ::_exit(0);
    }
}

struct Node {
    std::int64_t parent = -1;
    std::int8_t dir = 0; // the arrow held through this node's chunk: -1, 0 or 1
    bool jump = false;
    std::vector<KeyEvent> events; // what this node's chunk pressed and released
    LevelProbe probe;
    int fd = -1;
    int depth = 0;  // forks since the process last played from the start
    int stage = 0;  // stages reached
    int held = 0;   // frames spent so far within the current stage's waypoint, when it asks for a wait
    int inputs = 0; // arrow changes and jumps pressed since the start
    double f = 0;
};

std::uint64_t mix(std::uint64_t h, std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

} // namespace

ForkSearch::ForkSearch(SolverGame& game, SearchOptions options) : game_(game), options_(options) {
    options_.chunk = std::max(2, options_.chunk);
    options_.jumpHold = std::clamp(options_.jumpHold, 1, options_.chunk - 1);
    options_.batch = std::max(1, options_.batch);
    options_.jobs = std::max(1, options_.jobs);
}

SearchResult ForkSearch::run() {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };

    // One descriptor per live node.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const std::size_t maxLive = std::min<std::size_t>(4000, files.rlim_cur > 64 ? files.rlim_cur - 64 : 64);
    // Node processes whose parent node has gone come back to this process to be reaped.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    auto reap = [] {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    };

    Rendezvous rendezvous;
    const pid_t root = ::fork();
    if (root < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    if (root == 0) {
        rendezvous.closeInChild();
        ::signal(SIGCHLD, SIG_IGN); // node processes reap their own children
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        const int fd = rendezvous.connectBack();
        Report r;
        r.probe = game_.probe();
        if (::send(fd, &r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) ::_exit(0);
        serveNode(game_, rendezvous, fd);
    }

    SearchResult result;
    std::vector<Node> nodes;
    std::set<std::pair<double, std::int64_t>> open;
    std::int64_t liveKb = 0;

    const int totalStars = static_cast<int>(game_.stars().size());
    const int wanted = options_.stars < 0 ? totalStars : std::min(options_.stars, totalStars);
    const double perFrame = options_.speed / 60.0;

    // The free space of the level's fixed ground, over a box around everything the run is to reach.
    float x0 = std::min(game_.finishX(), 0.0f), x1 = game_.finishX(), y1 = game_.finishY();
    auto cover = [&](float x, float y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (const auto& star : game_.stars())
        cover(star.x, star.y);
    for (const auto& flag : game_.flags())
        cover(flag.x, flag.y);
    for (const auto& v : options_.via)
        cover(v.x, v.y);
    FreeSpace space;
    if (!options_.straightLine) {
        const float r = game_.ballRadius() * 0.8f;
        space = FreeSpace::sample(x0 - 30, game_.floorY() - 1, x1 + 30, y1 + 14, 0.25f,
                                  [&](float x, float y) { return game_.fixedGroundAt(x, y, r); });
    }
    std::vector<std::unique_ptr<ProgressField>> fields;
    struct Target {
        float x = 0, y = 0;
        const ProgressField* field = nullptr;
        double from(float fx, float fy) const {
            return field ? field->at(fx, fy) : std::hypot(x - fx, y - fy);
        }
    };
    auto targetAt = [&](float x, float y, float radius) {
        Target t{x, y, nullptr};
        if (!options_.straightLine) {
            fields.push_back(std::make_unique<ProgressField>(space, x, y, radius));
            t.field = fields.back().get();
        }
        return t;
    };

    // The stages: the waypoints in their order, each checkpoint flag where it falls among them along the
    // level, then the finish.
    struct Goal {
        float x = 0, y = 0, radius = 0;
        int flag = 0;  // reached when the checkpoint value is at least this (0: by position)
        int wait = 0;  // frames to stay within reach
        int door = -1; // reached when this door stands open
        Target target;
        std::uint32_t doorsOpen = 0; // and these doors stand open too
    };
    std::vector<Goal> goals;
    const Target finishTarget = targetAt(game_.finishX(), game_.finishY(), 0.5f);
    for (const auto& v : options_.via) {
        const int door = v.open ? game_.doorNear(v.x, v.y, v.radius) : -1;
        if (v.open && door < 0)
            throw std::runtime_error("no plate or switch within " + std::to_string(v.radius) +
                                     " of the waypoint " + std::to_string(v.x) + "," + std::to_string(v.y));
        goals.push_back({v.x, v.y, v.radius, 0, v.wait, door, {}, v.doorsOpen});
    }
    if (options_.flagStages) {
        std::vector<SolverGame::Flag> flags = game_.flags();
        std::stable_sort(flags.begin(), flags.end(), [](auto& a, auto& b) { return a.number < b.number; });
        std::size_t from = 0;
        for (const auto& flag : flags) {
            const double toGo = finishTarget.from(flag.x, flag.y);
            std::size_t i = from;
            while (i < goals.size() &&
                   !(goals[i].flag == 0 && finishTarget.from(goals[i].x, goals[i].y) < toGo))
                ++i;
            goals.insert(goals.begin() + static_cast<std::ptrdiff_t>(i),
                         Goal{flag.x, flag.y, 1.0f, flag.number, 0, -1, {}});
            from = i + 1;
        }
    }
    for (auto& g : goals)
        g.target = targetAt(g.x, g.y, std::max(0.5f, g.radius));
    goals.push_back({game_.finishX(), game_.finishY(), 0, -1, 0, -1, finishTarget});
    const int lastStage = static_cast<int>(goals.size()) - 1;
    result.stages = lastStage;
    // From each stage's goal, the distance through the later ones to the finish.
    std::vector<double> rest(goals.size(), 0.0);
    std::vector<int> waitsAfter(goals.size(), 0);
    for (int k = lastStage - 1; k >= 0; --k) {
        rest[k] = goals[k + 1].target.from(goals[k].x, goals[k].y) + rest[k + 1];
        waitsAfter[k] = goals[k + 1].wait + waitsAfter[k + 1];
    }
    std::vector<Target> starTargets;
    if (wanted > 0)
        for (const auto& star : game_.stars())
            starTargets.push_back(targetAt(star.x, star.y, 0.5f));

    // The stage a branch has reached, and its frames held at a waypoint that asks for a wait.
    auto advance = [&](Node& n, const Node& parent) {
        n.stage = parent.stage;
        n.held = parent.held;
        const LevelProbe &from = parent.probe, &to = n.probe;
        while (n.stage < lastStage) {
            const Goal& g = goals[n.stage];
            bool reached = false;
            if (g.flag > 0) {
                reached = to.checkpoint >= g.flag;
            } else if (g.door >= 0) {
                reached = to.doorLeft[g.door] < 0.05f;
            } else if (g.wait > 0) {
                n.held =
                    std::hypot(to.x - g.x, to.y - g.y) <= g.radius ? n.held + (to.frame - from.frame) : 0;
                reached = n.held >= g.wait;
            } else {
                // The nearest point of the chunk's straight path from `from` to `to`.
                const double dx = to.x - from.x, dy = to.y - from.y, len = dx * dx + dy * dy;
                const double t =
                    len > 0 ? std::clamp(((g.x - from.x) * dx + (g.y - from.y) * dy) / len, 0.0, 1.0) : 0;
                reached = std::hypot(from.x + t * dx - g.x, from.y + t * dy - g.y) <= g.radius;
            }
            // Doors to be held by something else than the ball: a crate, or a switch once touched.
            for (std::uint32_t m = g.doorsOpen, d = 0; reached && m; m >>= 1, ++d)
                if ((m & 1) &&
                    (to.doorLeft[d] >= 0.05f ||
                     std::hypot(to.x - game_.doors()[d].x, to.y - game_.doors()[d].y) <= kBallOnPlate))
                    reached = false;
            if (!reached) break;
            ++n.stage;
            n.held = 0;
        }
    };
    auto distanceToGo = [&](const LevelProbe& p, int stage) {
        double d = 0;
        float x = p.x, y = p.y;
        auto go = [&](const Target& t) {
            d += t.from(x, y);
            x = t.x;
            y = t.y;
        };
        std::vector<std::pair<float, int>> chosen;
        if (const int need = wanted - p.starsTaken; need > 0) {
            // The stars still wanted: those ahead first, in order along the level, then the nearest behind.
            std::vector<std::pair<float, int>> ahead, behind;
            for (int i = 0; i < totalStars; ++i) {
                if (i < LevelProbe::kStarWords * 64 && (p.starMask[i / 64] >> (i % 64) & 1)) continue;
                const auto& s = game_.stars()[i];
                (s.x >= p.x - 0.5f ? ahead : behind).push_back({s.x, i});
            }
            std::sort(ahead.begin(), ahead.end());
            std::sort(behind.begin(), behind.end(), [](auto& a, auto& b) { return a.first > b.first; });
            chosen.assign(ahead.begin(), ahead.begin() + std::min<int>(need, ahead.size()));
            for (int i = 0; static_cast<int>(chosen.size()) < need && i < static_cast<int>(behind.size());
                 ++i)
                chosen.push_back(behind[i]);
            std::sort(chosen.begin(), chosen.end());
        }
        // Each star is taken on the way to the first stage beyond it.
        std::size_t c = 0;
        for (int k = stage; k <= lastStage; ++k) {
            while (c < chosen.size() && (k == lastStage || chosen[c].first <= goals[k].x))
                go(starTargets[chosen[c++].second]);
            go(goals[k].target);
            if (c == chosen.size()) {
                d += rest[k];
                break;
            }
        }
        return d;
    };
    // A wait still to be held counts as the frames it takes.
    auto rank = [&](const Node& n) {
        const Goal& g = goals[n.stage];
        double waits = std::max(0, g.wait - n.held) + waitsAfter[n.stage];
        if (g.door >= 0 && game_.doors()[g.door].step > 0)
            waits += n.probe.doorLeft[g.door] / game_.doors()[g.door].step;
        return n.probe.frame + options_.weight * distanceToGo(n.probe, n.stage) / perFrame + waits -
               options_.stageBonus * n.stage + options_.inputCost * n.inputs;
    };
    auto stateKey = [&](const Node& n) {
        const LevelProbe& p = n.probe;
        std::uint64_t h = 1469598103934665603ull;
        const double g = options_.stateGrid;
        h = mix(h, std::lround(p.x * 5 * g));
        h = mix(h, std::lround(p.y * 5 * g));
        h = mix(h, std::lround(p.vx * 2 * g));
        h = mix(h, std::lround(p.vy * 2 * g));
        h = mix(h, std::lround(p.spin * g / 90)); // degrees a second
        h = mix(h, p.checkpoint);
        h = mix(h, n.stage);
        h = mix(h, n.held);
        h = mix(h, p.frame / 60);
        for (auto w : p.starMask)
            h = mix(h, static_cast<std::int64_t>(w));
        return h;
    };
    std::unordered_map<std::uint64_t, int> seen;

    // Memory is measured on one report in sixteen; the others are taken to hold the average.
    std::int64_t measuredKb = 0, measured = 0;
    auto account = [&](LevelProbe& p) {
        if (p.privateKb >= 0) {
            measuredKb += p.privateKb;
            ++measured;
        } else {
            p.privateKb = measured ? measuredKb / measured : 1024;
        }
    };
    auto command = std::make_unique<Command>();
    auto sendCommand = [&](int fd, std::uint32_t type, std::uint64_t child, int frames,
                           const std::vector<KeyEvent>& events) {
        Command& c = *command;
        c.type = type;
        c.child = child;
        c.frames = frames;
        c.count = static_cast<std::uint32_t>(std::min<std::size_t>(events.size(), kMaxEvents));
        std::copy_n(events.begin(), c.count, c.events);
        return ::send(fd, &c, c.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(c.size());
    };
    auto retire = [&](Node& n) {
        if (n.fd < 0) return;
        sendCommand(n.fd, Command::Quit, 0, 0, {});
        ::close(n.fd);
        n.fd = -1;
        liveKb -= n.probe.privateKb;
    };
    auto finish = [&] {
        for (auto& n : nodes)
            retire(n);
        reap();
        result.seconds = elapsed();
    };

    std::map<std::uint64_t, Report> arrived;
    std::map<std::uint64_t, int> fdOf;
    auto receive = [&](int timeoutMs) {
        pollfd p{rendezvous.fd(), POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        int fd = ::accept(rendezvous.fd(), nullptr, nullptr);
        if (fd < 0) return false;
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        Report r;
        if (::recv(fd, &r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
            ::close(fd);
            return true;
        }
        if (r.failed) {
            ::close(fd);
            fd = -1;
        }
        arrived[r.id] = r;
        fdOf[r.id] = fd;
        return true;
    };

    // The root: the level as loaded, kept for the whole search.
    while (arrived.empty())
        if (!receive(30000)) {
            finish();
            throw std::runtime_error("the level's first process did not report");
        }
    {
        Node n;
        n.probe = arrived.begin()->second.probe;
        n.fd = fdOf.begin()->second;
        n.f = rank(n);
        n.probe.privateKb = 0; // what it holds, it shares with this process
        nodes.push_back(std::move(n));
        open.insert({nodes.back().f, 0});
        result.bestX = nodes.back().probe.x;
    }
    std::uint64_t nextId = 1;
    const bool debug = options_.verbose;
    std::int64_t solution = -1;

    // Every timeline event up to a node, in order.
    auto history = [&](std::int64_t index) {
        std::vector<std::int64_t> path;
        for (std::int64_t i = index; i > 0; i = nodes[i].parent)
            path.push_back(i);
        std::vector<KeyEvent> events;
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            events.insert(events.end(), nodes[*it].events.begin(), nodes[*it].events.end());
        return events;
    };
    auto sameState = [](const LevelProbe& a, const LevelProbe& b) {
        return a.frame == b.frame && a.x == b.x && a.y == b.y && a.vx == b.vx && a.vy == b.vy &&
               a.spin == b.spin && a.starMask == b.starMask && a.checkpoint == b.checkpoint;
    };

    // Sends queued commands with at most `jobs` of them playing at once; gathers their reports.
    struct Order {
        int fd;
        std::uint64_t id;
        int frames;
        std::vector<KeyEvent> events;
        std::int64_t node; // the node to retire once its last order is out (-1: none)
    };
    auto carryOut = [&](std::deque<Order> queue) {
        arrived.clear();
        fdOf.clear();
        std::map<std::int64_t, int> ordersLeft;
        for (auto& o : queue)
            if (o.node >= 0) ++ordersLeft[o.node];
        const std::size_t total = queue.size();
        std::size_t sent = 0;
        auto sendNext = [&] {
            const Order o = std::move(queue.front());
            queue.pop_front();
            ++sent;
            if (!sendCommand(o.fd, Command::Branch, o.id, o.frames, o.events)) {
                Report lost;
                lost.id = o.id;
                lost.failed = 1;
                arrived[o.id] = lost;
                fdOf[o.id] = -1;
            }
            if (o.node >= 0 && --ordersLeft[o.node] == 0) retire(nodes[o.node]);
        };
        auto fill = [&] {
            while (!queue.empty() && sent - arrived.size() < static_cast<std::size_t>(options_.jobs))
                sendNext();
        };
        fill();
        while (arrived.size() < total) {
            if (!receive(30000)) break; // a process that crashed: its reports are lost
            fill();
        }
        while (!queue.empty())
            sendNext(); // only after a lost report: the rest are not waited for
        reap();
    };

    while (solution < 0) {
        if (open.empty() || elapsed() > options_.budgetSeconds) break;
        std::vector<std::int64_t> expand;
        while (!open.empty() && static_cast<int>(expand.size()) < options_.batch) {
            expand.push_back(open.begin()->second);
            open.erase(open.begin());
        }

        // Each fork adds a generation to the kernel's bookkeeping of every copied mapping, and forking
        // slows down with the depth of the process tree. A deep node is first played afresh from the
        // root (the game is deterministic, so it arrives at the same state) and continues from there.
        std::deque<Order> rebase;
        std::map<std::uint64_t, std::int64_t> rebaseOf;
        for (std::int64_t index : expand)
            if (nodes[index].depth >= options_.maxDepth) {
                const std::uint64_t id = nextId++;
                rebase.push_back({nodes[0].fd, id, nodes[index].probe.frame, history(index), -1});
                rebaseOf[id] = index;
            }
        if (!rebase.empty()) {
            carryOut(std::move(rebase));
            for (auto& [id, report] : arrived) {
                Node& n = nodes[rebaseOf[id]];
                if (!report.failed && sameState(report.probe, n.probe)) {
                    retire(n);
                    n.fd = fdOf[id];
                    n.depth = 1;
                    n.probe.privateKb = report.probe.privateKb;
                    account(n.probe);
                    liveKb += n.probe.privateKb;
                    ++result.rebased;
                } else {
                    if (fdOf[id] >= 0) ::close(fdOf[id]);
                    n.depth = 0; // keep forking the old copy
                    if (debug)
                        std::fprintf(stderr, "a replay from the start did not arrive at the same state\n");
                }
            }
        }

        // Each node is told its branches, then to end (the root stays).
        struct Branch {
            std::int64_t parent;
            std::int8_t dir;
            bool jump;
        };
        std::map<std::uint64_t, Branch> branches;
        std::deque<Order> orders;
        auto eventsOf = [&](const Branch& b) {
            const Node& parent = nodes[b.parent];
            const int f = parent.probe.frame;
            std::vector<KeyEvent> ev;
            if (parent.dir != b.dir) {
                if (parent.dir != 0) ev.push_back({f, parent.dir > 0 ? KeyEvent::Right : KeyEvent::Left, 0});
                if (b.dir != 0) ev.push_back({f, b.dir > 0 ? KeyEvent::Right : KeyEvent::Left, 1});
            }
            if (b.jump) {
                ev.push_back({f, KeyEvent::Jump, 1});
                ev.push_back({f + options_.jumpHold, KeyEvent::Jump, 0});
            }
            return ev;
        };
        for (std::int64_t index : expand)
            for (std::int8_t dir : {1, 0, -1})
                for (bool jump : {false, true}) {
                    const Branch b{index, dir, jump};
                    const std::uint64_t id = nextId++;
                    branches[id] = b;
                    orders.push_back(
                        {nodes[index].fd, id, options_.chunk, eventsOf(b), index > 0 ? index : -1});
                }
        carryOut(std::move(orders));

        result.expanded += static_cast<long long>(expand.size());
        for (auto& [id, report] : arrived) {
            const Branch& b = branches[id];
            if (report.failed) continue;
            Node n;
            n.parent = b.parent;
            n.depth = nodes[b.parent].depth + 1;
            n.dir = b.dir;
            n.jump = b.jump;
            n.events = eventsOf(b);
            n.inputs = nodes[b.parent].inputs + (b.dir != nodes[b.parent].dir) + b.jump;
            n.probe = report.probe;
            advance(n, nodes[b.parent]);
            n.fd = fdOf[id];
            ++result.simulated;
            account(n.probe);
            liveKb += n.probe.privateKb;
            nodes.push_back(std::move(n));
            Node& node = nodes.back();
            const std::int64_t index = static_cast<std::int64_t>(nodes.size()) - 1;
            const LevelProbe& p = node.probe;
            result.bestX = std::max(result.bestX, p.x);
            result.bestStars = std::max(result.bestStars, p.starsTaken);
            result.bestStage = std::max(result.bestStage, node.stage);
            if (p.hurt || p.doomed) {
                ++result.deathsAvoided;
                retire(node);
                continue;
            }
            if (p.completed) {
                if (p.starsTaken >= wanted &&
                    (solution < 0 || p.completedFrame < nodes[solution].probe.completedFrame))
                    solution = index;
                retire(node);
                continue;
            }
            if (p.frame >= options_.maxFrames || ++seen[stateKey(node)] > 1) {
                retire(node);
                continue;
            }
            node.f = rank(node);
            open.insert({node.f, index});
        }
        // Keep to the memory and process limits: the least promising nodes go.
        while (!open.empty() && (open.size() > maxLive || liveKb > options_.memoryKb * 7 / 10)) {
            auto worst = std::prev(open.end());
            if (worst->second != 0) retire(nodes[worst->second]);
            open.erase(worst);
        }
        result.peakKb = std::max(result.peakKb, liveKb);
        if (debug && !open.empty()) {
            const Node& best = nodes[open.begin()->second];
            std::fprintf(
                stderr,
                "round %lld: open %zu best f %.0f frame %d x %.2f y %.2f v %.2f,%.2f stars %d stage %d\n",
                result.expanded, open.size(), best.f, best.probe.frame, best.probe.x, best.probe.y,
                best.probe.vx, best.probe.vy, best.probe.starsTaken, best.stage);
        }
    }

    if (solution >= 0) {
        std::vector<std::int64_t> path;
        for (std::int64_t i = solution; i > 0; i = nodes[i].parent)
            path.push_back(i);
        std::reverse(path.begin(), path.end());
        for (std::int64_t i : path)
            for (const KeyEvent& e : nodes[i].events) {
                result.events.push_back(e);
                result.jumps += e.key == KeyEvent::Jump && e.down;
            }
        const Node& last = nodes[solution];
        if (last.dir != 0)
            result.events.push_back({last.probe.frame, last.dir > 0 ? KeyEvent::Right : KeyEvent::Left, 0});
        result.solved = true;
        result.completedFrame = last.probe.completedFrame;
        result.starsTaken = last.probe.starsTaken;
        result.starKey = last.probe.starKey;
    }
    finish();
    return result;
}

} // namespace tw
