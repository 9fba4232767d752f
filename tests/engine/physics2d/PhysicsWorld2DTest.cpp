/*
 * Drives a Runtime with the 2D physics module through fixed steps and checks contact calls,
 * overlap queries, forces and the way transforms reach colliders. The Physics fixture owns the
 * runtime, and its helpers create objects, bodies, colliders and ContactLog components that write
 * into one shared list. A test builds a scene, advances it with steps(), then compares what take()
 * returns or where the objects ended up. Floors and zones are colliders without a Rigidbody2D,
 * while whatever falls or coasts gets one. Several queries run straight after a change with no
 * step between, because the world must answer for the scene as it is now.
 */
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/EdgeCollider2D.hpp"
#include "engine/physics2d/Physics2DModule.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

/// Writes every contact call into a shared list as "label:call:other".
class ContactLog : public Component {
public:
    // Must be set before the first contact call, since note() writes through it without a check;
    // the fixture's log() does so right after adding the component.
    std::vector<std::string>* out = nullptr;
    std::string label;
    // Optional hook that runs inside the dispatch, so a test can change the world in the middle of
    // a contact call.
    std::function<void(const std::string&, Collider2D&)> react;

    // The entry is written before react runs, so a call that react itself sets off lands after the
    // one that caused it. The other side is named by the object its collider sits on, which need
    // not be the object that holds the body.
    void note(const std::string& call, Collider2D& other) {
        out->push_back(label + ":" + call + ":" + other.object().name());
        if (react) react(call, other);
    }
    void onTriggerEnter(Collider2D& o) override { note("enter", o); }
    void onTriggerStay(Collider2D& o) override { note("stay", o); }
    void onTriggerLeave(Collider2D& o) override { note("leave", o); }
    void onCollisionBegin(Collider2D& o) override { note("begin", o); }
    void onCollisionEnd(Collider2D& o) override { note("end", o); }
};

class Physics : public ::testing::Test {
protected:
    // The position of a name in layers is what layerIndex() looks up for the tests. The module has
    // to be registered before its system can be fetched.
    Physics() {
        rt.settings().layers = {"Default", "Ground", "Player", "Enemy", "Water"};
        rt.settings().gravity = {0.0f, -10.0f};
        rt.settings().fixedStep = 0.02;
        registerPhysics2D(rt);
        world = rt.system<PhysicsWorld2D>();
    }

    /// One frame of exactly one fixed step.
    void steps(int n) {
        // The frame length equals the fixedStep set in the constructor. Changing one without the
        // other breaks the step counts that the tests rely on.
        for (int i = 0; i < n; ++i)
            rt.runFrame(0.02);
    }

    SceneObject& object(const std::string& name, glm::vec2 at, SceneObject* parent = nullptr) {
        SceneObject& o = rt.createObject(name, parent);
        o.transform().setPosition({at.x, at.y, 0.0f});
        return o;
    }
    // A gravityScale of 0 lets a body hover or coast at constant velocity, which keeps the
    // expected positions simple; -1 makes it fall upwards.
    Rigidbody2D& body(SceneObject& o, float gravityScale = 1.0f) {
        auto& rb = o.addComponent<Rigidbody2D>();
        rb.gravityScale = gravityScale;
        return rb;
    }
    CircleCollider2D& circle(SceneObject& o, float radius) {
        auto& c = o.addComponent<CircleCollider2D>();
        c.setRadius(radius);
        return c;
    }
    BoxCollider2D& box(SceneObject& o, glm::vec2 size, bool trigger = false) {
        auto& b = o.addComponent<BoxCollider2D>();
        b.setSize(size);
        b.setTrigger(trigger);
        return b;
    }
    ContactLog& log(SceneObject& o) {
        auto& l = o.addComponent<ContactLog>();
        l.out = &calls;
        l.label = o.name();
        return l;
    }
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0 and a resting circle has
    // its centre at its own radius. It reaches from x = -10 to x = 10.
    SceneObject& ground() {
        SceneObject& g = object("Ground", {0.0f, -0.5f});
        box(g, {20.0f, 1.0f});
        return g;
    }
    int layer(const char* name) const { return rt.settings().layerIndex(name); }
    // Empties the list as it returns it, so each result holds just the calls made since the
    // previous take().
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    Runtime rt;
    // Borrowed from rt and not deleted here. It stays in use across setScene(), which replaces the
    // objects but not the system.
    PhysicsWorld2D* world = nullptr;
    std::vector<std::string> calls;
};

