/*
 * Checks the parts of InputSystem that work without any action asset: named axes, key queries, raw
 * controls and change listeners. Values set or added are queued and become visible at the next
 * update(), which also moves the frame counter on. The tests therefore follow a fixed rhythm of
 * queue, update, then read.
 */
#include "engine/input/InputSystem.hpp"
#include "engine/input/InputError.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tw {
namespace {

TEST(InputSystemTest, NamedAxesReadKeysDpadAndStick) {
    struct Case {
        std::vector<std::pair<const char*, InputValue>> held;
        float horizontal;
        float jump;
    };
    // Opposite keys cancel out even when they are different bindings, as with "a" and rightArrow.
    // Against a stick at 0.4 a key at -1 wins by magnitude, and the stick's y part of -0.9 does
    // not affect the horizontal axis.
    const Case cases[] = {
        {{}, 0.0f, 0.0f},
        {{{"<Keyboard>/leftArrow", 1.0f}}, -1.0f, 0.0f},
        {{{"<Keyboard>/d", 1.0f}}, 1.0f, 0.0f},
        {{{"<Keyboard>/a", 1.0f}, {"<Keyboard>/rightArrow", 1.0f}}, 0.0f, 0.0f},
        {{{"<Gamepad>/dpad/left", 1.0f}}, -1.0f, 0.0f},
        {{{"<Gamepad>/leftStick", InputValue(0.4f, -0.9f)}}, 0.4f, 0.0f},
        {{{"<Gamepad>/leftStick", InputValue(0.4f, 0.0f)}, {"<Keyboard>/a", 1.0f}}, -1.0f, 0.0f},
        {{{"<Keyboard>/space", 1.0f}}, 0.0f, 1.0f},
        {{{"<Gamepad>/buttonSouth", 1.0f}, {"<Keyboard>/right", 1.0f}},
         0.0f,
         1.0f}, // "right" is no key of ours
    };
    for (const Case& c : cases) {
        // A fresh system for each row means nothing held in one case can leak into the next.
        InputSystem input;
        for (const auto& [path, value] : c.held)
            input.setControl(path, value);
        input.update();
        EXPECT_FLOAT_EQ(input.axis("Horizontal"), c.horizontal) << "case " << (&c - cases);
        EXPECT_FLOAT_EQ(input.axis("Jump"), c.jump) << "case " << (&c - cases);
    }
}

TEST(InputSystemTest, KeysAreHeldAcrossFramesAndGoDownOrUpInOne) {
    InputSystem input;
    // Collects the three answers in the order down, held, up, so one comparison covers the whole
    // state of the key.
    auto keys = [&] {
        return std::tuple(input.keyDown("escape"), input.keyHeld("escape"), input.keyUp("escape"));
    };

    input.setControl("<Keyboard>/escape", 1.0f);
    input.update();
    EXPECT_EQ(keys(), std::tuple(true, true, false));
    input.update();
    EXPECT_EQ(keys(), std::tuple(false, true, false));
    input.setControl("<Keyboard>/escape", 0.0f);
    input.update();
    EXPECT_EQ(keys(), std::tuple(false, false, true));

    // Both changes fall into one update, so the key counts as having gone down and up in that
    // frame although it is not held at its end.
    input.setControl("<Keyboard>/escape", 1.0f);
    input.setControl("<Keyboard>/escape", 0.0f);
    input.update();
    EXPECT_EQ(keys(), std::tuple(true, false, true));
}

TEST(InputSystemTest, UnknownAxesAndKeysAreErrors) {
    InputSystem input;
    EXPECT_THROW(input.axis("Vertical"), InputError);
    // Key names are matched by exact case: "escape" is a key, "Escape" is not.
    EXPECT_THROW(input.keyHeld("Escape"), InputError);
    EXPECT_THROW(input.keyDown("esc"), InputError);
}

TEST(InputSystemTest, DeltasLastOneFrameAndChangesAreStampedWithTheirFrame) {
    InputSystem input;
    std::vector<std::string> seen;
    // Only the y part is written down, which is enough for the scroll used here. The returned
    // number is what removeChangeListener() needs later.
    const std::size_t listener = input.addChangeListener([&](int frame, std::string_view control,
                                                             InputValue value) {
        seen.push_back(std::to_string(frame) + " " + std::string(control) + " " + std::to_string(value.y));
    });

    // Deltas queued before the same update add up, 1 + 2 = 3, and reach the listener as one
    // change.
    input.addDelta("<Mouse>/scroll", {0.0f, 1.0f});
    input.addDelta("<Mouse>/scroll", {0.0f, 2.0f});
    input.update();
    EXPECT_EQ(input.control("<Mouse>/scroll"), InputValue(0.0f, 3.0f));
    // The return to 0 is itself a change, stamped with frame 1. The update after it changes
    // nothing and adds no entry.
    input.update();
    EXPECT_EQ(input.control("<Mouse>/scroll"), InputValue(0.0f, 0.0f));
    input.update();
    input.removeChangeListener(listener);
    // This delta comes after the listener is removed, so it must leave no third entry in seen.
    input.addDelta("<Mouse>/scroll", {0.0f, 1.0f});
    input.update();

    EXPECT_EQ(seen, (std::vector<std::string>{"0 <Mouse>/scroll 3.000000", "1 <Mouse>/scroll 0.000000"}));
    // Counting starts at 0 and four updates have run, whereas a change carries the number from
    // before its update finished: the first was stamped 0.
    EXPECT_EQ(input.frame(), 4);
}

} // namespace
} // namespace tw
