// A world's page of the level selection: its buttons open by their saved keys, and it opens from and
// goes back to the level selection.
#include "game/progression/WorldPage.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/UiButton.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

TEST(WorldPage, OpensTheButtonsWhoseKeyIsOneAndLeavesTheRestAsPlaced) {
    Runtime rt;
    rt.log().setEcho(false);
    SaveStore& save = registerSave(rt, SaveStore::inMemory());
    // Only 1 opens a button: 2 and a key never written leave theirs locked; a key past the buttons and a
    // missing look are skipped without stopping the rest.
    save.setInt("k0", 1);
    save.setInt("k1", 2);
    save.setInt("k3", 1);
    save.setInt("k4", 1);
    SceneObject& holder = rt.createObject("page2");
    auto& page = holder.addComponent<WorldPage>();
    std::vector<UiButton*> buttons;
    std::vector<SceneObject*> looks;
    for (int i = 0; i < 4; ++i) {
        auto& b = rt.createObject("b" + std::to_string(i)).addComponent<UiButton>();
        b.setInteractable(false);
        SceneObject& look = rt.createObject("look" + std::to_string(i));
        look.setActive(false);
        buttons.push_back(&b);
        looks.push_back(&look);
        page.buttons.emplace_back(&b);
        if (i < 3) page.looks.emplace_back(&look);
    }
    page.keys = {"k0", "k1", "k2", "k3", "k4"};
    rt.runFrame(1.0 / 60.0);
    const bool open[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->isInteractable(), open[i]) << "button " << i;
        EXPECT_EQ(looks[static_cast<std::size_t>(i)]->activeSelf(), open[i] && i < 3) << "look " << i;
    }
}

TEST(WorldPage, OpenAndBackSwapTheLevelSelectionAndThePage) {
    Runtime rt;
    rt.log().setEcho(false);
    SceneObject& selection = rt.createObject("levelselection");
    SceneObject& panel = rt.createObject("worldtwo");
    panel.setActive(false);
    auto& page = rt.createObject("page2").addComponent<WorldPage>();
    page.page = &panel;
    page.levelselection = &selection;
    rt.runFrame(1.0 / 60.0);
    page.open();
    EXPECT_FALSE(selection.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    page.back();
    EXPECT_TRUE(selection.activeSelf());
    EXPECT_FALSE(panel.activeSelf());
}

} // namespace