// The ball coasts 0.1 units a step from x = -2, so 60 steps carry it to about x = 4, right through
// the zone and out again.
TEST_F(Physics, TriggerEnterStayLeaveInOrderOnBothSides) {
    SceneObject& zone = object("Zone", {0.0f, 0.0f});
    box(zone, {1.0f, 1.0f}, true);
    log(zone);
    SceneObject& ball = object("Ball", {-2.0f, 0.0f});
    body(ball, 0.0f).setVelocity({5.0f, 0.0f});
    circle(ball, 0.25f);
    log(ball);

    std::vector<std::string> zoneCalls, ballCalls;
    for (int i = 0; i < 60; ++i) {
        // Splitting the calls after every step by their "Zone:" prefix keeps the order within each
        // side, whichever side is called first in a step.
        steps(1);
        for (auto& c : take())
            (c.rfind("Zone:", 0) == 0 ? zoneCalls : ballCalls).push_back(c);
    }
    // Equal sizes are asserted first because the loop indexes ballCalls with the positions of
    // zoneCalls.
    ASSERT_EQ(ballCalls.size(), zoneCalls.size());
    for (std::size_t i = 0; i < zoneCalls.size(); ++i) {
        // Turns "Zone:enter:Ball" into "Ball:enter:Zone" by swapping both ends. This works in
        // place because the two names are each four letters long.
        std::string mirrored = zoneCalls[i];
        mirrored.replace(0, 4, "Ball").replace(mirrored.size() - 4, 4, "Zone");
        EXPECT_EQ(ballCalls[i], mirrored) << "the ball hears what the zone hears";
    }
    // 1.5 units of overlap at 5 units/s: 15 steps inside, give or take one at each end.
    ASSERT_GE(zoneCalls.size(), 14u);
    // There are at least 14 entries by now, so front(), back() and the unsigned size() - 2 below
    // cannot run into an empty list.
    EXPECT_EQ(zoneCalls.front(), "Zone:enter:Ball");
    EXPECT_EQ(zoneCalls.back(), "Zone:leave:Ball");
    for (std::size_t i = 1; i + 1 < zoneCalls.size(); ++i)
        EXPECT_EQ(zoneCalls[i], "Zone:stay:Ball");
    // Without the enter and the leave only stays are left; the tolerance accepts 13, 14 or 15 of
    // them.
    EXPECT_NEAR(static_cast<double>(zoneCalls.size() - 2), 14.0, 1.5);
}

TEST_F(Physics, CollisionBeginsOnceAndEndsWhenCodeTeleportsTheBodyAway) {
    ground();
    log(*rt.scene().findByName("Ground"));
    // The collider sits on a child: calls reach the child's components and the body's object.
    SceneObject& ball = object("Ball", {0.0f, 2.0f});
    body(ball);
    log(ball);
    SceneObject& shape = object("Shape", {0.0f, 0.0f}, &ball);
    shape.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    circle(shape, 0.5f);
    log(shape);

    // The fall of 1.5 units takes about 0.55 s, or 28 steps, and the rest of the 100 steps are
    // spent at rest. The exact list below therefore also proves that resting contact does not
    // begin again.
    steps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"Ground:begin:Shape", "Shape:begin:Ground", "Ball:begin:Ground"}));

    // The contact must end through a move made by code, and the body must take the new place
    // instead of being pulled back to its simulated one. One step of gravity shifts it by only
    // about 0.004, well within the 0.05 allowed for y.
    ball.transform().setPosition({3.0f, 5.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 0.05f);
    EXPECT_EQ(take(), (std::vector<std::string>{"Ground:end:Shape", "Shape:end:Ground", "Ball:end:Ground"}));
}

