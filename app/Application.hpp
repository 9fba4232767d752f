#pragma once

#include "app/CommandLine.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace tw {

class Runtime;
class ContentLibrary;
class Scene;

/// Sets the game up from the command line and runs it. Errors that should end the program with
/// exit code 2 (bad content, unknown scene, unusable files) are thrown as std::runtime_error.
class Application {
public:
    explicit Application(const CommandLine& options);
    ~Application();

    /// Starts the first scene (run() does it when nobody has); for tests that drive the frames.
    void start();
    /// Runs until the frame/second limit or a quit; returns the exit code.
    int run(std::ostream& out);

    Runtime& runtime() { return *runtime_; }

    /// --content DIR, checked: it must exist and hold a scene list (std::runtime_error otherwise). Without
    /// it the asset service finds the installed data folder, else the build tree's content.
    static std::optional<std::filesystem::path> checkedContentOption(const CommandLine& options);

private:
    void setUp();
    CommandLine options_;
    std::unique_ptr<Runtime> runtime_;
    ContentLibrary* content_ = nullptr;
    std::unique_ptr<Scene> firstScene_; // built and checked before anything is written
};

} // namespace tw
