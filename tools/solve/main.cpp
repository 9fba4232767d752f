// tumblewick-solve: finds an input timeline that completes a level, with no human input.
#include "tools/levels/ReplayRun.hpp"
#include "tools/solve/ForkSearch.hpp"
#include "tools/solve/Guide.hpp"
#include "tools/solve/SolverGame.hpp"
#include "tools/solve/Steadying.hpp"
#include "tools/solve/Tolerance.hpp"

#include "engine/input/InputTimeline.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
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
    "                        [--straight-line] [--max-seconds S] [--state-grid F] [--steady FRAMES]\n"
    "                        [--guide FILE [--guide-spacing UNITS] [--guide-radius R] [--guide-air]] "
    "[--input-cost "
    "FRAMES]\n"
    "       tumblewick-solve SCENE --refine FILE [--out FILE] [--steady FRAMES] [--jobs N]\n"
    "       tumblewick-solve SCENE --tolerance FILE [--runs N] [--jitter FRAMES] [--seed N] [--content DIR]\n"
    "Finds an input timeline that completes the level SCENE, checks it by replaying it, and writes it in "
    "the\n"
    "scripted-input format (to FILE, or to stdout). Exit 0 when solved; 2 on bad arguments, an unknown "
    "scene\n"
    "or a level not solved within the budget (FILE is then left as it was).\n";

// A mistake on the command line. It is a type of its own so that main can print the usage text
// after the message, which it does not do for other failures.
struct Usage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the whole of `v` as a decimal integer. "12x" fails because parsing stops before the end,
// an empty string because there are no digits, and a value too large for long long because
// from_chars reports it in `ec`.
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
    // An empty string has to be tested for by itself, since strtod then leaves `end` on the
    // terminator just as a full parse does. Writing the bound as !(x >= min) also turns away NaN,
    // for which every comparison is false.
    if (v.empty() || *end || !(x >= min))
        throw Usage(opt + " expects a number >= " + std::to_string(min) + ", got \"" + v + "\"");
    return x;
}

/// "X,Y", "X,Y,R" or "X,Y,R,WAIT".
tw::Waypoint waypoint(const std::string& v) {
    // Starting with one empty part means there is always one more part than there are commas.
    // "3,4," therefore has three parts, and the empty last one is refused below instead of being
    // dropped.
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
    // Has to come before part(0) and part(1), which index `parts` without a check of their own.
    if (parts.size() < 2 || parts.size() > 4)
        throw Usage("--via expects X,Y, X,Y,R, X,Y,R,WAIT or X,Y,R,open, got \"" + v + "\"");
    tw::Waypoint w{part(0), part(1)};
    if (parts.size() >= 3) w.radius = part(2);
    // The fourth part is either the word "open" or a whole number, never both: "120,8,2,30" sets
    // radius 2 and wait 30, while "120,8,2,open" sets the flag and leaves `wait` at its default.
    if (parts.size() == 4) {
        if (parts[3] == "open")
            w.open = true;
        else
            w.wait = static_cast<int>(number("--via", parts[3], 0));
    }
    if (!(w.radius > 0)) throw Usage("--via: the radius must be > 0, got \"" + v + "\"");
    return w;
}

// Counts the processors this process may run on, not those the machine has, so a limit set with
// taskset or a cpuset is respected. It falls back to 1 if the mask cannot be read.
int coresGiven() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
}

// What the command line asks for. Without `out` the timeline goes to stdout. `tolerance` and
// `refine` each replace the search, and `tolerance` is looked at first.
struct Options {
    std::string scene;
    std::optional<fs::path> out, content, tolerance, refine, guide;
    // Parsing converts some units on the way in: --memory is given in MB and kept in KB (64
    // becomes 65536), and --max-seconds is kept in frames at 60 a second (90 becomes 5400).
    tw::SearchOptions search;
    tw::GuideOptions guideOptions;
    // These two and `seed` matter to --tolerance alone.
    int runs = 50, jitter = 2;
    // The window in frames for steadying. At 0 no inputs are left out and a single steadying pass
    // is made.
    int steady = 6;
    unsigned seed = 1;
};

