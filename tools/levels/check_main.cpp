// tumblewick-check-levels: the level checks from the command line.
#include "tools/levels/LevelChecks.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: tumblewick-check-levels [flow|scenes|replays|all|list] [SCENE...] [--content DIR] [--gaps FILE]\n"
    "  flow     every scene the menu's level buttons and the next-scene table ask for is in "
    "scenes/build.json\n"
    "           (scenes named in the --gaps file's \"gaps\" array are known to be missing)\n"
    "  scenes   every level scene (or each SCENE) has what the game needs\n"
    "  replays  every level's replay (replays/SCENE.input.json) completes it\n"
    "  list     prints the level scenes found\n"
    "Exit 0 when all is well, 1 when a check fails (each problem on a line of its own), 2 on bad "
    "arguments.\n";

} // namespace

// Reads all arguments before doing any work, so their order does not matter. If several modes are
// given the last one counts, and a scene that has the name of a mode cannot be selected.
int main(int argc, char** argv) {
    std::string what = "all";
    std::vector<std::string> scenes;
    std::string content = "content";
    std::optional<std::string> gaps;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option standing last has no value, fails this test and ends up as a bad argument. The
        // conditional picks the string to assign to, and gaps is given a value only when --gaps
        // was used.
        if ((a == "--content" || a == "--gaps") && i + 1 < args.size()) {
            (a == "--content" ? content : gaps.emplace()) = args[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "flow" || a == "scenes" || a == "replays" || a == "all" || a == "list") {
            what = a;
        } else if (!a.empty() && a[0] != '-') {
            scenes.push_back(a);
        } else {
            std::cerr << "tumblewick-check-levels: bad argument " << a << "\n" << kUsage;
            return 2;
        }
    }
    try {
        const tw::LevelChecks checks(content);
        // Scenes named by the user are taken as they are, without asking whether they are in the
        // scene list or hold a level manager.
        const std::vector<std::string> levels = scenes.empty() ? checks.levelScenes() : scenes;
        if (what == "list") {
            for (const auto& s : levels)
                std::cout << s << "\n";
            return 0;
        }
        std::vector<tw::LevelIssue> issues;
        if (what == "flow" || what == "all") {
            // Without --gaps no scene is excused, so each requested scene missing from the list is
            // a problem.
            const auto flow =
                checks.checkFlow(gaps ? tw::LevelChecks::readGaps(*gaps) : std::vector<std::string>{});
            issues.insert(issues.end(), flow.problems.begin(), flow.problems.end());
            // A closed gap is only a notice; it is not added to issues and leaves the exit code
            // alone.
            for (const auto& closed : flow.closed)
                std::cout << closed
                          << ": listed as a known gap but now in scenes/build.json; it may leave the list\n";
        }
        // In flow mode neither test below applies, so the loop adds nothing.
        for (const auto& scene : levels) {
            if (what == "scenes" || what == "all") {
                const auto found = checks.checkScene(scene);
                issues.insert(issues.end(), found.begin(), found.end());
            }
            if (what == "replays" || what == "all") {
                const auto found = checks.checkReplay(scene);
                issues.insert(issues.end(), found.begin(), found.end());
            }
        }
        // Issues are printed together at the end, flow problems first, then level by level with
        // scene problems before replay problems.
        for (const auto& issue : issues)
            std::cout << issue.text() << "\n";
        return issues.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        // Content that cannot be read, such as a missing build.json or gaps file, ends with 2 like
        // a bad argument, which keeps it apart from the 1 of a failed check.
        std::cerr << "tumblewick-check-levels: " << e.what() << "\n";
        return 2;
    }
}
