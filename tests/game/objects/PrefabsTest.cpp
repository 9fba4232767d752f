// The shipped level-object prefabs, put together in one small scene and left to run: the enemies
// patrol at their pace and turn at their markers, crates press the switches, a bomb presses the pad,
// a timer circle defeats a rolling cube, and a platform waits for the ball at its zone.
#include "app/Modules.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/objects/FollowPath.hpp"
#include "game/objects/cubezombie4.hpp"
#include "game/objects/open.hpp"
#include "game/objects/open1.hpp"
#include "game/objects/zombiemovement.hpp"
#include "game/objects/zombiscript1.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {

const char* kScene = R"({"version": 1, "objects": [
  {"id": "ground", "name": "Ground", "layer": "Ground", "transform": {"position": [10, -0.5]},
   "components": [{"type": "BoxCollider2D", "size": [80, 1]}]},
  {"id": "ball", "name": "Ball", "tag": "p", "transform": {"position": [0, 40]},
   "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}]},

  {"id": "left", "prefab": "prefabs/marker_l.prefab.json", "transform": {"position": [-14, 1]}},
  {"id": "right", "prefab": "prefabs/marker_r.prefab.json", "transform": {"position": [-6, 1]}},
  {"id": "slider", "prefab": "prefabs/enemy_slide.prefab.json", "transform": {"position": [-12, 0.5]}},
  {"id": "roller", "prefab": "prefabs/enemy_roll.prefab.json", "transform": {"position": [4, 0.5]}},
  {"id": "timer", "prefab": "prefabs/timercircle.prefab.json", "transform": {"position": [7, 0.5]}},
  {"id": "cube", "prefab": "prefabs/enemy_colour.prefab.json", "transform": {"position": [10, 0.5]}},

  {"id": "plate", "prefab": "prefabs/platedoor.prefab.json", "transform": {"position": [20, 0]}},
  {"id": "crate", "prefab": "prefabs/box.prefab.json", "transform": {"position": [20, 1.5]}},
  {"id": "switch", "prefab": "prefabs/switchdoor.prefab.json", "transform": {"position": [30, 0]}},
  {"id": "crate1", "prefab": "prefabs/box1.prefab.json", "transform": {"position": [30, 1.5]}},
  {"id": "pad", "prefab": "prefabs/launchpad.prefab.json", "transform": {"position": [40, 0.2]}},
  {"id": "bomb", "prefab": "prefabs/bomb.prefab.json", "transform": {"position": [40, 2]}},

  {"id": "pa", "prefab": "prefabs/pathpoint.prefab.json", "transform": {"position": [50, 2]}},
  {"id": "pb", "prefab": "prefabs/pathpoint.prefab.json", "transform": {"position": [56, 2]}},
  {"id": "path", "name": "Path", "components": [{"type": "MovementPath", "PathSequence": ["#pa", "#pb"]}]},
  {"id": "platform", "prefab": "prefabs/movingplatform.prefab.json", "transform": {"position": [48, 4]},
   "components": [{"type": "FollowPath", "MyPath": "#path", "enabled": false}]},
  {"id": "zone", "prefab": "prefabs/pathactive.prefab.json", "transform": {"position": [46, 2]},
   "components": [{"type": "pathactive", "fp": "#platform"}]}
]})";

struct Prefabs : ::testing::Test {
    Runtime rt;
    void SetUp() override {
        rt.log().setEcho(false);
        rt.trace().captureInMemory();
        rt.settings() = ContentLibrary::loadSettings(TW_CONTENT_DIR);
        registerModules(rt);
        rt.system<AudioSystem>()->setHeadless(true);
        auto lib = std::make_unique<ContentLibrary>(rt, TW_CONTENT_DIR);
        rt.setPrefabSource(lib.get());
        auto scene = lib->buildFromJson(nlohmann::json::parse(kScene), "prefabs test", "prefabs", -1);
        rt.setSceneProvider(std::move(lib));
        rt.setScene(std::move(scene));
    }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            rt.runFrame(1.0 / 60.0);
    }
    SceneObject* byId(const char* id) { return rt.scene().findById(id); }
    float speed(const char* id) { return byId(id)->getComponent<Rigidbody2D>()->velocity().x; }
    int sounds(const char* source) {
        int n = 0;
        for (const auto& e : rt.trace().events())
            n += e["ev"] == "sound" && e["source"] == source;
        return n;
    }
};

TEST_F(Prefabs, PlayTogetherAsALevelExpectsThem) {
    run(2.0);
    for (const auto& line : rt.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;

    // A readable patrol: between one and three units a second for the sliders, slower for the roller,
    // whose picture turns the way it travels.
    EXPECT_GT(speed("slider"), 1.0f);
    EXPECT_LT(speed("slider"), 3.0f);
    EXPECT_GT(speed("cube"), 1.0f);
    EXPECT_LT(speed("cube"), 3.0f);
    EXPECT_GT(speed("roller"), 0.3f);
    EXPECT_LT(speed("roller"), 1.5f);
    EXPECT_LT(byId("roller")->transform().angleZ(), -10.0f);

    // Crates lie on the switches: both doors are up at their open markers; the bomb pressed the pad.
    EXPECT_EQ(byId("plate/door")->getComponent<open>()->isopen, 1);
    EXPECT_NEAR(byId("plate/door")->transform().position().y,
                byId("plate/dooropen")->transform().position().y, 1e-4f);
    EXPECT_EQ(byId("switch/door")->getComponent<open1>()->isopen, 1);
    EXPECT_NEAR(byId("switch/door")->transform().position().y,
                byId("switch/dooropen")->transform().position().y, 1e-4f);
    EXPECT_EQ(sounds("PressurePlate"), 1);
    EXPECT_EQ(sounds("OneShotSwitch"), 1);
    EXPECT_GE(sounds("LaunchPad"), 1);

    // The slider stays between its markers; the roller meets the timer circle and is gone.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 8 * 60; ++i) {
        rt.runFrame(1.0 / 60.0);
        const float x = byId("slider")->transform().position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_GT(lo, -14.5f);
    EXPECT_LT(hi, -5.5f);
    EXPECT_LT(hi - lo, 8.0f);
    EXPECT_GT(hi - lo, 6.0f) << "it went from marker to marker";
    EXPECT_EQ(byId("roller"), nullptr);
    EXPECT_EQ(sounds("RollingCube"), 1);

    // The platform waits for the ball at its zone, then jumps to the path's first point and travels.
    EXPECT_EQ(glm::vec2(byId("platform")->transform().position2D()), glm::vec2(48, 4));
    byId("ball")->transform().setPosition({46, 2, 0});
    run(0.1);
    EXPECT_TRUE(byId("platform")->getComponent<FollowPath>()->enabled());
    run(1.0);
    const glm::vec2 p = byId("platform")->transform().position2D();
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_GT(p.x, 51.0f);
}

} // namespace