TEST_F(Physics, SwitchingOffOrRemovingAColliderEndsItsContactsAtOnce) {
    enum class Way { Disable, Deactivate, Remove };
    for (bool trigger : {true, false})
        for (Way way : {Way::Disable, Way::Deactivate, Way::Remove}) {
            SCOPED_TRACE(std::string(trigger ? "trigger " : "solid ") +
                         std::to_string(static_cast<int>(way)));
            // A new scene drops the objects of the previous case, so findings of one combination
            // cannot leak into the next.
            rt.setScene(std::make_unique<Scene>(rt, "fresh"));
            SceneObject& floor = object("Floor", {0.0f, -0.5f});
            box(floor, {20.0f, 1.0f}, trigger);
            log(floor);
            // The trigger ball hovers with its centre on the floor's top edge and so overlaps it.
            // The solid ball starts exactly at its resting height, 0 + 0.5, and is in contact from
            // the start.
            SceneObject& ball = object("Ball", {0.0f, trigger ? 0.0f : 0.5f});
            body(ball, trigger ? 0.0f : 1.0f);
            auto& collider = circle(ball, 0.5f);
            steps(3);
            // Three steps make an enter and two stays for a trigger, but a single begin for a
            // solid pair, which has no call for ongoing contact.
            const std::vector<std::string> touched =
                trigger ? std::vector<std::string>{"Floor:enter:Ball", "Floor:stay:Ball", "Floor:stay:Ball"}
                        : std::vector<std::string>{"Floor:begin:Ball"};
            ASSERT_EQ(take(), touched);
            ASSERT_TRUE(world->isTouching(collider, *floor.getComponent<Collider2D>()));

            if (way == Way::Disable)
                collider.setEnabled(false);
            else if (way == Way::Deactivate)
                ball.setActive(false);
            else
                rt.removeObject(ball);
            if (way == Way::Remove) rt.runFrame(0.0); // removals happen at the end of a frame
            // No step has run since the switch, so the call must come from the change itself. Only
            // the floor carries a log, which lets the same expectation serve when the ball is
            // gone.
            EXPECT_EQ(take(), std::vector<std::string>{trigger ? "Floor:leave:Ball" : "Floor:end:Ball"});
            steps(3);
            EXPECT_TRUE(take().empty()) << "nothing more once it is gone";
        }
}

TEST_F(Physics, ASceneChangeMakesNoContactCalls) {
    SceneObject& zone = object("Zone", {0.0f, 0.0f});
    box(zone, {2.0f, 2.0f}, true);
    log(zone);
    SceneObject& ball = object("Ball", {0.0f, 0.0f});
    body(ball, 0.0f);
    circle(ball, 0.5f);
    log(ball);
    steps(1);
    // One enter for each side. This makes sure a contact is open when the scene is replaced, or
    // the empty list afterwards would prove nothing.
    ASSERT_EQ(take().size(), 2u);
    rt.setScene(std::make_unique<Scene>(rt, "next"));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(world->bodyCount(), 0u);
}

