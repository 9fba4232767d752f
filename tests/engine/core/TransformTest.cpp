/*
 * Tests how local and world transforms convert into each other through a parent, and how turning
 * an object or moving its parent shows in the child. Comparisons allow a small tolerance because
 * the rotations go through floating point.
 */
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Transform, WorldAndLocalValuesFollowTheParentChain) {
    Runtime rt;
    SceneObject& parent = rt.createObject("parent");
    SceneObject& child = rt.createObject("child", &parent);
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalAngleZ(90);
    parent.transform().setLocalScale({2, 2, 1});
    child.transform().setLocalPosition({1, 0, 0});
    expectNear(child.transform().position(), {10, 2, 0}); // scaled by 2, turned a quarter
    EXPECT_NEAR(child.transform().angleZ(), 90.0f, 1e-4f);
    expectNear(child.transform().up(), {-1, 0, 0});

    child.transform().setPosition({0, 0, 0});
    // The way back undoes the parent in reverse: the offset (-10, 0, 0) turned by -90 degrees is
    // (0, 10, 0), and halved for the scale it is (0, 5, 0).
    expectNear(child.transform().localPosition(), {0, 5, 0});

    // Re-parenting keeps the world pose by default.
    child.setParent(nullptr);
    // Had the local values been kept instead, the child would now stand at (0, 5, 0) with an angle
    // of 0.
    expectNear(child.transform().position(), {0, 0, 0});
    EXPECT_NEAR(child.transform().angleZ(), 90.0f, 1e-4f);
}

TEST(Transform, RotateZTurnsAboutTheOwnDepthAxisAndStampsChange) {
    Runtime rt;
    SceneObject& parent = rt.createObject("parent");
    SceneObject& child = rt.createObject("child", &parent);
    child.transform().rotateZ(-0.09f);
    child.transform().rotateZ(-0.09f);
    // Small negative turns add up and are reported as negative, not wrapped to 359.82.
    EXPECT_NEAR(child.transform().angleZ(), -0.18f, 1e-4f);
    const auto stamp = child.transform().changeStamp();
    parent.transform().setLocalPosition({0, 1, 0}); // moving the parent moves the child in the world
    // Only a difference is checked, so the stamp's size or direction carries no promise here.
    EXPECT_NE(child.transform().changeStamp(), stamp);
}

} // namespace
