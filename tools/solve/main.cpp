// tumblewick-solve: finds an input timeline that completes a level, with no human input.
#include "tools/levels/ReplayRun.hpp"
#include "tools/solve/ForkSearch.hpp"
#include "tools/solve/SolverGame.hpp"
#include "tools/solve/Tolerance.hpp"

#include "engine/input/InputTimeline.hpp"

#include <sched.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: tumblewick-solve SCENE [--out FILE] [--stars all|N] [--budget SECONDS] [--content DIR]\n"
    "                        [--jobs N] [--chunk FRAMES] [--depth N] [--memory MB] [--verbose]\n"
    "                        [--via X,Y[,R[,WAIT|open]]]... [--no-flag-stages] [--stage-bonus FRAMES] "
    "[--weight "
    "W]\n"
    "                        [--straight-line] [--max-seconds S]\n"
    "       tumblewick-solve SCENE --tolerance FILE [--runs N] [--jitter FRAMES] [--seed N] [--content DIR]\n"
    "Finds an input timeline that completes the level SCENE, checks it by replaying it, and writes it in "
    "the\n"
    "scripted-input format (to FILE, or to stdout). Exit 0 when solved; 2 on bad arguments, an unknown "
    "scene\n"
    "or a level not solved within the budget (FILE is then left as it was).\n";

struct Usage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

long long number(const std::string& opt, const std::string& v, long long min) {
    long long x = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || p != v.data() + v.size() || x < min)
        throw Usage(opt + " expects an integer >= " + std::to_string(min) + ", got \"" + v + "\"");
    return x;
}

double real(const std::string& opt, const std::string& v, double min) {
    char* end = nullptr;
    const double x = std::strtod(v.c_str(), &end);
    if (v.empty() || *end || !(x >= min))
        throw Usage(opt + " expects a number >= " + std::to_string(min) + ", got \"" + v + "\"");
    return x;
}

/// "X,Y", "X,Y,R" or "X,Y,R,WAIT".
tw::Waypoint waypoint(const std::string& v) {
    std::vector<std::string> parts(1);
    for (char ch : v)
        if (ch == ',')
            parts.emplace_back();
        else
            parts.back() += ch;
    auto part = [&](std::size_t i) {
        char* end = nullptr;
        const double x = std::strtod(parts[i].c_str(), &end);
        if (parts[i].empty() || *end || !std::isfinite(x))
            throw Usage("--via expects X,Y, X,Y,R, X,Y,R,WAIT or X,Y,R,open, got \"" + v + "\"");
        return static_cast<float>(x);
    };
    if (parts.size() < 2 || parts.size() > 4)
        throw Usage("--via expects X,Y, X,Y,R, X,Y,R,WAIT or X,Y,R,open, got \"" + v + "\"");
    tw::Waypoint w{part(0), part(1)};
    if (parts.size() >= 3) w.radius = part(2);
    if (parts.size() == 4) {
        if (parts[3] == "open")
            w.open = true;
        else
            w.wait = static_cast<int>(number("--via", parts[3], 0));
    }
    if (!(w.radius > 0)) throw Usage("--via: the radius must be > 0, got \"" + v + "\"");
    return w;
}

int coresGiven() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
}

struct Options {
    std::string scene;
    std::optional<fs::path> out, content, tolerance;
    tw::SearchOptions search;
    int runs = 50, jitter = 2;
    unsigned seed = 1;
};

Options parse(int argc, char** argv) {
    Options o;
    o.search.jobs = coresGiven();
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Usage(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (a == "--out")
            o.out = value();
        else if (a == "--content")
            o.content = value();
        else if (a == "--stars") {
            const std::string& v = value();
            o.search.stars = v == "all" ? -1 : static_cast<int>(number(a, v, 0));
        } else if (a == "--budget") {
            const std::string& v = value();
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(s > 0)) throw Usage("--budget expects seconds > 0, got \"" + v + "\"");
            o.search.budgetSeconds = s;
        } else if (a == "--jobs")
            o.search.jobs = static_cast<int>(number(a, value(), 1));
        else if (a == "--chunk")
            o.search.chunk = static_cast<int>(number(a, value(), 2));
        else if (a == "--verbose")
            o.search.verbose = true;
        else if (a == "--depth")
            o.search.maxDepth = static_cast<int>(number(a, value(), 1));
        else if (a == "--memory")
            o.search.memoryKb = number(a, value(), 64) * 1024;
        else if (a == "--via")
            o.search.via.push_back(waypoint(value()));
        else if (a == "--no-flag-stages")
            o.search.flagStages = false;
        else if (a == "--stage-bonus")
            o.search.stageBonus = real(a, value(), 0);
        else if (a == "--weight")
            o.search.weight = real(a, value(), 0);
        else if (a == "--straight-line")
            o.search.straightLine = true;
        else if (a == "--max-seconds")
            o.search.maxFrames = static_cast<int>(real(a, value(), 1) * 60);
        else if (a == "--tolerance")
            o.tolerance = value();
        else if (a == "--runs")
            o.runs = static_cast<int>(number(a, value(), 1));
        else if (a == "--jitter")
            o.jitter = static_cast<int>(number(a, value(), 0));
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(number(a, value(), 0));
        else if (!a.empty() && a[0] == '-')
            throw Usage("unknown option " + a);
        else if (o.scene.empty())
            o.scene = a;
        else
            throw Usage("one scene only, got \"" + o.scene + "\" and \"" + a + "\"");
    }
    if (o.scene.empty()) throw Usage("which scene? (see tumblewick --list-scenes)");
    return o;
}

