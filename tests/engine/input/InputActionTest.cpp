/*
 * Drives input actions through whole update frames and checks both what they read and what they
 * report. Each test gets its own InputSystem with the shared test asset, queues control values
 * through frame(), which then runs a single update, and compares the notifications gathered by the
 * log or the values read from an action. Controls stay held from frame to frame until a test sets
 * them back, so the order of frames within a test matters.
 */
#include "InputTestSupport.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace tw {
namespace {

using test::kTestAsset;
using test::NotificationLog;
using Strings = std::vector<std::string>;

class InputActionTest : public ::testing::Test {
protected:
    // Enabling can itself report something, so one update runs and the log is emptied before the
    // test body starts.
    InputActionTest()
        : asset(input.addAsset(InputActionAsset::fromJson(kTestAsset, "test.json"))), log(asset) {
        asset.enable();
        input.update();
        log.take();
    }

    InputAction& action(std::string_view name) { return *asset.findAction(name, true); }
    // Queues the changes in the given order and applies them in a single update. A path may appear
    // twice to press and release within one frame, and an empty call lets a frame pass with
    // everything still held.
    void frame(std::initializer_list<std::pair<const char*, InputValue>> changes = {}) {
        for (const auto& [path, value] : changes)
            input.setControl(path, value);
        input.update();
    }

