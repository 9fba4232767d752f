// What a level frame costs through the engine, next to a bare Box2D world of the same bodies, and how
// the cost per object grows when a level holds many times the objects of a real one.
//
//   LevelFrame/ilevel5       one headless frame (1/60 s) of ilevel5 loaded from content, the ball at rest
//   RawBox2DStep/ilevel5     one step of a plain b2World rebuilt from the engine's bodies and fixtures
//   LevelFrameScaled/K       ilevel5 with its level objects copied K times side by side; the counter
//                            "ns/object" is the frame cost divided by the number of scene objects
//   RawBox2DStepScaled/K     one step of a plain b2World copied from that level, per scene object too
#include "app/Modules.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/services/ServicesModule.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 120; // past the level's start-up sequences

struct Level {
    tw::Runtime rt;
    explicit Level(const std::string& scene) {
        rt.log().setEcho(false);
        rt.settings() = tw::ContentLibrary::loadSettings(TW_CONTENT_DIR);
        tw::registerModules(rt);
        tw::registerServices(rt, tw::ServiceOptions{false, false});
        if (auto* audio = rt.system<tw::AudioSystem>()) audio->setHeadless(true);
        auto content = std::make_unique<tw::ContentLibrary>(rt, TW_CONTENT_DIR);
        rt.setPrefabSource(content.get());
        rt.setSceneProvider(std::move(content));
        rt.loadSceneNow(rt.sceneIndex(scene));
    }
    void settle() {
        for (int i = 0; i < kSettleFrames; ++i)
            rt.runFrame(kFrame);
    }
    // Copies of every root from the first ground onwards (the level's own objects, not the ball, camera,
    // manager or interface), each set laid out on a grid of ten columns `spacing` apart, rows going up (a
    // copy below the level would fall past its floor). The roots are
    // first gathered under one holder, so that each set is copied as a whole: references between its
    // objects (a platform's path, a switch's door) point into the same copy, and no two copies of a moving
    // thing share one place.
    void replicate(int copies, float spacing) {
        std::vector<tw::SceneObject*> roots;
        bool levelPart = false;
        for (auto& o : rt.scene().objects()) {
            if (o->id() == "groundstart") levelPart = true;
            if (levelPart && !o->parent()) roots.push_back(o.get());
        }
        tw::SceneObject& holder = rt.scene().createObject("level");
        for (tw::SceneObject* root : roots)
            root->setParent(&holder, true);
        std::vector<tw::SceneObject*> holders{&holder};
        for (int k = 1; k < copies; ++k) {
            tw::SceneObject& copy = rt.copyObject(holder);
            copy.transform().setPosition(
                {spacing * static_cast<float>(k % 10), spacing * static_cast<float>(k / 10), 0.0f});
            holders.push_back(&copy);
        }
        // Back to roots, as the level has them: a deeper tree would cost every transform more.
        for (tw::SceneObject* h : holders) {
            const std::vector<tw::SceneObject*> children(h->children().begin(), h->children().end());
            for (tw::SceneObject* child : children)
                child->setParent(nullptr, true);
            rt.removeObject(*h);
        }
    }
};

void LevelFrame(benchmark::State& state) {
    Level level("ilevel5");
    level.settle();
    for (auto _ : state)
        level.rt.runFrame(kFrame);
    state.counters["objects"] = static_cast<double>(level.rt.scene().objects().size());
}
BENCHMARK(LevelFrame)->Name("LevelFrame/ilevel5")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Asks the engine's own filter about the fixtures a raw fixture was copied from, so both worlds make the
// same contacts.
struct SameFilter : b2ContactFilter {
    b2ContactFilter* engine = nullptr;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto* sa = reinterpret_cast<b2Fixture*>(a->GetUserData().pointer);
        auto* sb = reinterpret_cast<b2Fixture*>(b->GetUserData().pointer);
        return engine->ShouldCollide(sa, sb);
    }
};

// A plain b2World with the same bodies, fixtures, motion and filter as the engine's world.
struct RawWorld {
    SameFilter filter;
    b2World world;
    explicit RawWorld(const b2World& source) : world(source.GetGravity()) {
        world.SetAllowSleeping(source.GetAllowSleeping());
        filter.engine = source.GetContactManager().m_contactFilter;
        world.SetContactFilter(&filter);
        for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.gravityScale = b->GetGravityScale();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            b2Body* copy = world.CreateBody(&def);
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                fd.userData.pointer = reinterpret_cast<uintptr_t>(f);
                copy->CreateFixture(&fd);
            }
            b2MassData md;
            b->GetMassData(&md);
            if (def.type == b2_dynamicBody) copy->SetMassData(&md);
        }
    }
};

void RawBox2DStep(benchmark::State& state) {
    Level level("ilevel5");
    level.settle();
    RawWorld raw(level.rt.system<tw::PhysicsWorld2D>()->libraryWorld());
    const float dt = static_cast<float>(level.rt.fixedStep());
    for (int i = 0; i < 50; ++i)
        raw.world.Step(dt, 8, 3);
    for (auto _ : state)
        raw.world.Step(dt, 8, 3);
    state.counters["bodies"] = raw.world.GetBodyCount();
}
BENCHMARK(RawBox2DStep)->Name("RawBox2DStep/ilevel5")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void LevelFrameScaled(benchmark::State& state) {
    Level level("ilevel5");
    level.replicate(static_cast<int>(state.range(0)), 250.0f);
    level.settle();
    for (auto _ : state)
        level.rt.runFrame(kFrame);
    const double objects = static_cast<double>(level.rt.scene().objects().size());
    state.counters["objects"] = objects;
    state.counters["ns/object"] =
        benchmark::Counter(objects * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LevelFrameScaled)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The bare library's share of the scaled frames: one step of a plain world copied from the scaled level,
// per scene object of that level, so the engine's own cost per object is the difference.
void RawBox2DStepScaled(benchmark::State& state) {
    Level level("ilevel5");
    level.replicate(static_cast<int>(state.range(0)), 250.0f);
    level.settle();
    RawWorld raw(level.rt.system<tw::PhysicsWorld2D>()->libraryWorld());
    const float dt = static_cast<float>(level.rt.fixedStep());
    for (int i = 0; i < 50; ++i)
        raw.world.Step(dt, 8, 3);
    for (auto _ : state)
        raw.world.Step(dt, 8, 3);
    const double objects = static_cast<double>(level.rt.scene().objects().size());
    state.counters["ns/object"] =
        benchmark::Counter(objects * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RawBox2DStepScaled)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
