#include "tools/solve/ForkSearch.hpp"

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
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace tw {

namespace {

constexpr int kMaxChunkEvents = 8;

struct Command {
    enum : std::uint32_t { Branch = 1, Quit = 2 };
    std::uint32_t type = Branch;
    std::uint32_t count = 0;
    std::uint64_t child = 0;
    std::int32_t frames = 0;
    KeyEvent events[kMaxChunkEvents];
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
    for (;;) {
        Command c;
        const ssize_t n = ::recv(fd, &c, sizeof c, 0);
        if (n != static_cast<ssize_t>(sizeof c) || c.type != Command::Branch) ::_exit(0);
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

    auto distanceToGo = [&](const LevelProbe& p) {
        double d = 0, x = p.x, y = p.y;
        auto go = [&](double tx, double ty) {
            d += std::hypot(tx - x, ty - y);
            x = tx;
            y = ty;
        };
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
            std::vector<std::pair<float, int>> chosen(ahead.begin(),
                                                      ahead.begin() + std::min<int>(need, ahead.size()));
            for (int i = 0; static_cast<int>(chosen.size()) < need && i < static_cast<int>(behind.size());
                 ++i)
                chosen.push_back(behind[i]);
            std::sort(chosen.begin(), chosen.end());
            for (auto& [sx, i] : chosen)
                go(sx, game_.stars()[i].y);
        }
        go(game_.finishX(), game_.finishY());
        return d;
    };
    auto rank = [&](const LevelProbe& p) { return p.frame + options_.weight * distanceToGo(p) / perFrame; };
    auto stateKey = [&](const Node& n) {
        const LevelProbe& p = n.probe;
        std::uint64_t h = 1469598103934665603ull;
        h = mix(h, std::lround(p.x * 5));
        h = mix(h, std::lround(p.y * 5));
        h = mix(h, std::lround(p.vx * 2));
        h = mix(h, std::lround(p.vy * 2));
        h = mix(h, p.checkpoint);
        h = mix(h, p.frame / 60);
        for (auto w : p.starMask)
            h = mix(h, static_cast<std::int64_t>(w));
        return h;
    };
    std::unordered_map<std::uint64_t, int> seen;

    auto retire = [&](Node& n) {
        if (n.fd < 0) return;
        Command quit;
        quit.type = Command::Quit;
        (void)!::send(n.fd, &quit, sizeof quit, MSG_NOSIGNAL);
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

    // Pending branches of a round: which node, which input.
    struct Branch {
        std::int64_t parent;
        std::int8_t dir;
        bool jump;
        std::uint64_t id;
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

    // The root.
    while (arrived.empty())
        if (!receive(30000)) {
            finish();
            throw std::runtime_error("the level's first process did not report");
        }
    {
        Node n;
        n.probe = arrived.begin()->second.probe;
        n.fd = fdOf.begin()->second;
        n.f = rank(n.probe);
        liveKb += n.probe.privateKb;
        nodes.push_back(std::move(n));
        open.insert({nodes.back().f, 0});
        result.bestX = nodes.back().probe.x;
    }
    std::uint64_t nextId = 1;
    const bool debug = std::getenv("TW_SOLVE_DEBUG") != nullptr;
    std::int64_t solution = -1;

    while (solution < 0) {
        if (open.empty() || elapsed() > options_.budgetSeconds) break;
        std::vector<std::int64_t> expand;
        while (!open.empty() && static_cast<int>(expand.size()) < options_.batch) {
            expand.push_back(open.begin()->second);
            open.erase(open.begin());
        }
        std::deque<Branch> queue;
        std::map<std::uint64_t, Branch> branches;
        for (std::int64_t index : expand)
            for (std::int8_t dir : {1, 0, -1})
                for (bool jump : {false, true}) {
                    Branch b{index, dir, jump, nextId++};
                    queue.push_back(b);
                    branches[b.id] = b;
                }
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
        // Each node is told its branches, then to end; at most `jobs` branches simulate at a time.
        std::map<std::int64_t, int> branchesLeft;
        for (auto& b : queue)
            ++branchesLeft[b.parent];
        arrived.clear();
        fdOf.clear();
        std::size_t sent = 0;
        const std::size_t total = queue.size();
        auto sendNext = [&] {
            const Branch b = queue.front();
            queue.pop_front();
            Node& parent = nodes[b.parent];
            Command c;
            c.child = b.id;
            c.frames = options_.chunk;
            const auto ev = eventsOf(b);
            c.count = static_cast<std::uint32_t>(ev.size());
            std::copy(ev.begin(), ev.end(), c.events);
            ++sent;
            if (::send(parent.fd, &c, sizeof c, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof c)) {
                Report lost;
                lost.id = b.id;
                lost.failed = 1;
                arrived[b.id] = lost;
                fdOf[b.id] = -1;
            }
            if (--branchesLeft[b.parent] == 0) retire(parent);
        };
        while (!queue.empty() && sent - arrived.size() < static_cast<std::size_t>(options_.jobs))
            sendNext();
        while (arrived.size() < total) {
            if (!receive(30000)) break; // a node that crashed: its branches are lost
            while (!queue.empty() && sent - arrived.size() < static_cast<std::size_t>(options_.jobs))
                sendNext();
        }
        while (!queue.empty())
            sendNext(); // only after a lost report: the rest are not waited for
        reap();

        result.expanded += static_cast<long long>(expand.size());
        for (auto& [id, report] : arrived) {
            const Branch& b = branches[id];
            Node n;
            n.parent = b.parent;
            n.dir = b.dir;
            n.jump = b.jump;
            n.events = eventsOf(b);
            n.probe = report.probe;
            n.fd = fdOf[id];
            if (report.failed) continue;
            ++result.simulated;
            liveKb += n.probe.privateKb;
            nodes.push_back(std::move(n));
            Node& node = nodes.back();
            const std::int64_t index = static_cast<std::int64_t>(nodes.size()) - 1;
            const LevelProbe& p = node.probe;
            result.bestX = std::max(result.bestX, p.x);
            result.bestStars = std::max(result.bestStars, p.starsTaken);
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
            node.f = rank(p);
            open.insert({node.f, index});
        }
        // Keep to the memory and process limits: the least promising nodes go.
        while (!open.empty() && (open.size() > maxLive || liveKb > options_.memoryKb * 7 / 10)) {
            auto worst = std::prev(open.end());
            retire(nodes[worst->second]);
            open.erase(worst);
        }
        result.peakKb = std::max(result.peakKb, liveKb);
        if (debug && !open.empty()) {
            const Node& best = nodes[open.begin()->second];
            std::fprintf(stderr,
                         "round %lld: open %zu best f %.0f frame %d x %.2f y %.2f v %.2f,%.2f stars %d\n",
                         result.expanded, open.size(), best.f, best.probe.frame, best.probe.x, best.probe.y,
                         best.probe.vx, best.probe.vy, best.probe.starsTaken);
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
