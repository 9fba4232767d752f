// What the world runs share: a log of the scenes entered, a scratch folder for saves and timelines,
// and a headless play of the game on that folder's save.
#pragma once

#include "../../content/levels/LevelRun.hpp"

#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/System.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tw::test {

class SceneLog : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Report; }
    void sceneChanged(Runtime&, Scene& scene) override { scenes.push_back(scene.name()); }
    std::vector<std::string> scenes;
};

/// A folder of its own under the system's temporary folder, removed at the end.
struct Scratch {
    std::filesystem::path dir;
    explicit Scratch(const std::string& stem = "tw-worldrun-") {
        dir = std::filesystem::temp_directory_path() / (stem + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

/// Plays `args` headless on the scratch save and returns the scenes entered; `check` looks at the
/// runtime after the last frame.
template <class Check>
std::vector<std::string> play(std::vector<std::string> args, const Scratch& s, Check check) {
    args.insert(args.end(), {"--headless", "--save-db", s.path("save.db")});
    Application app(CommandLine::parse(args));
    app.runtime().log().setEcho(false);
    auto& log = app.runtime().addSystem<SceneLog>();
    std::ostringstream out;
    EXPECT_EQ(app.run(out), 0) << out.str();
    check(app.runtime());
    return log.scenes;
}

} // namespace tw::test
