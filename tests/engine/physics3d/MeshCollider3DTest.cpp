/*
 * Checks that a MeshCollider3D keeps its Bullet collision object in line with its mesh, transform
 * and enabled state, and that colliders can be removed while the world runs. Tests change a scene
 * object and then cast a ray through the fixture's hit(), which syncs the world first, so no
 * simulation step is needed to see the change.
 */
#include "engine/physics3d/MeshCollider3D.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics3d/Physics3DModule.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// A unit quad in the x-y plane at z = 0, two triangles.
std::shared_ptr<Mesh> quad() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m->submeshes = {{0, 1, 2, 0, 2, 3}};
    return m;
}

struct Physics3DFixture : ::testing::Test {
    Runtime rt;
    Physics3DWorld* world;
    Physics3DFixture() {
        registerPhysics3D(rt);
        world = rt.system<Physics3DWorld>();
    }
    // Whether a ray along -z from (x, y, 5) hits anything, and what.
    const btCollisionObject* hit(float x, float y) {
        // Brings pending collider changes into the Bullet world; the ray test queries that world
        // directly.
        world->sync();
        btVector3 from(x, y, 5), to(x, y, -5);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world->world().rayTest(from, to, cb);
        return cb.hasHit() ? cb.m_collisionObject : nullptr;
    }
};

} // namespace

TEST_F(Physics3DFixture, MeshColliderFollowsItsMeshTransformAndSwitch) {
    auto& o = rt.scene().createObject("ground");
    auto& c = o.addComponent<MeshCollider3D>();
    EXPECT_EQ(hit(0.5f, 0.5f), nullptr); // no mesh yet
    auto mesh = quad();
    c.setSharedMesh(mesh);
    const btCollisionObject* first = hit(0.5f, 0.5f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, c.collisionObject());
    // The user pointer leads from a Bullet hit back to the engine's collider.
    EXPECT_EQ(first->getUserPointer(), &c);
    EXPECT_EQ(hit(1.5f, 0.5f), nullptr);

    o.transform().setPosition({1, 0, 0});
    EXPECT_EQ(hit(0.5f, 0.5f), nullptr);
    EXPECT_NE(hit(1.5f, 0.5f), nullptr);

    mesh->vertices[1].x = mesh->vertices[2].x = 3; // edited in place
    // An edit in place leaves the shared pointer the same, so touch() has to announce it. The quad
    // now runs from x = 1 to x = 4 in the world.
    mesh->touch();
    EXPECT_NE(hit(3.5f, 0.5f), nullptr);

    c.setEnabled(false);
    EXPECT_EQ(hit(1.5f, 0.5f), nullptr);
    EXPECT_EQ(world->colliderCount(), 0u);
    c.setEnabled(true);
    EXPECT_NE(hit(1.5f, 0.5f), nullptr);

    o.destroyComponent(c);
    // The count is read before any sync, so destroying the component must remove the collider at
    // once.
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_EQ(hit(1.5f, 0.5f), nullptr);
}

TEST_F(Physics3DFixture, StepsWithCollidersAndTearsDownInAnyOrder) {
    for (int i = 0; i < 3; ++i) {
        auto& o = rt.scene().createObject("c" + std::to_string(i));
        o.transform().setPosition({float(i) * 2, 0, 0});
        o.addComponent<MeshCollider3D>().setSharedMesh(quad());
    }
    for (int f = 0; f < 5; ++f)
        rt.runFrame(1.0 / 60.0);
    EXPECT_EQ(world->colliderCount(), 3u);
    // c2 stands at x = 4 and covers 4 to 5, so the ray at 4.5 can hit only that quad.
    EXPECT_NE(hit(4.5f, 0.5f), nullptr);
    rt.removeObject(*rt.scene().findByName("c2"));
    rt.runFrame(1.0 / 60.0);
    EXPECT_EQ(world->colliderCount(), 2u);
    EXPECT_EQ(hit(4.5f, 0.5f), nullptr);
    // The runtime goes with colliders still in the world (the scene goes first).
}
