/*
 * Tests the store of current control values and the path rules used to look controls up. A
 * DeviceState keeps the values set on it and answers reads for whole controls, their parts and
 * wildcards, deriving what was not stored directly. The path tests cover turning usages into
 * concrete controls and deciding whether two paths concern the same control.
 */
#include "engine/input/DeviceState.hpp"
#include "engine/input/ControlPath.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tw {
namespace {

TEST(DeviceStateTest, ReadsStoredDerivedAndWildcardControls) {
    DeviceState state;
    state.set("<Gamepad>/leftStick", {0.5f, -0.8f});
    state.set("<Gamepad>/dpad/left", 1.0f);
    state.set("<Gamepad>/dpad/up", 1.0f);
    state.set("<Touchscreen>/touch0/press", 0.0f);
    state.set("<Touchscreen>/touch3/press", 1.0f);
    state.set("<Touchscreen>/touch3/position", {40.0f, 30.0f});

    // A stick is stored whole and its parts are derived: y = -0.8 reads as 0.8 for down and 0 for
    // up, so directions are never negative. The dpad goes the other way, with left and up pressed
    // combining to (-1, 1) without being scaled to unit length. For touches, the wildcard passes
    // over touch0, which is at rest, and finds touch3. Controls that were never set read as zero.
    const std::pair<const char*, InputValue> cases[] = {
        {"<Gamepad>/leftStick", {0.5f, -0.8f}},
        {"<Gamepad>/leftStick/x", 0.5f},
        {"<Gamepad>/leftStick/y", -0.8f},
        {"<Gamepad>/leftStick/up", 0.0f},
        {"<Gamepad>/leftStick/down", 0.8f},
        {"<Gamepad>/leftStick/left", 0.0f},
        {"<Gamepad>/leftStick/right", 0.5f},
        {"<Gamepad>/dpad", {-1.0f, 1.0f}},
        {"<Gamepad>/dpad/x", -1.0f},
        {"<Gamepad>/dpad/right", 0.0f},
        {"<Touchscreen>/touch*/press", 1.0f},
        {"<Touchscreen>/touch*/position", {40.0f, 30.0f}},
        {"<Touchscreen>/touch*", 0.0f}, // a wildcard stays within its segment
        {"<Gamepad>/rightStick/up", 0.0f},
        {"<Keyboard>/space", 0.0f},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(state.read(path), expected) << path;
}

TEST(DeviceStateTest, ControlsAtRestAreNotKept) {
    DeviceState state;
    // The return value of set is the value held before the call, which is zero for a control not
    // yet stored.
    EXPECT_EQ(state.set("<Keyboard>/space", 1.0f), InputValue(0.0f));
    EXPECT_EQ(state.set("<Keyboard>/space", 0.0f), InputValue(1.0f));
    EXPECT_TRUE(state.controls().empty());
}

TEST(ControlPathTest, UsagesExpandToTheirControls) {
    using Paths = std::vector<std::string>;
    // The comparison includes order, with the keyboard's controls ahead of the gamepad's.
    EXPECT_EQ(controlpath::resolve("*/{Submit}"),
              (Paths{"<Keyboard>/enter", "<Keyboard>/numpadEnter", "<Gamepad>/buttonSouth"}));
    EXPECT_EQ(controlpath::resolve("<Gamepad>/{Cancel}"), Paths{"<Gamepad>/buttonEast"});
    // A usage with no controls gives an empty list, while a path without a usage comes back
    // unchanged, as the last case shows.
    EXPECT_EQ(controlpath::resolve("*/{Menu}"), Paths{});
    EXPECT_EQ(controlpath::resolve(""), Paths{});
    EXPECT_EQ(controlpath::resolve("<Keyboard>/space"), Paths{"<Keyboard>/space"});
}

TEST(ControlPathTest, RelatedPathsAreTheControlItsPartsAndItsWhole) {
    // Relation works in both directions, from part to whole and from whole to part, but by entire
    // path segments. A plain text prefix would wrongly relate "a" to "apostrophe" and "leftStick"
    // to "leftStickPress".
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"<Gamepad>/leftStick/up", "<Gamepad>/leftStick", true},
        {"<Gamepad>/dpad", "<Gamepad>/dpad/left", true},
        {"<Keyboard>/a", "<Keyboard>/a", true},
        {"<Keyboard>/a", "<Keyboard>/apostrophe", false},
        {"<Gamepad>/leftStick", "<Gamepad>/leftStickPress", false},
        {"<Touchscreen>/touch*/press", "<Touchscreen>/touch2/press", true},
        {"<Touchscreen>/touch*/press", "<Touchscreen>/touch2/position", false},
    };
    for (const auto& [pattern, path, expected] : cases)
        EXPECT_EQ(controlpath::related(pattern, path), expected) << pattern << " / " << path;
}

} // namespace
} // namespace tw
