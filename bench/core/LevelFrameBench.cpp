// What a level frame costs through the engine, next to a bare Box2D world of the same bodies, and how
// the cost per object grows when a level holds many times the objects of a real one.
//
//   LevelFrame/ilevel5       one headless frame (1/60 s) of ilevel5 loaded from content, the ball at rest;
//                            "steps/frame" counts its physics steps (0.02 s each: 5 in 6 frames)
//   RawBox2DStep/ilevel5     one step of a plain b2World rebuilt from the engine's bodies and fixtures,
//                            doing to them what the engine's code did at the same step: forces, set
//                            velocities, platforms placed (counters "pushed" and "placed" per step)
//   LevelFrameScaled/K       ilevel5 with its level objects copied K times side by side; the counter
//                            "ns/object" is the frame cost divided by the number of scene objects
//   RawBox2DStepScaled/K     the same for that level, per scene object too
#include "app/Modules.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/services/ServicesModule.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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

// Physics steps per frame over the timed frames: a 1/60 s frame holds 5/6 of a 0.02 s step on average.
double stepsPerFrame(Level& level, long long stepsBefore, benchmark::State& state) {
    const long long steps = level.rt.system<tw::PhysicsWorld2D>()->stepCount() - stepsBefore;
    return state.iterations() > 0 ? static_cast<double>(steps) / static_cast<double>(state.iterations())
                                  : 0.0;
}

void LevelFrame(benchmark::State& state) {
    Level level("ilevel5");
    level.settle();
    const long long steps = level.rt.system<tw::PhysicsWorld2D>()->stepCount();
    for (auto _ : state)
        level.rt.runFrame(kFrame);
    state.counters["objects"] = static_cast<double>(level.rt.scene().objects().size());
    state.counters["steps/frame"] = stepsPerFrame(level, steps, state);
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
    std::unordered_map<const b2Body*, b2Body*> twin; // engine body -> its copy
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
            twin[b] = copy;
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

// Calls `hook` at every fixed step, in the given place among the systems: Input comes after the
// components' fixed-step calls and before the physics step, Interface right after it.
struct StepHook : tw::System {
    tw::SystemPhase where;
    std::function<void()> hook;
    StepHook(tw::SystemPhase w, std::function<void()> h) : where(w), hook(std::move(h)) {}
    tw::SystemPhase phase() const override { return where; }
    void fixedStep(tw::Runtime&, double) override {
        if (hook) hook();
    }
};

// The bare world copied from a settled level, and what the engine does to that world's bodies by code:
// the engine runs on from the moment of the copy and, at each of its steps, writes down the forces added
// to dynamic bodies and the velocities set on them before the step, and every static or kinematic body
// that the step found moved (moving platforms, the static bodies of colliders riding a moved object),
// with its new pose. Each bare step first does the same to its copies of those bodies (velocities,
// forces, then SetTransform, as the engine does), so both worlds do the same work. After the last
// recorded step the bodies go back to where they were at the copy and the record plays again.
struct RawReplay {
    struct Pose {
        b2Body* body;
        b2Vec2 position;
        float angle;
    };
    struct Motion {
        b2Body* body;
        b2Vec2 linear;
        float angular;
    };
    struct Push {
        b2Body* body;
        b2Vec2 force;
    };
    struct Step {
        std::vector<Motion> speeds;
        std::vector<Push> pushes;
        std::vector<Pose> placed;
    };
    struct State {
        b2Vec2 position;
        float angle;
        b2Vec2 linear;
        float angular;
    };
    std::unique_ptr<RawWorld> raw;
    std::vector<Step> steps;
    std::vector<std::pair<b2Body*, State>> start; // the bodies the record moves, as they were at the copy
    std::size_t next = 0;
    bool wrapped = false;
    float dt = 0.0f;

    static State stateOf(const b2Body* b) {
        return {b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity()};
    }

    RawReplay(Level& level, int recordedSteps) {
        auto* physics = level.rt.system<tw::PhysicsWorld2D>();
        const b2World& source = physics->libraryWorld();
        raw = std::make_unique<RawWorld>(source);
        dt = static_cast<float>(level.rt.fixedStep());

        struct Driven {
            tw::Ref<tw::Rigidbody2D> rb;
            const b2Body* body;
            b2Body* copy;
        };
        std::vector<Driven> driven; // dynamic bodies that code may push
        for (auto& o : level.rt.scene().objects())
            for (tw::Rigidbody2D* rb : o->getComponents<tw::Rigidbody2D>())
                if (const b2Body* b = physics->libraryBody(*rb); b && b->GetType() == b2_dynamicBody)
                    if (auto t = raw->twin.find(b); t != raw->twin.end())
                        driven.push_back({tw::Ref<tw::Rigidbody2D>(rb), b, t->second});
        std::unordered_map<const b2Body*, State> after; // as the last step left them
        for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext())
            after[b] = stateOf(b);
        std::unordered_map<b2Body*, State> moved;

        auto& before = level.rt.addSystem<StepHook>(tw::SystemPhase::Input, [&] {
            Step& s = steps.emplace_back();
            for (const Driven& d : driven) {
                if (!d.rb) continue;
                const State& was = after[d.body];
                const b2Vec2 v = d.body->GetLinearVelocity();
                const float w = d.body->GetAngularVelocity();
                if (v.x != was.linear.x || v.y != was.linear.y || w != was.angular)
                    s.speeds.push_back({d.copy, v, w});
                if (const glm::vec2 f = d.rb->pendingForce(); f != glm::vec2(0.0f))
                    s.pushes.push_back({d.copy, {f.x, f.y}});
                moved.try_emplace(d.copy, stateOf(d.copy));
            }
        });
        auto& past = level.rt.addSystem<StepHook>(tw::SystemPhase::Interface, [&] {
            Step& s = steps.back();
            for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
                auto copy = raw->twin.find(b);
                auto was = after.find(b);
                if (copy == raw->twin.end() || was == after.end()) continue; // made after the copy
                const State now = stateOf(b);
                if (b->GetType() != b2_dynamicBody &&
                    (now.position.x != was->second.position.x || now.position.y != was->second.position.y ||
                     now.angle != was->second.angle)) {
                    s.placed.push_back({copy->second, now.position, now.angle});
                    moved.try_emplace(copy->second, stateOf(copy->second));
                }
                was->second = now;
            }
        });
        while (static_cast<int>(steps.size()) < recordedSteps)
            level.rt.runFrame(kFrame);
        before.hook = nullptr;
        past.hook = nullptr;
        start.assign(moved.begin(), moved.end());
    }

    void step() {
        if (next == 0 && wrapped)
            for (auto& [body, st] : start) {
                body->SetTransform(st.position, st.angle);
                body->SetLinearVelocity(st.linear);
                body->SetAngularVelocity(st.angular);
            }
        const Step& s = steps[next];
        for (const Motion& m : s.speeds) {
            m.body->SetLinearVelocity(m.linear);
            m.body->SetAngularVelocity(m.angular);
        }
        for (const Pose& p : s.placed) {
            p.body->SetTransform(p.position, p.angle);
            p.body->SetAwake(true);
        }
        for (const Push& p : s.pushes)
            p.body->ApplyForceToCenter(p.force, true);
        if (++next == steps.size()) {
            next = 0;
            wrapped = true;
        }
        raw->world.Step(dt, 8, 3);
    }

    // Per step on average: bodies placed by code, dynamic bodies pushed.
    double placedPerStep() const {
        std::size_t n = 0;
        for (const auto& s : steps)
            n += s.placed.size();
        return steps.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(steps.size());
    }
    double pushedPerStep() const {
        std::size_t n = 0;
        for (const auto& s : steps)
            n += s.pushes.size();
        return steps.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(steps.size());
    }
};

