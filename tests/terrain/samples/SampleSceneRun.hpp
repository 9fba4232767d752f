/*
 * Starts the whole application headless on the sample scene and steps it by hand, so tests can
 * look at live objects and at the trace between frames. The application owns the runtime; the
 * plain pointer beside it is good only as long as this object lives.
 */
#pragma once

#include "terrain/samples/Player.hpp"

#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics3d/CharacterMover3D.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tw::test {

/// The shipped "terrain_sample" scene, run headless in this process as the game runs it, with an
/// optional scripted input timeline.
struct SampleSceneRun {
    std::unique_ptr<Application> app;
    Runtime* rt = nullptr;

    explicit SampleSceneRun(const std::string& name, std::optional<std::filesystem::path> input = {}) {
        const auto dir = std::filesystem::path(TW_BINARY_DIR) / "test-output" / ("terrain-sample-" + name);
        // The folder is emptied so that no save from an earlier run is picked up. Two runs alive
        // at once therefore need different names.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        CommandLine options;
        options.headless = true;
        options.scene = "terrain_sample";
        options.saveDb = (dir / "save.db").string();
        if (input) options.inputFile = input->string();
        app = std::make_unique<Application>(options);
        rt = &app->runtime();
        rt->log().setEcho(false);
        // Capture starts before the load, so the first scene load is in the trace as well.
        rt->trace().captureInMemory();
        rt->loadSceneNow(rt->sceneIndex("terrain_sample"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt->runFrame(1.0 / 60.0);
    }
    // Looked up afresh on each call, so it also finds the runner of a reloaded scene; null if
    // there is none.
    SceneObject* runner() const { return rt->scene().findByName("Runner"); }
    Player* player() const { return runner() ? runner()->getComponent<Player>() : nullptr; }
};

} // namespace tw::test
