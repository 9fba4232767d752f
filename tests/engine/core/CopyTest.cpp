#include "Recorder.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::Recorder;

namespace {

TEST(Copy, CopiesFieldsChildrenAndRemapsInnerReferences) {
    Runtime rt;
    rt.registry().add<Recorder>("Recorder");
    SceneObject& outside = rt.createObject("outside");
    SceneObject& root = rt.createObject("root");
    root.setTag("enemy");
    root.transform().setLocalPosition({3, 4, 0});
    SceneObject& child = rt.createObject("child", &root);
    child.setActive(false);
    auto& rr = tw::test::addRecorder(root, "r");
    auto& cr = tw::test::addRecorder(child, "c");
    rr.number = 7;
    rr.speed = 2.5f;
    rr.list = {1, 2, 3};
    rr.buddy.reset(&child);   // inside the tree: follows the copy
    rr.peer.reset(&cr);       // inside the tree: follows the copy
    cr.buddy.reset(&outside); // outside the tree: kept

    Recorder::journal().clear();
    SceneObject& copy = rt.copyObject(root);
    auto* r2 = copy.getComponent<Recorder>();
    ASSERT_NE(r2, nullptr);
    ASSERT_EQ(copy.children().size(), 1u);
    SceneObject& child2 = *copy.children()[0];
    auto* c2 = child2.getComponent<Recorder>();

    EXPECT_EQ(copy.name(), "root");
    EXPECT_EQ(copy.tag(), "enemy");
    EXPECT_EQ(copy.transform().position(), glm::vec3(3, 4, 0));
    EXPECT_FALSE(child2.activeSelf());
    EXPECT_EQ(r2->label, "r");
    EXPECT_EQ(r2->number, 7);
    EXPECT_EQ(r2->speed, 2.5f);
    EXPECT_EQ(r2->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r2->buddy.get(), &child2);
    EXPECT_EQ(r2->peer.get(), c2);
    EXPECT_EQ(c2->buddy.get(), &outside);
    // Fields are in place before the copy hears of its creation; the inactive child gets only onCreate.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"r:create", "r:enable", "c:create"}));
}

} // namespace
