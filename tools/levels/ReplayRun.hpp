#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw {

/// A headless run of one scene with an input timeline, as `tumblewick --headless --scene SCENE --input
/// FILE` plays it (a fresh save with five attempts, as after a visit to the menu), and what its event
/// trace shows.
struct ReplayRun {
    struct Options {
        std::string scene;
        std::filesystem::path input;
        long long frames = 1200;
        std::optional<std::filesystem::path> contentDir;
        /// Where the trace and the save go; a temporary folder (removed again) when empty.
        std::filesystem::path workDir;
    };

    /// Runs the game in a child process. `error` is set when the run itself failed.
    static ReplayRun play(const Options& options);

    std::string error;
    /// Keys written as 1, with the first frame they were written in.
    std::vector<std::pair<std::string, long long>> keysSetToOne;
    /// Scenes loaded after the first, and scenes asked for but not in the scene list.
    std::vector<std::string> loaded, refused;
    bool died = false, pushed = false;

    /// Frame the key was first written as 1, or -1.
    long long frameOfKey(const std::string& key) const;
    /// The scene was loaded, or asked for and refused as unknown.
    bool requested(const std::string& scene) const;
};

} // namespace tw