TEST_F(Physics, HandlersMayChangeTheWorldWhileCallsAreDispatched) {
    ground();
    SceneObject& pad = object("Pad", {0.0f, 0.5f});
    box(pad, {1.0f, 0.2f}, true);
    auto& padLog = log(pad);
    SceneObject& ball = object("Ball", {0.0f, 3.0f});
    auto& rb = body(ball);
    circle(ball, 0.25f);
    int spawned = 0;
    // The pad spans y = 0.4 to 0.6, so the falling ball meets it before the ground and the handler
    // runs while the physics step is still delivering calls. It then disables a collider, adds a
    // force, creates an object and removes another.
    padLog.react = [&](const std::string& call, Collider2D& other) {
        // Disabling the pad's collider below re-enters this handler with "leave"; the early return
        // keeps that nested call from repeating the changes.
        if (call != "enter") return;
        pad.getComponent<Collider2D>()->setEnabled(false); // leave goes out at once, inside this dispatch
        other.attachedRigidbody()->addForce({0.0f, 2000.0f});
        SceneObject& made = object("Made" + std::to_string(++spawned), {5.0f, 0.5f});
        box(made, {1.0f, 1.0f});
        rt.removeObject(*rt.scene().findByName("Ground"));
    };
    // The ball needs about 33 steps to reach the pad, leaving some 27 after the push. For a mass
    // of 1 the force adds 2000 * 0.02 = 40 to the speed, so it is still well above 10 after
    // gravity has worked on it.
    steps(60);
    auto got = take();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "Pad:enter:Ball");
    EXPECT_EQ(got[1], "Pad:leave:Ball");
    // A second spawn would mean that the disabled pad had reported the ball again.
    EXPECT_EQ(spawned, 1);
    EXPECT_GT(rb.velocity().y, 10.0f) << "the force added by the handler took";
}

TEST_F(Physics, OverlapCircleHonoursTheLayerMask) {
    SceneObject& g = object("Ground", {0.0f, 0.0f});
    g.setLayer(layer("Ground"));
    auto& groundBox = box(g, {4.0f, 1.0f});
    SceneObject& e = object("Enemy", {0.0f, 0.0f});
    e.setLayer(layer("Enemy"));
    auto& enemyCircle = circle(e, 0.5f);
    body(e, 0.0f);

    // Queried before any step: the colliders are already in the world.
    EXPECT_EQ(world->overlapCircle({0.0f, 0.6f}, 0.2f, LayerMask::of(layer("Ground"))), &groundBox);
    // The query circle reaches down to y = 0.4, below the box's top at 0.5, and its centre is 0.6
    // from the enemy's, less than 0.2 + 0.5. Both colliders are in reach, so the mask alone
    // decides the answer.
    EXPECT_EQ(world->overlapCircle({0.0f, 0.6f}, 0.2f, LayerMask::of(layer("Enemy"))), &enemyCircle);
    EXPECT_EQ(world->overlapCircle({0.0f, 0.6f}, 0.2f, LayerMask::of(layer("Player"))), nullptr);
    EXPECT_EQ(world->overlapCircle({1.5f, 0.6f}, 0.2f, LayerMask::all()), &groundBox)
        << "only the box reaches here";
    // Here the lowest point is y = 0.6, which clears both shapes by 0.1.
    EXPECT_EQ(world->overlapCircle({0.0f, 0.8f}, 0.2f, LayerMask::all()), nullptr) << "nothing within reach";
    LayerMask both{LayerMask::of(layer("Ground")).bits | LayerMask::of(layer("Enemy")).bits};
    EXPECT_EQ(world->overlapCircleAll({0.0f, 0.6f}, 0.2f, both).size(), 2u);
    // The disabled collider must be gone from the very next query, with no step to flush the
    // change.
    enemyCircle.setEnabled(false);
    EXPECT_EQ(world->overlapCircleAll({0.0f, 0.6f}, 0.2f, both), std::vector<Collider2D*>{&groundBox});
}

