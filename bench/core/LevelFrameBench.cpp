// What a level frame costs through the engine, next to a bare Box2D world of the same bodies, and how
// the cost per object grows when a level holds many times the objects of a real one.
//
//   LevelFrame/ilevel5       one headless frame (1/60 s) of ilevel5 loaded from content, the ball at rest
//   RawBox2DStep/ilevel5     one step of a plain b2World rebuilt from the engine's bodies and fixtures
//   LevelFrameScaled/K       ilevel5 with its level objects copied K times side by side; the counter
//                            "ns/object" is the frame cost divided by the number of scene objects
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
    // manager or interface), each set laid out on a grid of ten columns `spacing` apart.
    void replicate(int copies, float spacing) {
        std::vector<tw::SceneObject*> roots;
        bool levelPart = false;
        for (auto& o : rt.scene().objects()) {
            if (o->id() == "groundstart") levelPart = true;
            if (levelPart && !o->parent()) roots.push_back(o.get());
        }
        for (int k = 1; k < copies; ++k)
            for (tw::SceneObject* root : roots) {
                tw::SceneObject& copy = rt.copyObject(*root);
                glm::vec3 p = copy.transform().position();
                p.x += spacing * static_cast<float>(k % 10);
                p.y -= spacing * static_cast<float>(k / 10);
                copy.transform().setPosition(p);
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

void RawBox2DStep(benchmark::State& state) {
    Level level("ilevel5");
    level.settle();
    const b2World& source = level.rt.system<tw::PhysicsWorld2D>()->libraryWorld();
    b2World raw(source.GetGravity());
    raw.SetAllowSleeping(source.GetAllowSleeping());
    SameFilter filter;
    filter.engine = source.GetContactManager().m_contactFilter;
    raw.SetContactFilter(&filter);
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
        b2Body* copy = raw.CreateBody(&def);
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
    const float dt = static_cast<float>(level.rt.fixedStep());
    for (int i = 0; i < 50; ++i)
        raw.Step(dt, 8, 3);
    for (auto _ : state)
        raw.Step(dt, 8, 3);
    state.counters["bodies"] = raw.GetBodyCount();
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

} // namespace

BENCHMARK_MAIN();
