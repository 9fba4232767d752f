#pragma once
// Runs the executable on a level with an input timeline and reads back its event trace.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tw::test {

namespace fs = std::filesystem;

/// Frames enough to play a timeline through: to its last input (the key let go at or after the
/// finish), the 2 s fade and the next scene's first second, but not so long that a ball left idle in the
/// next level comes to harm.
inline int framesFor(const fs::path& replay) {
    std::ifstream in(replay);
    const nlohmann::json timeline = nlohmann::json::parse(in);
    int last = 0;
    for (auto& e : timeline["events"])
        last = std::max(last, e["frame"].get<int>());
    return last + 180;
}

struct LevelRun {
    fs::path dir;
    std::vector<nlohmann::json> events;

    /// Plays `scene` for `frames` frames with `replay` (under content/replays), the run having five
    /// attempts as after a visit to the menu. `extra` is appended to the command line.
    LevelRun(const std::string& name, const std::string& scene, const std::string& replay, int frames,
             const std::string& extra = "") {
        dir = fs::path(TW_BINARY_DIR) / "test-output" / "levels" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
        const std::string cmd = quoted(TW_TUMBLEWICK_EXE) + " --scene " + scene + " --frames " +
                                std::to_string(frames) + " --input " +
                                quoted(fs::path(TW_CONTENT_DIR) / "replays" / replay) + " --trace " +
                                quoted(dir / "trace.jsonl") + " --watch p --watch MainCamera --save-db " +
                                quoted(dir / "save.db") + " --set-save totallives=5 " + extra + " > " +
                                quoted(dir / "out.txt") + " 2>&1";
        status = std::system(cmd.c_str());
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
    }
    int status = -1;

    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    /// Frame of the first event matching `pred`, or -1.
    template <class Pred> long long firstFrame(Pred pred) const {
        for (auto& e : events)
            if (pred(e)) return e["frame"].get<long long>();
        return -1;
    }
    long long saveFrame(const std::string& key, int value) const {
        return firstFrame([&](const nlohmann::json& e) {
            return e["ev"] == "save_write" && e["key"] == key && e["value"] == value;
        });
    }
    int removed(const std::string& object) const {
        int n = 0;
        for (auto& e : events)
            n += e["ev"] == "remove" && e["object"] == object;
        return n;
    }
};

} // namespace tw::test