TEST_F(Physics, TheCollisionMatrixKeepsLayersApart) {
    SceneObject& water = object("Water", {0.0f, -0.5f});
    water.setLayer(layer("Water"));
    box(water, {20.0f, 1.0f});
    SceneObject& g = ground();
    g.setLayer(layer("Ground"));
    // Moves the top of the ground to y = -3, below the water's underside at -1, so the ball's
    // resting height tells which of the two stopped it: 0.5 on the water, -2.5 on the ground.
    g.transform().setPosition({0.0f, -3.5f, 0.0f});
    // Only the Player and Water pair is switched off; Player against Ground keeps colliding.
    rt.settings().setLayersCollide(layer("Player"), layer("Water"), false);
    SceneObject& ball = object("Ball", {0.0f, 1.0f});
    ball.setLayer(layer("Player"));
    body(ball);
    circle(ball, 0.5f);
    steps(100);
    EXPECT_NEAR(ball.transform().position().y, -2.5f, 0.02f) << "through the water, onto the ground";
}

TEST_F(Physics, AForceActsOverOneStepScaledByMass) {
    struct Case {
        float mass;
        glm::vec2 force;
    };
    // The expected velocity changes are (0.2, 0), (0.1, -0.04) and (0, 0.24), each being force *
    // 0.02 / mass. They cover a mass of one, a heavier and a lighter body.
    for (Case c : {Case{1.0f, {10.0f, 0.0f}}, Case{2.0f, {10.0f, -4.0f}}, Case{0.25f, {0.0f, 3.0f}}}) {
        SceneObject& o = object("Puck", {0.0f, 0.0f});
        auto& rb = body(o, 0.0f);
        rb.mass = c.mass;
        circle(o, 0.5f); // the shape's own area must not change the mass
        rb.addForce(c.force * 0.5f);
        rb.addForce(c.force * 0.5f); // forces of one step add up
        steps(1);
        const glm::vec2 dv = c.force * 0.02f / c.mass;
        EXPECT_NEAR(rb.velocity().x, dv.x, 1e-5f);
        EXPECT_NEAR(rb.velocity().y, dv.y, 1e-5f);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, dv.x, 1e-5f) << "spent after one step";
        EXPECT_NEAR(rb.velocity().y, dv.y, 1e-5f);
        // Each puck starts at the origin, so the finished one is switched off to keep it from
        // colliding with the next.
        o.setActive(false);
    }
    // A force added in a frame without a fixed step waits for the next step.
    SceneObject& o = object("Late", {0.0f, 0.0f});
    auto& rb = body(o, 0.0f);
    circle(o, 0.5f);
    rb.addForce({50.0f, 0.0f});
    // 0.005 s is less than a fixed step, so the velocity must stay 0. The next frame's 0.015 s
    // completes the 0.02 s and the force acts once: 50 * 0.02 = 1.
    rt.runFrame(0.005);
    EXPECT_EQ(rb.velocity().x, 0.0f);
    rt.runFrame(0.015);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(Physics, PoseEventsCarryTheBodyVelocity) {
    // Capture and the watched tag are set up before the object exists and moves, so its pose is
    // recorded from the first step.
    rt.trace().captureInMemory();
    rt.watchTag("p");
    SceneObject& o = object("Ball", {0.0f, 0.0f});
    o.setTag("p");
    body(o, 0.0f).setVelocity({2.0f, -1.0f});
    circle(o, 0.5f);
    steps(1);
    const auto& ev = rt.trace().events();
    auto it = std::find_if(ev.begin(), ev.end(), [](auto& e) { return e["ev"] == "pose"; });
    ASSERT_NE(it, ev.end());
    EXPECT_FLOAT_EQ((*it)["vx"].get<float>(), 2.0f);
    EXPECT_FLOAT_EQ((*it)["vy"].get<float>(), -1.0f);
    // After one step the ball has moved 2 * 0.02 = 0.04, so the event holds the pose reached by
    // the step and not the one before it.
    EXPECT_NEAR((*it)["x"].get<float>(), 0.04f, 1e-5f);
}

