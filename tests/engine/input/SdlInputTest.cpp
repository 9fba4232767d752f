/*
 * Feeds hand-made SDL events to SdlInput and reads the resulting controls from the InputSystem
 * behind it. Small builders fill in just the fields a test needs, and feed() passes a batch of
 * events on before running one update, so a batch stands for one frame. The last test goes through
 * SDL's own event queue with a virtual controller, because opening and closing a device cannot be
 * shown with made-up events.
 */
#include "engine/input/SdlInput.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/KeyboardKeys.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tw {
namespace {

// Only the scancode is set, not the key symbol, so a key has to be recognised by its physical
// position. Fields not set here stay zero.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// The pad number is SDL's instance id, which is what tells two connected controllers apart.
SDL_Event padButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

// SDL reports axes from -32768 to 32767, and a negative y means the stick is pushed up.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERDEVICEREMOVED;
    event.cdevice.which = pad;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

class SdlInputTest : public ::testing::Test {
protected:
    // All events of one call land in the same frame; a call with an empty list just lets a frame
    // pass.
    void feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events)
            sdl.handle(event);
        input.update();
    }
    float read(const char* path) const { return input.control(path).x; }

    // Has to be declared before sdl, which is constructed from it and is destroyed first.
    InputSystem input;
    SdlInput sdl{input};
};

TEST_F(SdlInputTest, EveryNamedScancodeIsAKeyAndEveryKeyHasAScancode) {
    std::set<std::string_view> named;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const std::string_view name = SdlInput::keyName(code);
        if (name.empty()) continue;
        EXPECT_TRUE(keyboard::isKey(name)) << name;
        EXPECT_TRUE(named.insert(name).second) << name << " twice";
    }
    // The names collected are distinct and each is a known key, so equal counts mean that no key
    // is left without a scancode.
    EXPECT_EQ(named.size(), keyboard::keyNames().size());
}