    // Keep this order: asset is obtained from input and log subscribes to asset, and members are
    // constructed in the order they are declared.
    InputSystem input;
    InputActionAsset& asset;
    NotificationLog log;
};

TEST_F(InputActionTest, OneDimensionalAxisReadsTheStrongestBindingAndRestsWhenBothSidesAreHeld) {
    struct Case {
        std::vector<std::pair<const char*, InputValue>> held;
        float expected;
    };
    // A stick at (-0.3, 0.9) reads -0.3 because the binding takes only its x part. In the last row
    // the stick's 0.3 loses to the key's -1, which has the larger magnitude.
    const Case cases[] = {
        {{}, 0.0f},
        {{{"<Keyboard>/a", 1.0f}}, -1.0f},
        {{{"<Keyboard>/d", 1.0f}}, 1.0f},
        {{{"<Keyboard>/a", 1.0f}, {"<Keyboard>/d", 1.0f}}, 0.0f},
        {{{"<Gamepad>/leftStick", InputValue(-0.3f, 0.9f)}}, -0.3f},
        {{{"<Gamepad>/leftStick", InputValue(0.3f, 0.0f)}, {"<Keyboard>/a", 1.0f}}, -1.0f},
    };
    for (const Case& c : cases) {
        for (const auto& [path, value] : c.held)
            input.setControl(path, value);
        input.update();
        EXPECT_FLOAT_EQ(action("axis").readValue(), c.expected) << "case " << (&c - cases);
        // Puts back every control the case touched, since held values would otherwise carry over
        // into the next row.
        for (const auto& [path, value] : c.held)
            input.setControl(path, 0.0f);
        input.update();
    }
}

TEST_F(InputActionTest, ValueActionStartsPerformsOnEveryChangeAndCancelsAtRest) {
    frame({{"<Keyboard>/d", 1.0f}});
    frame();
    // The stick takes over in the same frame in which the key lets go, so the value moves from 1
    // to -0.5 as one "performed", with no cancel in between.
    frame({{"<Gamepad>/leftStick", InputValue(-0.5f, 0.0f)}, {"<Keyboard>/d", 0.0f}});
    frame({{"<Gamepad>/leftStick", InputValue(0.0f, 0.0f)}});
    EXPECT_EQ(log.take(),
              (Strings{"axis started 1", "axis performed 1", "axis performed -0.5", "axis canceled 0"}));
}

TEST_F(InputActionTest, ButtonPressesAtHalfAndReleasesBelowThreeEighths) {
    // The press and release points differ: 0.45 is too little to start a press on the way up,
    // while 0.4 on the way down still counts as held because it is above 0.375.
    const std::pair<float, Strings> steps[] = {
        {0.45f, {}},
        {0.6f, {"press started 0.6", "press performed 0.6"}},
        {1.0f, {}},
        {0.4f, {}},
        {0.3f, {"press canceled 0.3"}},
    };
    for (const auto& [trigger, expected] : steps) {
        frame({{"<Gamepad>/rightTrigger", trigger}});
        EXPECT_EQ(log.take(), expected) << "trigger at " << trigger;
    }
}

TEST_F(InputActionTest, PassThroughButtonPerformsOncePerPressOfEachControl) {
    frame({{"<Keyboard>/enter", 1.0f}});
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(log.take(), Strings{"tap performed 1"});

    frame({{"<Gamepad>/buttonSouth", 1.0f}}); // a second control pressed while the first is held
    // Releases are silent for a pass-through button, so the single entry expected below comes from
    // the second control's press.
    frame({{"<Keyboard>/enter", 0.0f}, {"<Gamepad>/buttonSouth", 0.0f}});
    EXPECT_EQ(log.take(), Strings{"tap performed 1"});

    // Pressed and released within one frame still counts.
    frame({{"<Keyboard>/enter", 1.0f}, {"<Keyboard>/enter", 0.0f}});
    EXPECT_EQ(log.take(), Strings{"tap performed 1"});
    EXPECT_FLOAT_EQ(action("tap").readValue(), 0.0f);
}

TEST_F(InputActionTest, PassThroughValuePerformsOnEveryChange) {
    frame({{"<Mouse>/position", InputValue(10, 20)}});
    frame({{"<Mouse>/position", InputValue(10, 20)}});
    frame({{"<Mouse>/position", InputValue(11, 20)}});
    EXPECT_EQ(log.take(), (Strings{"point performed 10,20", "point performed 11,20"}));
}

TEST_F(InputActionTest, TwoDimensionalCompositeKeepsDiagonalsAtLengthOne) {
    // Both keys together give (1, 1), whose length is about 1.414; scaled to length one, each part
    // becomes 0.7071. readValue() on a vector action gives that length.
    frame({{"<Keyboard>/upArrow", 1.0f}, {"<Keyboard>/rightArrow", 1.0f}});
    const InputValue walk = action("walk").readVector2();
    EXPECT_NEAR(walk.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(walk.y, 0.7071f, 1e-4f);
    EXPECT_NEAR(action("walk").readValue(), 1.0f, 1e-6f);
}

TEST_F(InputActionTest, ChangesOfOneFrameNotifyInTheOrderTheyWereQueued) {
    // Space is queued first, so "press" reports before "axis" although the asset lists "axis"
    // first.
    frame({{"<Keyboard>/space", 1.0f}, {"<Keyboard>/d", 1.0f}});
    EXPECT_EQ(log.take(),
              (Strings{"press started 1", "press performed 1", "axis started 1", "axis performed 1"}));
}

TEST_F(InputActionTest, DisablingCancelsWhatIsInProgressAndReadsZero) {
    frame({{"<Keyboard>/d", 1.0f}, {"<Keyboard>/space", 1.0f}});
    log.take();
    asset.findActionMap("Play")->disable();
    EXPECT_EQ(log.take(), (Strings{"axis canceled 0", "press canceled 0"}));
    EXPECT_FLOAT_EQ(action("axis").readValue(), 0.0f);
    EXPECT_FLOAT_EQ(action("press").readValue(), 0.0f);

    frame({{"<Keyboard>/a", 1.0f}});
    EXPECT_TRUE(log.take().empty());
    EXPECT_FLOAT_EQ(action("axis").readValue(), 0.0f);
}

TEST_F(InputActionTest, EnablingTakesHeldControlsOnlyForActionsThatCheckTheInitialState) {
    asset.disable();
    frame({{"<Keyboard>/d", 1.0f}, {"<Keyboard>/space", 1.0f}, {"<Keyboard>/enter", 1.0f}});
    asset.enable();
    frame();
    // "axis" checks the initial state; "press" and "tap" do not and wait for a new press.
    EXPECT_EQ(log.take(), (Strings{"axis started 1", "axis performed 1"}));

    // The release reports nothing because neither action had started; it only makes the following
    // press a new one.
    frame({{"<Keyboard>/space", 0.0f}, {"<Keyboard>/enter", 0.0f}});
    frame({{"<Keyboard>/space", 1.0f}, {"<Keyboard>/enter", 1.0f}});
    EXPECT_EQ(log.take(), (Strings{"press started 1", "press performed 1", "tap performed 1"}));
}

TEST_F(InputActionTest, BindingMaskAndDeviceListChooseTheLiveBindings) {
    frame({{"<Keyboard>/d", 1.0f}, {"<Gamepad>/leftStick", InputValue(-0.5f, 0.0f)}});
    EXPECT_FLOAT_EQ(action("axis").readValue(), 1.0f);

    // The stick's binding has the groups text ";Gamepad", so the match must accept a group that
    // follows a leading separator.
    asset.setBindingMask(InputBindingMask::byGroup("Gamepad"));
    frame();
    EXPECT_FLOAT_EQ(action("axis").readValue(), -0.5f);

    asset.setBindingMask(std::nullopt);
    asset.setDevices(std::vector<std::string>{"<Keyboard>"});
    frame();
    EXPECT_FLOAT_EQ(action("axis").readValue(), 1.0f);
    // The stick is still at -0.5 here, yet the axis reads 0 because the device list admits only
    // the keyboard.
    frame({{"<Keyboard>/d", 0.0f}});
    EXPECT_FLOAT_EQ(action("axis").readValue(), 0.0f);
}

TEST_F(InputActionTest, HandlersMaySwitchMapsAndDestroyAssetsDuringUpdate) {
    InputActionMap& map = *asset.findActionMap("Play");
    // Disabling from inside the handler cancels "press" at once, and the "d" change queued behind
    // it no longer reaches "axis".
    action("press").performed.add([&](const CallbackContext&) { map.disable(); });
    frame({{"<Keyboard>/space", 1.0f}, {"<Keyboard>/d", 1.0f}});
    EXPECT_EQ(log.take(), (Strings{"press started 1", "press performed 1", "press canceled 0"}));
    EXPECT_FALSE(map.enabled());

    // The held "d" starts "axis" in the next update, and its handler destroys the asset: the rest of that
    // update must neither touch the asset after it is gone nor feed it.
    map.enable();
    // From this handler on, the fixture's asset reference is dangling, so the remaining lines use
    // only input.
    action("axis").started.add([&](const CallbackContext&) { input.destroyAsset(asset); });
    frame({{"<Keyboard>/a", 1.0f}});
    EXPECT_EQ(input.assetCount(), 0u);
    frame({{"<Keyboard>/a", 0.0f}});
}

} // namespace
} // namespace tw