TEST_F(Physics, ABallDroppedIntoAConcaveUNotchLandsInside) {
    // Clockwise on purpose; the notch is 3 wide and 2.5 deep above a 0.5 floor.
    const std::vector<glm::vec2> u{{-2, 0},      {-2, 3},   {-1.5f, 3}, {-1.5f, 0.5f},
                                   {1.5f, 0.5f}, {1.5f, 3}, {2, 3},     {2, 0}};
    for (bool dynamicU : {false, true}) {
        SCOPED_TRACE(dynamicU ? "dynamic U (convex pieces)" : "static U (closed chain)");
        rt.setScene(std::make_unique<Scene>(rt, "fresh"));
        ground();
        SceneObject& cup = object("Cup", {0.0f, 0.0f});
        cup.addComponent<PolygonCollider2D>().setPoints(u);
        // Adding a body is the only difference between the two cases. The cup is made heavy so
        // that the landing ball hardly disturbs it.
        if (dynamicU) body(cup).mass = 50.0f;
        SceneObject& ball = object("Ball", {0.3f, 6.0f});
        body(ball);
        circle(ball, 0.5f);
        steps(150);
        const glm::vec2 p = ball.transform().position2D();
        // The notch floor is at 0.5 and the radius is 0.5, hence 1.0. A shape filled in across the
        // notch would hold the ball near 3.5 instead. The inner walls at x = -1.5 and 1.5 keep the
        // centre between -1 and 1.
        EXPECT_NEAR(p.y, 1.0f, 0.03f);
        EXPECT_GT(p.x, -1.0f);
        EXPECT_LT(p.x, 1.0f);
        EXPECT_NEAR(cup.transform().position().y, 0.0f, 0.03f);
    }
}

TEST_F(Physics, ChildOfAMovingParentAndRotationByCodeReachTheCollider) {
    SceneObject& rig = object("Rig", {0.0f, 0.0f});
    SceneObject& plank = object("Plank", {0.0f, 0.0f}, &rig);
    plank.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
    auto& plankBox = box(plank, {4.0f, 0.2f});
    // The plank's centre is at x = 2 and it is 4 wide, so it covers 0 to 4 and the probe at 3.5
    // lies near its far end.
    EXPECT_EQ(world->overlapCircle({3.5f, 0.0f}, 0.05f, LayerMask::all()), &plankBox);

    rig.transform().setPosition({10.0f, 5.0f, 0.0f});
    steps(1);
    EXPECT_EQ(world->overlapCircle({3.5f, 0.0f}, 0.05f, LayerMask::all()), nullptr);
    EXPECT_EQ(world->overlapCircle({13.5f, 5.0f}, 0.05f, LayerMask::all()), &plankBox);

    // The plank's centre swings from (12, 5) to (10, 7), and it now stands from y = 5 to y = 9.
    // The probe at 8.5 finds it without a step in between.
    rig.transform().rotateZ(90.0f); // the plank swings up about the rig
    EXPECT_EQ(world->overlapCircle({13.5f, 5.0f}, 0.05f, LayerMask::all()), nullptr);
    EXPECT_EQ(world->overlapCircle({10.0f, 8.5f}, 0.05f, LayerMask::all()), &plankBox);

    // A ball resting on a kinematic platform moved by code rides along with it.
    SceneObject& lift = object("Lift", {-10.0f, 0.0f});
    body(lift).bodyType = BodyType2D::Kinematic;
    box(lift, {2.0f, 0.2f});
    SceneObject& ball = object("Ball", {-10.0f, 0.6f});
    body(ball);
    circle(ball, 0.5f);
    // Lets the ball settle before the lift moves. The lift's top is at 0.1, so the resting centre
    // is at 0.6, and 50 moves of 0.02 then raise both by 1.
    steps(30);
    for (int i = 0; i < 50; ++i) {
        lift.transform().setPosition(lift.transform().position() + glm::vec3(0.0f, 0.02f, 0.0f));
        steps(1);
    }
    EXPECT_NEAR(lift.transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 1.0f + 0.6f, 0.05f);
}