Options parse(int argc, char** argv) {
    Options o;
    // Set before the arguments are read, so that --jobs replaces it.
    o.search.jobs = coresGiven();
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again as an
        // option. A leading dash is not looked at, which lets "--via -3,4" through. `a` still
        // names the option afterwards, because it was bound before `i` moved.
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
            // -1 stands for every star, as the level's count is not known until solve has loaded
            // it.
            o.search.stars = v == "all" ? -1 : static_cast<int>(number(a, v, 0));
        } else if (a == "--budget") {
            const std::string& v = value();
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            // Parsed here and not with real(), whose lower bound is inclusive and would let a
            // budget of 0 through.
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
        else if (a == "--state-grid")
            o.search.stateGrid = real(a, value(), 0.1);
        else if (a == "--input-cost")
            o.search.inputCost = real(a, value(), 0);
        else if (a == "--straight-line")
            o.search.straightLine = true;
        else if (a == "--max-seconds")
            o.search.maxFrames = static_cast<int>(real(a, value(), 1) * 60);
        else if (a == "--refine")
            o.refine = value();
        else if (a == "--guide")
            o.guide = value();
        else if (a == "--guide-spacing")
            o.guideOptions.spacing = static_cast<float>(real(a, value(), 1));
        else if (a == "--guide-air")
            o.guideOptions.air = true;
        else if (a == "--guide-radius")
            o.guideOptions.radius = static_cast<float>(real(a, value(), 0.25));
        else if (a == "--steady")
            o.steady = static_cast<int>(number(a, value(), 0));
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
    // Checked after the loop because the scene may stand anywhere among the options.
    if (o.scene.empty()) throw Usage("which scene? (see tumblewick --list-scenes)");
    // solve assigns the guide's waypoints over `search.via`, so points given with --via would be
    // lost.
    if (o.guide && !o.search.via.empty()) throw Usage("--guide makes its own waypoints: give it or --via");
    return o;
}

// Formats a count of frames as seconds at 60 a second, with two decimals: 90 gives "1.50".
std::string seconds(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", frames / 60.0);
    return text;
}

/// Writes `text` to `file` through a temporary beside it, so that a reader never sees half a file.
void writeFile(const fs::path& file, const std::string& text) {
    // In the same directory as the target, because a rename cannot cross from one filesystem to
    // another.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing forces the buffered text out, so a full disk shows up here, before the rename
        // replaces the old file. The enclosing block then closes the stream before that rename.
        if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
    }
    fs::rename(tmp, file);
}