TEST_F(SdlInputTest, KeysFollowPressAndReleaseIgnoringRepeats) {
    feed({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
    EXPECT_TRUE(input.keyDown("space"));
    EXPECT_TRUE(input.keyHeld("leftArrow"));
    // While a key is held, SDL keeps sending key-down events marked as repeats. Taking one for a
    // new press would make keyDown() true again.
    feed({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true)});
    EXPECT_FALSE(input.keyDown("space"));
    feed({keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(input.keyUp("space"));
    EXPECT_TRUE(input.keyHeld("leftArrow"));

    // Losing the focus lets go of what is held: the key-up would go to another window.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed({focus});
    EXPECT_TRUE(input.keyUp("leftArrow"));
}

TEST_F(SdlInputTest, MouseGivesPositionButtonsAndOneFrameOfScroll) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 30;
    // Copies the real motion and changes only its source and x. It is fed last, so if it were not
    // ignored the position would read (1, 30) instead of (40, 30).
    SDL_Event fromTouch = motion;
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    fromTouch.motion.x = 1;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    // One pixel away from the last motion, to show that a button event updates the position as
    // well.
    press.button.x = 41;
    press.button.y = 30;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    // A flipped wheel reports the opposite sign, so each event counts as -1 and two in one frame
    // add up to -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;

    feed({motion, fromTouch});
    EXPECT_EQ(input.control("<Mouse>/position"), InputValue(40.0f, 30.0f));
    feed({press, wheel, wheel});
    EXPECT_FLOAT_EQ(read("<Mouse>/rightButton"), 1.0f);
    EXPECT_EQ(input.control("<Mouse>/position"), InputValue(41.0f, 30.0f));
    EXPECT_EQ(input.control("<Mouse>/scroll"), InputValue(0.0f, -2.0f));
    feed({});
    EXPECT_EQ(input.control("<Mouse>/scroll"), InputValue(0.0f, 0.0f));
}

TEST_F(SdlInputTest, GamepadsDriveOneGamepadUntilTheyAreRemoved) {
    // No event announces these pads; the first button event from an unknown id is enough for it to
    // be counted.
    feed({padButton(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_A),
          padButton(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_A),
          padButton(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_DPAD_LEFT)});
    EXPECT_EQ(sdl.gamepadCount(), 2u);
    feed({padButton(SDL_CONTROLLERBUTTONUP, 1, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_FLOAT_EQ(read("<Gamepad>/buttonSouth"), 1.0f); // still held on the second pad
    EXPECT_FLOAT_EQ(read("<Gamepad>/dpad/left"), 1.0f);

    // Pad 2 goes away without any button-up event, so its held buttons must be dropped with it.
    // Pad 1 had already let go of A, which leaves the shared button at 0.
    feed({padRemoved(2)});
    EXPECT_EQ(sdl.gamepadCount(), 1u);
    EXPECT_FLOAT_EQ(read("<Gamepad>/buttonSouth"), 0.0f);
    EXPECT_FLOAT_EQ(read("<Gamepad>/dpad/left"), 0.0f);
}

TEST_F(SdlInputTest, SticksReadYUpWithADeadZone) {
    feed({padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767), padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 0)});
    EXPECT_FLOAT_EQ(read("<Gamepad>/leftStick/x"), 1.0f);
    // Full negative y in SDL is full up here: the sign is turned round on the way in.
    feed({padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 0), padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768)});
    EXPECT_FLOAT_EQ(input.control("<Gamepad>/leftStick/up").x, 1.0f);
    feed({padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -3000)}); // about 0.09: inside the dead zone
    EXPECT_EQ(input.control("<Gamepad>/leftStick"), InputValue(0.0f, 0.0f));
    feed({padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 16384)}); // 0.5 down
    // Beyond the dead zone the value is rescaled so that it starts from 0 at 0.125: (0.5 - 0.125)
    // / 0.8 is about 0.469, and negative because the stick points down.
    EXPECT_NEAR(input.control("<Gamepad>/leftStick").y, -(0.5f - 0.125f) / 0.8f, 1e-3f);
    feed({padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    EXPECT_FLOAT_EQ(read("<Gamepad>/rightTrigger"), 1.0f);
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeTouchSlot) {
    // The size turns fractions into pixels: (0.5, 0.25) in a window of 200 by 100 becomes (100,
    // 25).
    sdl.setWindowSize(200, 100);
    // Slots are given out in order of arrival, whatever the finger ids are. The third finger is
    // one that SDL makes up from the mouse; it takes no slot, so touch2 stays at 0.
    feed({finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 88, 0.1f, 0.1f),
          finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)});
    EXPECT_FLOAT_EQ(read("<Touchscreen>/touch0/press"), 1.0f);
    EXPECT_EQ(input.control("<Touchscreen>/touch0/position"), InputValue(100.0f, 25.0f));
    EXPECT_FLOAT_EQ(read("<Touchscreen>/touch1/press"), 1.0f);
    EXPECT_FLOAT_EQ(read("<Touchscreen>/touch2/press"), 0.0f);

    // Lifting the first finger frees slot 0, but the second keeps slot 1; fingers do not move up
    // while they are down.
    feed({finger(SDL_FINGERUP, 77, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 88, 0.2f, 0.1f)});
    EXPECT_FLOAT_EQ(read("<Touchscreen>/touch0/press"), 0.0f);
    EXPECT_EQ(input.control("<Touchscreen>/touch1/position"), InputValue(40.0f, 10.0f));
    // A new finger goes into the freed slot 0, not into slot 2.
    feed({finger(SDL_FINGERDOWN, 99, 0.0f, 1.0f)});
    EXPECT_EQ(input.control("<Touchscreen>/touch0/position"), InputValue(0.0f, 100.0f));
    // The star stands for any slot, so a single held finger is enough to read 1.
    EXPECT_FLOAT_EQ(read("<Touchscreen>/touch*/press"), 1.0f);
}

TEST(SdlInputHotPlugTest, AControllerPluggedInMidGameDrivesTheGamepadUntilUnplugged) {
    // Skips the test on machines where SDL cannot start its controller support.
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    {
        // The inner block ends the life of sdl before SDL_Quit() shuts down the library it uses.
        InputSystem input;
        SdlInput sdl(input);
        auto pump = [&] {
            SDL_PumpEvents();
            SDL_Event event;
            while (SDL_PollEvent(&event))
                sdl.handle(event);
            input.update();
        };
        pump();
        // The counts below start from zero, so no real controller may be attached while this runs.
        ASSERT_EQ(sdl.gamepadCount(), 0u);

        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                     SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pump();
        ASSERT_EQ(sdl.gamepadCount(), 1u);

        // SDL finds a joystick by instance id only once it has been opened, so a result here also
        // shows that SdlInput opened the new device.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
        // The virtual button takes effect at SDL's next joystick update, which the following pump
        // triggers.
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        pump();
        EXPECT_FLOAT_EQ(input.control("<Gamepad>/buttonSouth").x, 1.0f);

        // Detached with the button still down, so the last check shows that unplugging releases
        // it.
        SDL_JoystickDetachVirtual(device);
        pump();
        EXPECT_EQ(sdl.gamepadCount(), 0u);
        EXPECT_FLOAT_EQ(input.control("<Gamepad>/buttonSouth").x, 0.0f);
    }
    SDL_Quit();
}

} // namespace
} // namespace tw