constexpr int kRecordedSteps = 500; // 10 s of the level

void RawBox2DStep(benchmark::State& state) {
    Level level("ilevel5");
    level.settle();
    RawReplay replay(level, kRecordedSteps);
    for (int i = 0; i < 50; ++i)
        replay.step();
    for (auto _ : state)
        replay.step();
    state.counters["bodies"] = replay.raw->world.GetBodyCount();
    state.counters["placed"] = replay.placedPerStep();
    state.counters["pushed"] = replay.pushedPerStep();
}
BENCHMARK(RawBox2DStep)->Name("RawBox2DStep/ilevel5")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void LevelFrameScaled(benchmark::State& state) {
    Level level("ilevel5");
    level.replicate(static_cast<int>(state.range(0)), 250.0f);
    level.settle();
    const long long steps = level.rt.system<tw::PhysicsWorld2D>()->stepCount();
    for (auto _ : state)
        level.rt.runFrame(kFrame);
    const double objects = static_cast<double>(level.rt.scene().objects().size());
    state.counters["objects"] = objects;
    state.counters["steps/frame"] = stepsPerFrame(level, steps, state);
    state.counters["ns/object"] =
        benchmark::Counter(objects * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LevelFrameScaled)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The bare library's share of the scaled frames: one step of a plain world copied from the scaled level,
// with the engine's motion replayed, per scene object of that level.
void RawBox2DStepScaled(benchmark::State& state) {
    Level level("ilevel5");
    level.replicate(static_cast<int>(state.range(0)), 250.0f);
    level.settle();
    RawReplay replay(level, kRecordedSteps);
    for (int i = 0; i < 50; ++i)
        replay.step();
    for (auto _ : state)
        replay.step();
    const double objects = static_cast<double>(level.rt.scene().objects().size());
    state.counters["ns/object"] =
        benchmark::Counter(objects * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["placed"] = replay.placedPerStep();
    state.counters["pushed"] = replay.pushedPerStep();
}
BENCHMARK(RawBox2DStepScaled)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