// Colliders hear of moves through their objects' ancestors: after a re-parenting, the new parent's moves
// carry the collider and the old parent's no longer do.
TEST_F(Physics, AReparentedColliderFollowsItsNewParentOnly) {
    SceneObject& oldParent = object("Old", {0.0f, 0.0f});
    SceneObject& newParent = object("New", {10.0f, 0.0f});
    SceneObject& plank = object("Plank", {0.0f, 0.0f}, &oldParent);
    auto& plankBox = box(plank, {1.0f, 1.0f});
    steps(1);
    // With false the plank keeps its local position, which is zero, and so jumps to the new parent
    // at x = 10. The call near the end leaves the argument out and keeps the world position
    // instead.
    plank.setParent(&newParent, false);
    EXPECT_EQ(world->overlapCircle({10.0f, 0.0f}, 0.05f, LayerMask::all()), &plankBox);
    oldParent.transform().setPosition({-5.0f, 0.0f, 0.0f});
    newParent.transform().setPosition({20.0f, 3.0f, 0.0f});
    EXPECT_EQ(world->overlapCircle({20.0f, 3.0f}, 0.05f, LayerMask::all()), &plankBox);
    EXPECT_EQ(world->overlapCircle({-5.0f, 0.0f}, 0.05f, LayerMask::all()), nullptr);
    steps(1);
    plank.setParent(nullptr); // keeps its world pose, then moves on its own
    newParent.transform().setPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(world->overlapCircle({20.0f, 3.0f}, 0.05f, LayerMask::all()), &plankBox);
}

TEST_F(Physics, EdgeCollidersBlockFromBothSides) {
    SceneObject& line = object("Line", {0.0f, 0.0f});
    // Both balls meet the flat first segment at x = -1, one from each side, so they come to rest
    // one radius above and below y = 0.
    line.addComponent<EdgeCollider2D>().setPoints({{-3, 0}, {0, 0}, {3, 0.5f}});
    SceneObject& above = object("Above", {-1.0f, 2.0f});
    body(above);
    circle(above, 0.25f);
    SceneObject& below = object("Below", {-1.0f, -2.0f});
    body(below, -1.0f); // falls upwards
    circle(below, 0.25f);
    steps(100);
    EXPECT_NEAR(above.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(below.transform().position().y, -0.25f, 0.03f);
}

TEST_F(Physics, AContentSceneBuildsBodiesAndColliders) {
    rt.trace().captureInMemory();
    auto& reg = rt.registry();
    for (const char* name :
         {"Rigidbody2D", "CircleCollider2D", "BoxCollider2D", "PolygonCollider2D", "EdgeCollider2D"})
        EXPECT_NE(reg.find(std::string_view(name)), nullptr) << name;
    // The component is made by name with no scene object around it, and its field is written out
    // as text. The enum value appears by name, and a new body starts as "Dynamic".
    auto rb = reg.create("Rigidbody2D");
    const TypeInfo* info = rb->typeInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->field("bodyType")->write(*rb), "Dynamic");
}