// Runs one of three jobs on the loaded scene. --tolerance measures and returns. --refine and the
// search both leave a completing timeline in `r`, which is then thinned, steadied, closed with key
// releases, replayed as a check and written out. Returns 0 on success and 2 when no working
// timeline comes out; errors thrown on the way are left to main.
int solve(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    tw::SolverGame game(o.scene, o.content);
    if (o.tolerance) {
        const tw::ToleranceResult t =
            tw::measureTolerance(game, *o.tolerance, {o.runs, o.jitter, o.seed, o.search.jobs});
        std::cout << o.scene << ": " << t.completed << " of " << t.runs
                  << " runs complete the level with every input "
                  << "shifted by up to " << o.jitter << " frames (seed " << o.seed << ")\n";
        // The count is the answer, so even 0 completed runs is a success.
        return 0;
    }

    tw::SearchResult r;
    if (o.refine) {
        // A timeline made elsewhere, to be thinned and steadied: it has to complete the level first.
        r.events = tw::loadTimeline(*o.refine);
        // steadyTimeline goes through the inputs in order, while loadTimeline keeps whatever order
        // the file has.
        std::sort(r.events.begin(), r.events.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        // A window of 0 leaves each input the one place it already has, so this serves as a plain
        // test that the timeline completes, and it supplies the finish frame and the stars taken.
        // No stars are demanded, since how many this run takes is what is being found out.
        const tw::SteadyingResult as = tw::steadyTimeline(game, r.events, {0, 1, o.search.maxFrames, 0});
        if (as.completedFrame < 0) {
            std::cerr << "tumblewick-solve: " << o.scene << ": " << o.refine->string()
                      << " does not complete the level without a push or a death; nothing written\n";
            return 2;
        }
        r.solved = true;
        r.completedFrame = as.completedFrame;
        r.starsTaken = as.starsTaken;
    } else {
        // A copy, because `o` is const and the guide fills in `via`.
        tw::SearchOptions search = o.search;
        if (o.guide) {
            tw::GuideOptions g = o.guideOptions;
            g.maxFrames = search.maxFrames;
            search.via = tw::guideWaypoints(game, tw::loadTimeline(*o.guide), g);
            std::cout << o.scene << ": " << search.via.size() << " waypoints along "
                      << o.guide->filename().string() << "\n";
        }
        tw::ForkSearch forks(game, search);
        r = forks.run();
    }
    // Also settles what --stars means below: -1 becomes this total, and asking for 5 in a level of
    // 3 is cut to 3.
    const int starsTotal = static_cast<int>(game.stars().size());
    // A refined timeline was marked solved above, so this is reached only after a search.
    if (!r.solved) {
        std::cerr << "tumblewick-solve: " << o.scene << " not solved within " << o.search.budgetSeconds
                  << " s: got to x " << r.bestX << " of the finish at x " << game.finishX() << ", at most "
                  << r.bestStars << " of " << starsTotal << " stars, stage " << r.bestStage << " of "
                  << r.stages << ", " << r.expanded << " nodes expanded\n";
        return 2;
    }

    // The inputs the run does without left out, and each other input moved to the middle of the frames
    // at which it still works.
    std::vector<tw::KeyEvent> events = r.events;
    // A refined timeline keeps the stars it took; a solved one those asked for.
    const int required =
        o.refine ? r.starsTaken : (o.search.stars < 0 ? starsTotal : std::min(o.search.stars, starsTotal));
    // Leaving inputs out or moving them may cost the run half a second at most.
    tw::SteadyingOptions steadying{o.steady, o.search.jobs, r.completedFrame + 600, required,
                                   o.search.verbose};
    // For a run completing at frame 1200 this gives 1230, with `maxFrames` at 1800. Both are taken
    // from the first completion and stay fixed, so the delay cannot add up from pass to pass.
    steadying.latestFinish = r.completedFrame + 30;
    // Passes until nothing moves any more (an input moved can free another).
    int dropped = 0, moved = 0, plays = 0;
    tw::SteadyingResult steadied;
    for (int pass = 0; pass < (o.steady > 0 ? 4 : 1); ++pass) {
        const int left = o.steady > 0 ? tw::simplifyTimeline(game, events, steadying) : 0;
        // Made even when steadying is off, because `completedFrame` and `starsTaken` are needed
        // further down. `steadied` holds the last pass alone, while the counts below it are summed
        // over the passes.
        steadied = tw::steadyTimeline(game, events, steadying);
        dropped += left;
        moved += steadied.moved;
        plays += steadied.tried;
        // With nothing dropped and nothing moved, another pass would start from the same events.
        if (left == 0 && steadied.moved == 0) break;
    }
    if (steadied.completedFrame < 0) {
        std::cerr << "tumblewick-solve: " << o.scene
                  << ": the timeline found does not play to the finish; nothing "
                  << "written\n";
        return 2;
    }

    // A key still held at the finish is let go just after it, so the timeline spans the whole run: a
    // replay played as long as its inputs last then reaches the finish.
    {
        // Sorted in a copy, so the last entry stored for a key is its state at the end of the run,
        // whatever order `events` is in.
        std::vector<tw::KeyEvent> inOrder = events;
        std::stable_sort(inOrder.begin(), inOrder.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        std::map<std::uint8_t, bool> held;
        for (const tw::KeyEvent& e : inOrder)
            held[e.key] = e.down;
        // If right is pressed at 40 and never let go, and the level completes at 900, a release of
        // right is added at 901. Keys already up get nothing.
        for (const auto& [key, down] : held)
            if (down) events.push_back({steadied.completedFrame + 1, key, 0});
    }
    tw::InputTimeline timeline;
    for (const tw::KeyEvent& e : events)
        timeline.addControl(e.frame, tw::KeyEvent::control(e.key), tw::InputValue(e.down ? 1.0f : 0.0f));
    const std::string text = timeline.toJson();

    // The proof: the written timeline, replayed as the game plays it, completes the level.
    const fs::path check = fs::temp_directory_path() / ("tumblewick-solve-" + std::to_string(::getpid()));
    fs::create_directories(check);
    // The same string is written out at the end, so what is replayed is exactly what the user
    // receives.
    writeFile(check / "timeline.input.json", text);
    tw::ReplayRun::Options replay;
    replay.scene = o.scene;
    replay.input = check / "timeline.input.json";
    // Completion at frame 900 gives a replay of 1030 frames, a little over two seconds beyond it
    // for the level key and the next scene's request to show up.
    replay.frames = steadied.completedFrame + 130;
    replay.contentDir = o.content;
    replay.workDir = check / "run";
    const tw::ReplayRun run = tw::ReplayRun::play(replay);
    std::error_code ec;
    // The error code overload does not throw, so a scratch directory that cannot be removed does
    // not spoil a solved level. It comes before the verdict so that both outcomes clean up.
    fs::remove_all(check, ec);
    // Three things must hold: the replay ran without error, the level's key was written at some
    // frame, and the next scene was requested. The last is waived for a level that has no next
    // scene.
    const bool completes = run.error.empty() && run.frameOfKey(game.levelnumber()) >= 0 &&
                           (game.nextScene().empty() || run.requested(game.nextScene()));
    if (!completes) {
        std::cerr << "tumblewick-solve: " << o.scene << ": the timeline found does not replay to the finish ("
                  << (run.error.empty() ? "level key not written" : run.error) << "); nothing written\n";
        return 2;
    }

    // Nothing touches the output before this point, so each failure above leaves an existing file
    // as it was.
    if (o.out)
        writeFile(*o.out, text);
    else
        std::cout << text;
    // When the timeline itself goes to stdout the report moves to stderr, so a pipe carries
    // nothing but the JSON.
    std::ostream& report = o.out ? std::cout : std::cerr;
    // The par time comes from the replay, not from the solver's own finish frame.
    const long long done = run.frameOfKey(game.levelnumber());
    // The elapsed time is turned into frames so that seconds() can format it: 2.5 s becomes 150
    // and prints as "2.50".
    report << o.scene << (o.refine ? " refined in " : " solved in ")
           << seconds(static_cast<int>(
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() * 60))
           << " s (" << r.expanded << " nodes expanded, " << r.simulated << " branches played, peak "
           << r.peakKb / 1024 << " MB)\n"
           << "  par time " << seconds(static_cast<int>(done)) << " s (frame " << done << "), jumps "
           << std::count_if(events.begin(), events.end(),
                            [](const tw::KeyEvent& e) { return e.key == tw::KeyEvent::Jump && e.down; })
           << ", deaths avoided " << r.deathsAvoided << ", stars collected " << steadied.starsTaken << " of "
           << starsTotal << "\n";
    // The kept count includes releases added at the finish, and the narrowest width is that of the
    // last pass.
    if (o.steady > 0)
        report << "  steadied: " << dropped << " inputs left out, " << events.size() << " kept, " << moved
               << " moves (" << plays << " plays), the narrowest input works on " << steadied.narrowest
               << " frames\n";
    if (o.out) report << "  written to " << o.out->string() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Sound plays no part in a level's outcome; without a device no audio thread is carried into the
    // forked node processes.
    ::setenv("SDL_AUDIODRIVER", "tumblewick-silent", 1);
    // Parsing is inside the try as well, so bad arguments end here. Usage derives from
    // std::runtime_error and must be caught first, or the general handler would take it and the
    // usage text would not be printed.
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
