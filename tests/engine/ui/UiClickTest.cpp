// Buttons, hit testing and click dispatch by operation name, without a window.
#include "tests/engine/ui/UiFixture.hpp"

#include "engine/content/ContentError.hpp"
#include "engine/ui/UiButton.hpp"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// A 200 × 80 button in the middle of the 1280 × 720 reference screen, a label on it, and a panel
// over its right end that catches presses.
nlohmann::json menu(nlohmann::json buttonExtra = nlohmann::json::object()) {
    nlohmann::json button{{"type", "UiButton"}, {"onClick", bindings({"Hit", "Other"})}};
    // `update` replaces a whole key, so an `onClick` in `buttonExtra` takes the place of both
    // default bindings instead of adding to them.
    button.update(buttonExtra);
    return {canvas({
        element("play", {{"size", {200, 80}}}, {{{"type", "UiImage"}}, button},
                {element("label", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}},
                         {{{"type", "UiText"}, {"text", "Play"}}})}),
        element("panel", {{"offset", {100, 0}}, {"size", {100, 100}}}, {{{"type", "UiImage"}}}),
    })};
}

// The button spans x 540 to 740 and y 320 to 400. Clicking by object and clicking by point must
// both reach the two bindings.
TEST(UiClick, ScriptedClicksCallTheBoundOperationsInOrder) {
    UiScene s;
    s.load(menu());
    EXPECT_TRUE(s.ui->clickObject("#play"));
    EXPECT_EQ(s.calls, (std::vector<std::string>{"receiver.Hit", "receiver.Other"}));

    s.calls.clear();
    InputTimeline::Click byPoint;
    byPoint.point = InputValue(560.0f, 360.0f); // left part of the button, on its label
    EXPECT_TRUE(s.ui->click(byPoint));
    EXPECT_EQ(s.calls.size(), 2u);

    s.calls.clear();
    // x 720 lies inside the button's own span, so a false here shows that the image on top takes
    // the hit.
    EXPECT_FALSE(s.ui->clickAt({720.0f, 360.0f})); // covered by the panel (690 … 790)
    EXPECT_FALSE(s.ui->clickAt({640.0f, 500.0f})); // beside the button
    EXPECT_TRUE(s.calls.empty());
}

// Each case gets a fresh scene, so one change can't hide another, and both ways of clicking have
// to respect it.
TEST(UiClick, DisabledOrHiddenButtonsDoNothing) {
    struct Case {
        const char* what;
        std::function<void(UiScene&)> change;
    };
    for (const Case& c : std::vector<Case>{
             {"not interactable", [](UiScene& s) { s.get<UiButton>("play").setInteractable(false); }},
             {"object inactive", [](UiScene& s) { s.object("play").setActive(false); }},
             {"canvas inactive", [](UiScene& s) { s.object("canvas").setActive(false); }},
             {"component disabled", [](UiScene& s) { s.get<UiButton>("play").setEnabled(false); }},
         }) {
        UiScene s;
        s.load(menu());
        // No frame runs between the change and the clicks, so they must go by the current state
        // rather than by what the last frame found.
        c.change(s);
        EXPECT_FALSE(s.ui->clickObject("play")) << c.what;
        EXPECT_FALSE(s.ui->clickAt({600.0f, 360.0f})) << c.what;
        EXPECT_TRUE(s.calls.empty()) << c.what;
    }
}

// Pointer events queue up until `runFrame` handles them, so a frame has to run before the checks.
// The release point differs from the press point but is still on the button, so it counts.
TEST(UiClick, PressAndReleaseOverTheSameButtonClicks) {
    UiScene s;
    s.load(menu());
    auto& button = s.get<UiButton>("play");
    s.ui->pointerDown(UiSystem::kMouse, {600, 360});
    s.rt.runFrame(1.0 / 60.0);
    EXPECT_TRUE(button.pressed());
    EXPECT_TRUE(s.calls.empty()); // nothing until the release
    s.ui->pointerUp(UiSystem::kMouse, {610, 350});
    s.rt.runFrame(1.0 / 60.0);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(s.calls.size(), 2u);

    // Sliding off before letting go cancels; a touch works like the mouse.
    s.calls.clear();
    // All three events of this gesture reach one frame, so they have to be handled in order; y 100
    // is well outside the button's 320 to 400.
    s.ui->pointerDown(3, {600, 360});
    s.ui->pointerMove(3, {600, 100});
    s.ui->pointerUp(3, {600, 100});
    s.rt.runFrame(1.0 / 60.0);
    EXPECT_TRUE(s.calls.empty());
    s.ui->pointerDown(3, {600, 360});
    s.ui->pointerUp(3, {600, 360});
    s.rt.runFrame(1.0 / 60.0);
    EXPECT_EQ(s.calls.size(), 2u);
}

// A bad binding stops the load instead of waiting for the first click. The message must hold both
// the reason and the place, `onClick/0` being the first binding.
TEST(UiClick, MissingTargetsAndOperationsAreContentErrors) {
    struct Case {
        nlohmann::json binding;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {{{"target", "#receiver/ClickProbe"}, {"operation", "Nope"}},
              "ClickProbe has no operation \"Nope\""},
             {{{"target", "#nobody"}, {"operation", "Hit"}}, "no object with that id"},
             {{{"target", "#receiver"}, {"operation", "Nope"}}, "has an operation \"Nope\""},
             {{{"operation", "Hit"}}, "needs a \"target\""},
         }) {
        UiScene s;
        try {
            s.load(menu({{"onClick", {c.binding}}}));
            // Reached only if nothing was thrown; without it a bad binding that loads would pass
            // unnoticed.
            ADD_FAILURE() << "loaded: " << c.binding.dump();
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("onClick/0"), std::string::npos) << e.what();
        }
    }
}

TEST(UiClick, BindingWithoutATypeFindsTheComponentWithThatOperation) {
    UiScene s;
    s.load(menu({{"onClick", {{{"target", "#receiver"}, {"operation", "Other"}}}}}));
    EXPECT_TRUE(s.ui->clickObject("#play"));
    EXPECT_EQ(s.calls, std::vector<std::string>{"receiver.Other"});
}

TEST(UiClick, RemovedTargetIsLoggedAndTheClickGoesOn) {
    UiScene s;
    s.load(menu());
    s.rt.log().setEcho(false);
    s.rt.removeObject(s.object("receiver"));
    s.rt.runFrame(1.0 / 60.0);
    // The return value says that the button was clicked, not that an operation ran: both bindings
    // point at the removed receiver.
    EXPECT_TRUE(s.ui->clickObject("#play"));
    // Fatal on an empty log, because the next line calls `back()`, which needs at least one entry.
    ASSERT_FALSE(s.rt.log().lines().empty());
    EXPECT_NE(s.rt.log().lines().back().text.find("is gone"), std::string::npos);
    EXPECT_FALSE(s.ui->clickObject("#ghost"));
    EXPECT_NE(s.rt.log().lines().back().text.find("no object \"#ghost\""), std::string::npos);
}

} // namespace
} // namespace tw::test
