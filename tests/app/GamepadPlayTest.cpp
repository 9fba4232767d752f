// A game controller through SDL's own device path: a virtual controller is attached while level 1
// runs, rolls and jumps the ball, is pulled out and plugged in again.
#include "app/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tw {
namespace {

// Runs the Application inside the test process and pumps SDL's events by hand. VirtualPad changes
// a button's state within SDL; frames() then polls the resulting events, hands them to SdlInput,
// which feeds the app's InputSystem, and advances the game. A press or a hot-plug therefore shows
// no effect until frames() has run. The tests read the result from the ball's position and speed.
// The mapping test at the end needs no game and checks the controller mapping file on its own.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("tw-pad-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

/// A virtual controller with every standard button and axis, plugged in through SDL.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Shifting 1 by the count and subtracting 1 sets one bit per control: with 6 axes, (1 <<
        // 6) - 1 = 63, six ones.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "Test pad";
        // Returns a device index, or a negative number on failure. Setting buttons needs an open
        // handle, so plugged() is true only if both attaching and opening worked.
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { unplug(); }
    bool plugged() const { return joystick_ != nullptr; }
    void press(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // Device indices shift as devices come and go, so the pad is found again by its instance id,
    // which must be read before the handle is closed. A second call returns at once, which lets
    // the destructor follow an explicit unplug().
    void unplug() {
        if (!joystick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class GamepadPlay : public ::testing::Test {
protected:
    void SetUp() override {
        CommandLine options = CommandLine::parse(
            {"--headless", "--scene", "ilevel1", "--save-db", (tmp.path / "s.db").string()});
        app = std::make_unique<Application>(options);
        app->start();
        sdl = std::make_unique<SdlInput>(*app->runtime().service<InputSystem>());
        frames(90); // the ball settles on the ground
    }
    // SdlInput was given a reference to the app's InputSystem, so it has to go first.
    void TearDown() override {
        sdl.reset();
        app.reset();
    }
    // Empties the event queue before each step, so input is seen by the frame that follows it. The
    // step is a fixed 1/60 s whatever the real time: frames(60) is one second of play.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                sdl->handle(e);
            app->runtime().runFrame(1.0 / 60.0);
        }
    }
    SceneObject& ball() { return *app->runtime().scene().findWithTag("p"); }
    glm::vec2 where() { return ball().transform().position2D(); }
    glm::vec2 speed() { return ball().getComponent<Rigidbody2D>()->velocity(); }

    /// Rolls right with the d-pad and jumps with the south button; checks that both move the ball.
    void rollAndJump(VirtualPad& pad) {
        const glm::vec2 before = where();
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        frames(60);
        EXPECT_GT(where().x, before.x + 1.0f) << "the d-pad rolls the ball";
        frames(10);
        // The height is taken right before the jump because the ball may have rolled up or down a
        // slope. Fourteen frames later it must be at least half a unit higher.
        const float ground = where().y;
        pad.press(SDL_CONTROLLER_BUTTON_A, true);
        frames(2);
        pad.press(SDL_CONTROLLER_BUTTON_A, false);
        frames(12);
        EXPECT_GT(where().y, ground + 0.5f) << "the south button jumps";
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        // Gives the ball a second to come down before the caller goes on.
        frames(60);
    }

    TempDir tmp;
    std::unique_ptr<Application> app;
    std::unique_ptr<SdlInput> sdl;
};

TEST_F(GamepadPlay, AttachedMidLevelItRollsAndJumpsTheBallAndCanBeReplugged) {
    ASSERT_EQ(sdl->openGamepadCount(), 0u);
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.plugged()) << SDL_GetError();
        frames(1);
        EXPECT_EQ(sdl->openGamepadCount(), 1u) << "opened on hot-plug";
        rollAndJump(pad);
        // Pulled out while the d-pad is held: the ball is no longer driven.
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
        // Five frames let the held button reach the game, so the zero expected below shows that
        // removal releases it and does not leave the ball driven.
        frames(5);
        pad.unplug();
        frames(1);
        EXPECT_EQ(sdl->openGamepadCount(), 0u) << "closed on removal";
        EXPECT_EQ(app->runtime().service<InputSystem>()->control("<Gamepad>/dpad/left").x, 0.0f);
    }
    frames(120);
    EXPECT_LT(std::abs(speed().x), 0.5f) << "no drive after the controller left";
    VirtualPad again;
    ASSERT_TRUE(again.plugged()) << SDL_GetError();
    frames(1);
    EXPECT_EQ(sdl->openGamepadCount(), 1u);
    rollAndJump(again);
}

TEST(GamepadMappings, AMalformedUserFileIsSkippedLineByLineWithOneLogLine) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    TempDir tmp;
    const auto file = tmp.path / "gamecontrollerdb.txt";
    std::ofstream(file) << "# a comment\n"
                           "\n"
                           "03000000aaaa0000bbbb000000000000,Good pad,a:b0,b:b1,platform:Linux,\n"
                           "this is not a mapping\n"
                           "03000000cccc0000dddd000000000000,Other platform pad,a:b0,platform:Windows,\n"
                           "03000000eeee0000ffff000000000000\n";
    EXPECT_EQ(SdlInput::addMappingsFromFile(file),
              file.string() + ": skipped 2 malformed lines (the first is line 4)");
    SDL_JoystickGUID guid = SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000000000");
    char* mapping = SDL_GameControllerMappingForGUID(guid);
    ASSERT_NE(mapping, nullptr) << "the good line is taken";
    // SDL allocates the returned string and the caller has to release it with SDL_free.
    SDL_free(mapping);
    EXPECT_EQ(SdlInput::addMappingsFromFile(tmp.path / "missing.txt"), "") << "no file is no error";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
} // namespace tw
