/*
 * Plays the game in a forked child and works out in the parent what happened there. The two share
 * no memory: the child leaves a trace file, an error text if an exception stopped it, and its exit
 * status, and the parent reads these once the child has ended. The fields filled from the trace
 * are what frameOfKey and requested answer from.
 */
#include "tools/levels/ReplayRun.hpp"

#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace tw {

long long ReplayRun::frameOfKey(const std::string& key) const {
    for (auto& [k, f] : keysSetToOne)
        if (k == key) return f;
    return -1;
}

// The scene the run starts in is not in loaded, so it counts only when it is asked for again.
bool ReplayRun::requested(const std::string& scene) const {
    return std::count(loaded.begin(), loaded.end(), scene) ||
           std::count(refused.begin(), refused.end(), scene);
}

ReplayRun ReplayRun::play(const Options& options) {
    namespace fs = std::filesystem;
    ReplayRun run;
    const bool scratch = options.workDir.empty();
    const fs::path dir = scratch
                             ? fs::temp_directory_path() / ("tumblewick-replay-" + std::to_string(::getpid()))
                             : options.workDir;
    std::error_code ec;
    // Emptied first, so an older trace or save cannot pass for this run's. That holds for a
    // caller's workDir too, which must contain nothing worth keeping.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path trace = dir / "trace.jsonl";
    std::vector<std::string> args{"--headless",
                                  "--scene",
                                  options.scene,
                                  "--input",
                                  options.input.string(),
                                  "--frames",
                                  std::to_string(options.frames),
                                  "--trace",
                                  trace.string(),
                                  "--save-db",
                                  (dir / "save.db").string(),
                                  "--set-save",
                                  "totallives=5"};
    if (options.contentDir) args.insert(args.end(), {"--content", options.contentDir->string()});

    // The child inherits any unwritten output and flushes it before it exits, so text still
    // pending here would be printed twice.
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.error = "cannot start the run";
        return run;
    }
    if (pid == 0) {
        // This code stands if an exception ends the run before app.run returns.
        int code = 2;
        try {
            Application app(CommandLine::parse(args));
            app.runtime().log().setEcho(false);
            std::ostringstream quiet;
            code = app.run(quiet);
        } catch (const std::exception& e) {
            std::ofstream(dir / "error.txt") << e.what();
        }
        std::cout.flush();
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Without an error text the raw wait status is reported, not the exit code: on Linux, exit
    // code 2 reads as 512. The trace is still read after a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(dir / "error.txt");
        std::string why((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        run.error = why.empty() ? "the run ended abnormally (status " + std::to_string(status) + ")" : why;
    }
    std::ifstream in(trace);
    bool firstLoad = true;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        // A line that does not parse, such as one cut short when the child died, is skipped.
        if (e.is_discarded()) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "save_write" && e.value("value", 0) == 1) {
            const std::string key = e.value("key", "");
            // Only the first write of a key is kept.
            if (run.frameOfKey(key) < 0) run.keysSetToOne.emplace_back(key, e.value("frame", 0LL));
        } else if (ev == "scene_load") {
            if (!firstLoad) run.loaded.push_back(e.value("name", ""));
            firstLoad = false;
        } else if (ev == "sound") {
            run.died |= e.value("clip", "") == "die";
            run.pushed |= e.value("clip", "") == "push";
        } else if (ev == "log" && e.value("level", "") == "error") {
            // "Unknown scene "NAME": ..." is how a refused load reads.
            const std::string text = e.value("text", "");
            if (const auto at = text.find("Unknown scene \""); at != std::string::npos) {
                // The searched text is 15 characters long with its opening quote. For a message
                // starting with Unknown scene "ilevel2", at is 0, from 15 and to 22, which cuts
                // out the 7 characters of ilevel2.
                const auto from = at + 15, to = text.find('"', from);
                if (to != std::string::npos) run.refused.push_back(text.substr(from, to - from));
            }
        }
    }
    if (scratch) fs::remove_all(dir, ec);
    return run;
}

} // namespace tw