std::string seconds(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", frames / 60.0);
    return text;
}

/// Writes `text` to `file` through a temporary beside it, so that a reader never sees half a file.
void writeFile(const fs::path& file, const std::string& text) {
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
    }
    fs::rename(tmp, file);
}

int solve(const Options& o) {
    tw::SolverGame game(o.scene, o.content);
    if (o.tolerance) {
        const tw::ToleranceResult t =
            tw::measureTolerance(game, *o.tolerance, {o.runs, o.jitter, o.seed, o.search.jobs});
        std::cout << o.scene << ": " << t.completed << " of " << t.runs
                  << " runs complete the level with every input "
                  << "shifted by up to " << o.jitter << " frames (seed " << o.seed << ")\n";
        return 0;
    }

    tw::ForkSearch search(game, o.search);
    const tw::SearchResult r = search.run();
    const int starsTotal = static_cast<int>(game.stars().size());
    if (!r.solved) {
        std::cerr << "tumblewick-solve: " << o.scene << " not solved within " << o.search.budgetSeconds
                  << " s: got to x " << r.bestX << " of the finish at x " << game.finishX() << ", at most "
                  << r.bestStars << " of " << starsTotal << " stars, stage " << r.bestStage << " of "
                  << r.stages << ", " << r.expanded << " nodes expanded\n";
        return 2;
    }

    tw::InputTimeline timeline;
    for (const tw::KeyEvent& e : r.events)
        timeline.addControl(e.frame, tw::KeyEvent::control(e.key), tw::InputValue(e.down ? 1.0f : 0.0f));
    const std::string text = timeline.toJson();

    // The proof: the written timeline, replayed as the game plays it, completes the level.
    const fs::path check = fs::temp_directory_path() / ("tumblewick-solve-" + std::to_string(::getpid()));
    fs::create_directories(check);
    writeFile(check / "timeline.input.json", text);
    tw::ReplayRun::Options replay;
    replay.scene = o.scene;
    replay.input = check / "timeline.input.json";
    replay.frames = r.completedFrame + 130;
    replay.contentDir = o.content;
    replay.workDir = check / "run";
    const tw::ReplayRun run = tw::ReplayRun::play(replay);
    std::error_code ec;
    fs::remove_all(check, ec);
    const bool completes = run.error.empty() && run.frameOfKey(game.levelnumber()) >= 0 &&
                           (game.nextScene().empty() || run.requested(game.nextScene()));
    if (!completes) {
        std::cerr << "tumblewick-solve: " << o.scene << ": the timeline found does not replay to the finish ("
                  << (run.error.empty() ? "level key not written" : run.error) << "); nothing written\n";
        return 2;
    }

    if (o.out)
        writeFile(*o.out, text);
    else
        std::cout << text;
    std::ostream& report = o.out ? std::cout : std::cerr;
    const long long done = run.frameOfKey(game.levelnumber());
    report << o.scene << " solved in " << seconds(static_cast<int>(r.seconds * 60)) << " s (" << r.expanded
           << " nodes expanded, " << r.simulated << " branches played, peak " << r.peakKb / 1024 << " MB)\n"
           << "  par time " << seconds(static_cast<int>(done)) << " s (frame " << done << "), jumps "
           << r.jumps << ", deaths avoided " << r.deathsAvoided << ", stars collected " << r.starsTaken
           << " of " << starsTotal << "\n";
    if (o.out) report << "  written to " << o.out->string() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Sound plays no part in a level's outcome; without a device no audio thread is carried into the
    // forked node processes.
    ::setenv("SDL_AUDIODRIVER", "tumblewick-silent", 1);
    try {
        return solve(parse(argc, argv));
    } catch (const Usage& e) {
        std::cerr << "tumblewick-solve: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tumblewick-solve: " << e.what() << "\n";
        return 2;
    }
}
