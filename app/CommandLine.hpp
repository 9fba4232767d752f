#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tw {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The tumblewick command line.
struct CommandLine {
    std::optional<std::string> scene;
    std::optional<bool> fullscreen;
    std::optional<std::pair<int, int>> windowSize; // --size WIDTHxHEIGHT
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> inputFile;
    std::optional<std::string> recordFile;
    std::optional<std::string> traceFile;
    std::vector<std::string> watchTags;
    bool traceVisibility = false;
    std::optional<std::string> saveDb;
    std::vector<std::pair<std::string, int>> setSave;
    bool printSave = false;
    std::optional<std::string> screenshot;
    std::optional<long long> atFrame;
    std::optional<std::string> contentDir;
    std::optional<std::string> ads;
    std::optional<std::string> edit; // --edit SCENE: open the scene in the level editor
    std::optional<std::string>
        editSave; // --edit-save FILE: where the editor saves (default: the scene's file)
    bool listScenes = false;
    bool version = false;
    bool help = false;

    /// Throws UsageError with a one-line message on bad arguments.
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};

} // namespace tw
