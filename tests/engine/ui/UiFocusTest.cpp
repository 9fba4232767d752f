// Buttons by keyboard and gamepad: the focus, its moves, presses and the cancel button.
#include "UiFixture.hpp"

#include "engine/input/InputSystem.hpp"
#include "engine/ui/UiButton.hpp"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// Every button calls Hit, the cancel button Other.
nlohmann::json button(const std::string& id, float x, float y,
                      nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json b{{"type", "UiButton"},
                     {"onClick", bindings({extra.contains("cancel") ? "Other" : "Hit"})}};
    b.update(extra);
    return element(id, {{"offset", {x, y}}, {"size", {100, 80}}}, {{{"type", "UiImage"}}, b});
}

class UiFocus : public ::testing::Test {
protected:
    void SetUp() override {
        input = &s.rt.provide(std::make_unique<InputSystem>());
        // a b c on top, d below b, a locked e below c, a back button at the bottom left, and a button
        // hidden under a panel.
        s.load({canvas(
            {button("a", -200, 100), button("b", 0, 100), button("c", 200, 100), button("d", 0, -100),
             button("e", 200, -100, {{"interactable", false}}),
             button("back", -400, -250, {{"cancel", true}}), button("under", 450, -250),
             element("panel", {{"offset", {450, -250}}, {"size", {200, 200}}}, {{{"type", "UiImage"}}})})});
    }
    /// Sets a control and runs a frame (the input is updated first, as in the game).
    void set(const char* control, InputValue v) {
        input->setControl(control, v);
        input->update();
        s.rt.runFrame(1.0 / 60.0);
    }
    void tap(const char* control) {
        set(control, 1.0f);
        set(control, 0.0f);
    }
    std::string focus() {
        UiButton* b = s.ui->focused();
        return b ? b->object().id() : "";
    }
    UiScene s;
    InputSystem* input = nullptr;
};

TEST_F(UiFocus, ArrowsPadAndStickMoveItToTheNearestButtonThatWay) {
    EXPECT_EQ(focus(), "a") << "the first button in the layout";
    EXPECT_FALSE(s.ui->focusShown());
    struct Step {
        const char* control;
        InputValue value;
        const char* expected;
    };
    for (const Step& step : std::vector<Step>{
             {"<Keyboard>/rightArrow", 1.0f, "b"},
             {"<Keyboard>/rightArrow", 0.0f, "b"},
             {"<Gamepad>/dpad/down", 1.0f, "d"},
             {"<Gamepad>/dpad/down", 0.0f, "d"},
             {"<Gamepad>/leftStick", InputValue{0.9f, 0.1f}, "c"}, // up and right: e is locked
             {"<Gamepad>/leftStick", InputValue{0.0f, 0.0f}, "c"},
             {"<Gamepad>/leftStick", InputValue{-0.8f, 0.1f}, "b"},
             {"<Gamepad>/leftStick", InputValue{-0.9f, 0.2f}, "b"}, // still leaning: one step per lean
             {"<Gamepad>/leftStick", InputValue{0.0f, 0.0f}, "b"},
             {"<Keyboard>/a", 1.0f, "a"},
             {"<Keyboard>/a", 0.0f, "a"},
             {"<Keyboard>/s", 1.0f, "d"}, // the nearest below, leaning on the straight ahead
             {"<Keyboard>/s", 0.0f, "d"},
             {"<Keyboard>/tab", 1.0f, "back"}, // on along the layout; e is locked
             {"<Keyboard>/tab", 0.0f, "back"},
             {"<Keyboard>/tab", 1.0f, "a"}, // round to the start: "under" is covered
             {"<Keyboard>/tab", 0.0f, "a"},
             {"<Keyboard>/leftShift", 1.0f, "a"},
             {"<Keyboard>/tab", 1.0f, "back"},
         }) {
        set(step.control, step.value);
        EXPECT_EQ(focus(), step.expected) << step.control << " " << step.value.x << "," << step.value.y;
    }
    EXPECT_TRUE(s.ui->focusShown());
    EXPECT_TRUE(s.calls.empty()) << "moving presses nothing";
}

TEST_F(UiFocus, ReturnSpaceAndSouthPressItEscapeAndEastPressTheCancelButton) {
    tap("<Keyboard>/rightArrow");
    tap("<Keyboard>/enter");
    tap("<Keyboard>/space");
    tap("<Gamepad>/buttonSouth");
    EXPECT_EQ(s.calls, (std::vector<std::string>{"receiver.Hit", "receiver.Hit", "receiver.Hit"}));
    s.calls.clear();
    tap("<Keyboard>/escape");
    tap("<Gamepad>/buttonEast");
    EXPECT_EQ(s.calls, (std::vector<std::string>{"receiver.Other", "receiver.Other"}))
        << "wherever the focus is";
    EXPECT_EQ(focus(), "b");
    // Pointing again hides the frame; the focus stays where it was.
    s.ui->pointerDown(UiSystem::kMouse, {10, 10});
    s.rt.runFrame(1.0 / 60.0);
    EXPECT_FALSE(s.ui->focusShown());
    EXPECT_EQ(focus(), "b");
}

TEST_F(UiFocus, NoFocusableButtonMeansNoFocusAndNoPress) {
    for (const char* id : {"a", "b", "c", "d"})
        s.get<UiButton>(id).focusable = false;
    s.get<UiButton>("back").interactable = false;
    EXPECT_EQ(focus(), "");
    tap("<Keyboard>/space");
    tap("<Keyboard>/escape");
    EXPECT_TRUE(s.calls.empty());
}

} // namespace
} // namespace tw::test