// Physics looks only at colliders that reported a change: every way of writing a built collider's fields
// (its setters, the field registry as content, animations and the inspector use it, and a copy) must
// reach the world before the next step and before a query.
TEST_F(Physics, ChangesToABuiltColliderTakeEffect) {
    // Stands in for the lookups a field read may ask for. The fields written below are plain
    // numbers and flags, so no object or layer has to be resolved.
    struct NoScene final : FieldContext {
        SceneObject* resolveObject(std::string_view) override { return nullptr; }
        int layerIndex(std::string_view) override { return -1; }
    };
    auto registryWrite = [](Component& c, const char* field, const nlohmann::json& value) {
        NoScene ctx;
        c.typeInfo()->field(field)->read(c, value, ctx);
    };
    struct Case {
        const char* name;
        std::function<void(BoxCollider2D&, CircleCollider2D&)> change;
        bool ballOnFloor;     // after the change, with the ball resting on the floor before it
        bool reachesFarPoint; // the floor reaches x = 3
    };
    // The floor starts 2 wide and 1 high at the origin, covering x = -1 to 1 with its top at 0.5.
    // A width of 8 stretches it to x = 4, while an offset of 3 moves it to 2 to 4, away from under
    // the ball. The first case changes nothing and serves as the baseline.
    const std::vector<Case> cases = {
        {"nothing", [](BoxCollider2D&, CircleCollider2D&) {}, true, false},
        {"setSize",
         [](BoxCollider2D& f, CircleCollider2D&) {
             f.setSize({8.0f, 1.0f});
         },
         true, true},
        {"setOffset",
         [](BoxCollider2D& f, CircleCollider2D&) {
             f.setOffset({3.0f, 0.0f});
         },
         false, true},
        {"setTrigger", [](BoxCollider2D& f, CircleCollider2D&) { f.setTrigger(true); }, false, false},
        {"registry size",
         [&](BoxCollider2D& f, CircleCollider2D&) {
             registryWrite(f, "size", {8.0, 1.0});
         },
         true, true},
        {"registry isTrigger",
         [&](BoxCollider2D& f, CircleCollider2D&) { registryWrite(f, "isTrigger", true); }, false, false},
        {"registry radius", [&](BoxCollider2D&, CircleCollider2D& b) { registryWrite(b, "radius", 0.05); },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own runtime, so a change made to one floor or ball cannot affect
        // another case.
        Runtime local;
        local.settings().gravity = {0.0f, -10.0f};
        local.settings().fixedStep = 0.02;
        registerPhysics2D(local);
        PhysicsWorld2D* w = local.system<PhysicsWorld2D>();
        SceneObject& floorObject = local.createObject("Floor");
        auto& floor = floorObject.addComponent<BoxCollider2D>();
        floor.setSize({2.0f, 1.0f});
        SceneObject& ballObject = local.createObject("Ball");
        ballObject.transform().setPosition({0.0f, 1.0f, 0.0f});
        ballObject.addComponent<Rigidbody2D>();
        auto& ball = ballObject.addComponent<CircleCollider2D>();
        ball.setRadius(0.5f);
        // These steps build the colliders and let the ball rest, so that the change hits shapes
        // already in use.
        for (int i = 0; i < 50; ++i)
            local.runFrame(0.02);
        ASSERT_NEAR(ballObject.transform().position().y, 1.0f, 0.02f);
        c.change(floor, ball);
        // Asked before any further step, so the query itself has to pick up the change.
        EXPECT_EQ(w->overlapCircle({3.0f, 0.0f}, 0.1f, LayerMask::all()) == &floor, c.reachesFarPoint);
        for (int i = 0; i < 50; ++i)
            local.runFrame(0.02);
        // Follows the current radius: 1.0 in most cases, but 0.05 + 0.5 = 0.55 once the registry
        // has shrunk the ball, which must then sink to the new height to pass.
        const float restingY = ball.radius() + 0.5f;
        EXPECT_EQ(std::abs(ballObject.transform().position().y - restingY) < 0.02f, c.ballOnFloor)
            << ballObject.transform().position().y;
    }
    // A copy writes its fields through the registry before its first step, after its original was built.
    SceneObject& original = object("Wide", {0.0f, 0.0f});
    box(original, {2.0f, 1.0f});
    steps(1);
    SceneObject& copy = rt.copyObject(original);
    copy.transform().setPosition({10.0f, 0.0f, 0.0f});
    // The copy is 2 wide and centred at x = 10, so its edge is at 11: the probe at 10.9 touches it
    // and the one at 11.1, with radius 0.05, does not. The original ends at x = 1 and cannot
    // answer for it.
    EXPECT_NE(world->overlapCircle({10.9f, 0.0f}, 0.05f, LayerMask::all()), nullptr);
    EXPECT_EQ(world->overlapCircle({11.1f, 0.0f}, 0.05f, LayerMask::all()), nullptr);
}

} // namespace
} // namespace tw
