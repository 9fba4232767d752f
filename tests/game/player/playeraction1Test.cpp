/*
 * Exercises playeraction1 against a live InputSystem, first as data and then as behaviour. The
 * data tests compare the loaded asset with tables of names, types, bindings and schemes. The
 * behaviour tests enable the actions, write control values, run an update, and then read an
 * action's value or count the callbacks it raised. The last tests build wrappers of their own and
 * use the input system's asset count to see what construction, failure and disposal leave
 * registered.
 */
#include "game/player/playeraction1.hpp"
#include "engine/content/AssetService.hpp"

#include "engine/input/InputError.hpp"
#include "engine/input/InputSystem.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

using Strings = std::vector<std::string>;

// Gives each test a fresh input system and wrapper. The actions start disabled, so a test that
// expects input to have an effect must enable them first.
class Playeraction1Test : public ::testing::Test {
protected:
    // Writes the changes in the given order, then runs a single update. Called without arguments,
    // it is a frame in which no control moves. The same control may appear twice in one call: a
    // release followed by a press still counts as a new press, which later tests use.
    void frame(std::initializer_list<std::pair<const char*, InputValue>> changes = {}) {
        for (const auto& [path, value] : changes)
            input.setControl(path, value);
        input.update();
    }

    // The declaration order matters. Members are built from top to bottom, and actions is
    // constructed from input and assets, so it has to come last. Destruction runs the other way,
    // so the wrapper goes while its input system still exists.
    InputSystem input;
    AssetService assets = AssetService::locate();
    playeraction1 actions{input, assets};
};

// Compares names and order as well as counts, so moving an action within its map fails here even
// if nothing else changes.
TEST_F(Playeraction1Test, AssetHoldsTheThreeMapsWithTheirActionsAndBindings) {
    const InputActionAsset& asset = actions.asset();
    EXPECT_EQ(asset.name(), "Tumblewick");
    // Each row holds a map name, its action names in asset order, and the number of bindings over
    // the whole map. Composite headers and their parts count separately: Player has 3 + 3 for the
    // two axes and 1 + 1 for jump, which makes 8.
    const std::tuple<const char*, Strings, std::size_t> maps[] = {
        {"Player", {"Move", "jump"}, 8},
        {"UI",
         {"Navigate", "Submit", "Cancel", "Point", "Click", "ScrollWheel", "MiddleClick", "RightClick",
          "TrackedDevicePosition", "TrackedDeviceOrientation"},
         38},
        {"New action map", {"New action"}, 1},
    };
    // Stops the test here if the count is wrong, because the loop below indexes three maps without
    // checking.
    ASSERT_EQ(asset.actionMaps().size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
        const auto& [name, actionNames, bindingCount] = maps[m];
        const InputActionMap& map = *asset.actionMaps()[m];
        EXPECT_EQ(map.name(), name);
        Strings names;
        for (const InputAction* action : map.actions())
            names.push_back(action->name());
        EXPECT_EQ(names, actionNames);
        EXPECT_EQ(map.bindings().size(), bindingCount) << name;
    }

    // Every id is there and used once; no processors or interactions anywhere.
    std::set<std::string> ids;
    // Counts every id visited, while the set keeps one copy of each. The two numbers agree only if
    // no id repeats. With the tables above that is 3 maps, 13 actions and 47 bindings, so 63.
    std::size_t idCount = 0;
    for (const InputActionMap* map : asset.actionMaps()) {
        ids.insert(map->id());
        ++idCount;
        for (const InputAction* action : map->actions()) {
            ids.insert(action->id());
            ++idCount;
            // The joined text is empty only when both parts are, so one comparison covers the two
            // fields.
            EXPECT_EQ(action->processors() + action->interactions(), "");
        }
        for (const InputBinding& binding : map->bindings()) {
            ids.insert(binding.id);
            ++idCount;
            EXPECT_EQ(binding.processors + binding.interactions, "");
        }
    }
    EXPECT_EQ(ids.size(), idCount);
    // A single empty id would still be unique and pass the comparison above, so it needs a check
    // of its own.
    EXPECT_FALSE(ids.contains(""));
}

TEST_F(Playeraction1Test, ActionsHaveTheirTypesAndControlTypes) {
    // The final flag is the initial state check: whether an action reacts to a control that was
    // already held when it was enabled. Move has it and jump does not, and the test for disabled
    // maps depends on that difference.
    const std::tuple<const char*, InputActionType, const char*, bool> cases[] = {
        {"Player/Move", InputActionType::Value, "Axis", true},
        {"Player/jump", InputActionType::PassThrough, "Button", false},
        {"UI/Navigate", InputActionType::PassThrough, "Vector2", false},
        {"UI/Submit", InputActionType::Button, "Button", false},
        {"UI/Cancel", InputActionType::Button, "Button", false},
        {"UI/Point", InputActionType::PassThrough, "Vector2", true},
        {"UI/Click", InputActionType::PassThrough, "Button", true},
        {"UI/ScrollWheel", InputActionType::PassThrough, "Vector2", false},
        {"UI/MiddleClick", InputActionType::PassThrough, "Button", false},
        {"UI/RightClick", InputActionType::PassThrough, "Button", false},
        {"UI/TrackedDevicePosition", InputActionType::PassThrough, "Vector3", false},
        {"UI/TrackedDeviceOrientation", InputActionType::PassThrough, "Quaternion", false},
        {"New action map/New action", InputActionType::Button, "Button", false},
    };
    for (const auto& [path, type, controlType, initialStateCheck] : cases) {
        // Passing true makes an unknown path throw instead of returning null, so a renamed action
        // ends the test with an error rather than a null dereference.
        const InputAction& action = *actions.FindAction(path, true);
        EXPECT_EQ(action.type(), type) << path;
        EXPECT_EQ(action.expectedControlType(), controlType) << path;
        EXPECT_EQ(action.initialStateCheck(), initialStateCheck) << path;
    }
}

// The order of the rows is part of the expectation. A composite header comes directly before its
// parts, and the index that FindBinding returns depends on the same order.
TEST_F(Playeraction1Test, PlayerBindingsAreTheTwoAxesAndTheTwoJumpButtons) {
    struct Row {
        const char* action;
        const char* name;
        const char* path;
        const char* groups;
        // True for the header row of an axis, whose path names the kind of composite instead of a
        // control. The rows after it have part set and carry the real control paths.
        bool composite;
        bool part;
    };
    const Row rows[] = {
        {"Move", "1D Axis", "1DAxis", "", true, false},
        {"Move", "negative", "<Gamepad>/dpad/left", "", false, true},
        {"Move", "positive", "<Gamepad>/dpad/right", "", false, true},
        {"Move", "1D Axis", "1DAxis", "", true, false},
        {"Move", "negative", "<Keyboard>/leftArrow", "", false, true},
        {"Move", "positive", "<Keyboard>/rightArrow", "", false, true},
        {"jump", "", "<Gamepad>/buttonSouth", "Gamepad", false, false},
        {"jump", "", "<Keyboard>/space", "Keyboard&Mouse", false, false},
    };
    const auto bindings = actions.Player().Get().bindings();
    // Has to hold before the loop, which uses the same index for both lists and would otherwise
    // run past the end of rows.
    ASSERT_EQ(bindings.size(), std::size(rows));
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const InputBinding& b = bindings[i];
        const Row& r = rows[i];
        EXPECT_EQ(std::tuple(b.action, b.name, b.path, b.groups, b.isComposite, b.isPartOfComposite),
                  std::tuple(r.action, r.name, r.path, r.groups, r.composite, r.part))
            << "binding " << i + 1;
    }

    std::vector<std::size_t> perAction;
    for (const InputAction* action : actions.UI().Get().actions())
        perAction.push_back(action->bindings().size());
    // Bindings per UI action, in the order of the names in the first test. They add up to the 38
    // expected there: 24 + 1 + 1 + 3 + 4 and five times 1.
    EXPECT_EQ(perAction, (std::vector<std::size_t>{24, 1, 1, 3, 4, 1, 1, 1, 1, 1}));
}

// The accessors are stored as member pointers so that one loop can call all five, and can then
// repeat the calls to show that the result is remembered.
TEST_F(Playeraction1Test, ControlSchemesAreLookedUpOnceEach) {
    using Accessor = const InputControlScheme& (playeraction1::*)();
    const std::tuple<Accessor, const char*, Strings> cases[] = {
        {&playeraction1::KeyboardMouseScheme, "Keyboard&Mouse", {"<Keyboard>", "<Mouse>"}},
        {&playeraction1::GamepadScheme, "Gamepad", {"<Gamepad>"}},
        {&playeraction1::TouchScheme, "Touch", {"<Touchscreen>"}},
        {&playeraction1::JoystickScheme, "Joystick", {"<Joystick>"}},
        {&playeraction1::XRScheme, "XR", {"<XRController>"}},
    };
    // Construction alone looks up no scheme. The first call of an accessor does it.
    EXPECT_EQ(actions.asset().controlSchemeLookups(), 0u);
    // Two rounds over five accessors make ten calls, but the counter must stop at 5, so the second
    // round has to be answered without a new lookup.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [accessor, name, devices] : cases) {
            const InputControlScheme& scheme = (actions.*accessor)();
            EXPECT_EQ(scheme.name, name);
            EXPECT_EQ(scheme.bindingGroup, name);
            Strings paths;
            for (const auto& device : scheme.devices) {
                paths.push_back(device.devicePath);
                // Fails if either flag is set, so every listed device is required and none is an
                // alternative to another.
                EXPECT_FALSE(device.isOptional || device.isOR);
            }
            EXPECT_EQ(paths, devices) << name;
        }
    }
    EXPECT_EQ(actions.asset().controlSchemeLookups(), 5u);
}

// Each axis is tried alone and with both sides held, where -1 and 1 cancel to 0 and neither side
// wins.
TEST_F(Playeraction1Test, MoveReadsMinusOneToOneAndZeroWithBothSidesHeld) {
    actions.Enable();
    const std::pair<std::vector<const char*>, float> cases[] = {
        {{}, 0.0f},
        {{"<Keyboard>/leftArrow"}, -1.0f},
        {{"<Keyboard>/rightArrow"}, 1.0f},
        {{"<Keyboard>/leftArrow", "<Keyboard>/rightArrow"}, 0.0f},
        {{"<Gamepad>/dpad/left"}, -1.0f},
        {{"<Gamepad>/dpad/right"}, 1.0f},
        {{"<Gamepad>/dpad/left", "<Gamepad>/dpad/right"}, 0.0f},
    };
    for (const auto& [held, expected] : cases) {
        // Uses setControl directly because the number of held controls varies, while frame takes a
        // braced list written at the call.
        for (const char* path : held)
            input.setControl(path, 1.0f);
        input.update();
        EXPECT_FLOAT_EQ(actions.Player().Move().readValue(), expected) << held.size() << " held";
        // Releases what this case held and lets an update see it. Without this, the left arrow of
        // one case would still be down in the next and would pull the right arrow's 1 back to 0.
        for (const char* path : held)
            input.setControl(path, 0.0f);
        input.update();
    }
}

TEST_F(Playeraction1Test, OnlyTheBoundControlsDriveMoveAndJump) {
    actions.Enable();
    int jumps = 0;
    int moves = 0;
    actions.Player().jump().performed.add([&](const CallbackContext&) { ++jumps; });
    actions.Player().Move().performed.add([&](const CallbackContext&) { ++moves; });

    // Each row gives the control, the value written, the expected Move value and the expected
    // number of jumps. The first six controls are bound in the Player map. The rest are not,
    // though some of them, such as enter and buttonEast, drive UI actions that are enabled at the
    // same time.
    const std::tuple<const char*, InputValue, float, int> cases[] = {
        {"<Keyboard>/leftArrow", 1.0f, -1.0f, 0}, {"<Keyboard>/rightArrow", 1.0f, 1.0f, 0},
        {"<Gamepad>/dpad/left", 1.0f, -1.0f, 0},  {"<Gamepad>/dpad/right", 1.0f, 1.0f, 0},
        {"<Keyboard>/space", 1.0f, 0.0f, 1},      {"<Gamepad>/buttonSouth", 1.0f, 0.0f, 1},
        {"<Keyboard>/a", 1.0f, 0.0f, 0},          {"<Keyboard>/d", 1.0f, 0.0f, 0},
        {"<Keyboard>/enter", 1.0f, 0.0f, 0},      {"<Keyboard>/upArrow", 1.0f, 0.0f, 0},
        {"<Gamepad>/buttonEast", 1.0f, 0.0f, 0},  {"<Gamepad>/leftStick", InputValue(-1.0f, 0.0f), 0.0f, 0},
        {"<Mouse>/leftButton", 1.0f, 0.0f, 0},    {"<Touchscreen>/touch0/press", 1.0f, 0.0f, 0},
    };
    for (const auto& [control, value, move, expectedJumps] : cases) {
        // Both counters restart for each control, so the expected numbers refer to one press.
        jumps = moves = 0;
        frame({{control, value}});
        EXPECT_FLOAT_EQ(actions.Player().Move().readValue(), move) << control;
        // Move performs once when the axis leaves 0 and not at all for an unbound control. Its
        // return to 0 on release is a cancel, which this counter does not see.
        EXPECT_EQ(moves, move != 0.0f ? 1 : 0) << control;
        EXPECT_EQ(jumps, expectedJumps) << control;
        frame({{control, 0.0f}});
    }
}

// Separates a press from a held state: 30 further updates with the key down add nothing, and
// neither does the release. A press on the other bound device then counts as the second jump.
TEST_F(Playeraction1Test, AJumpPressPerformsOnceHoweverLongItIsHeld) {
    actions.Enable();
    int jumps = 0;
    actions.Player().jump().performed.add([&](const CallbackContext&) { ++jumps; });
    frame({{"<Keyboard>/space", 1.0f}});
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(jumps, 1);
    frame({{"<Keyboard>/space", 0.0f}});
    EXPECT_EQ(jumps, 1);
    frame({{"<Gamepad>/buttonSouth", 1.0f}});
    frame({{"<Gamepad>/buttonSouth", 0.0f}});
    EXPECT_EQ(jumps, 2);
}

TEST_F(Playeraction1Test, DisabledMapsReadZeroAndCancelWhatWasHeld) {
    // The key goes down before anything is enabled and is not released for the rest of the test.
    // Every later value of Move comes from this one press.
    frame({{"<Keyboard>/rightArrow", 1.0f}});
    EXPECT_FLOAT_EQ(actions.Player().Move().readValue(), 0.0f); // disabled until enabled
    actions.Enable();
    // No control changes here. The update is what lets the newly enabled Move pick up the key that
    // is already down.
    frame();
    EXPECT_FLOAT_EQ(actions.Player().Move().readValue(), 1.0f); // already held: Move checks the initial state

    int canceled = 0;
    int jumps = 0;
    actions.Player().Move().canceled.add([&](const CallbackContext&) { ++canceled; });
    actions.Player().jump().performed.add([&](const CallbackContext&) { ++jumps; });
    // Disabling one map leaves the other enabled. The cancel is raised by the Disable call itself,
    // as no update runs before the count is checked.
    actions.Player().Disable();
    EXPECT_FALSE(actions.Player().enabled());
    EXPECT_TRUE(actions.UI().enabled());
    EXPECT_EQ(canceled, 1);
    EXPECT_FLOAT_EQ(actions.Player().Move().readValue(), 0.0f);
    // Pressed while the Player map is off, and left down on purpose for the last check of the
    // test.
    frame({{"<Keyboard>/space", 1.0f}});
    EXPECT_EQ(jumps, 0);

    actions.Disable();
    EXPECT_FALSE(actions.asset().enabled());
    // One map can be enabled on its own after the whole asset was disabled. Move then reads 1 from
    // the arrow still held, while jump ignores the held space because it has no initial state
    // check.
    actions.Player().Enable();
    frame();
    EXPECT_FLOAT_EQ(actions.Player().Move().readValue(), 1.0f);
    EXPECT_EQ(jumps, 0); // space was down before the map came back
}

// The mask filters bindings by group and the device list filters them by device. Both start unset,
// which means no limit.
TEST_F(Playeraction1Test, BindingMaskAndDevicesLimitTheLiveBindings) {
    actions.Enable();
    int jumps = 0;
    actions.Player().jump().performed.add([&](const CallbackContext&) { ++jumps; });
    EXPECT_FALSE(actions.bindingMask().has_value());
    EXPECT_FALSE(actions.devices().has_value());

    actions.bindingMask(InputBindingMask::byGroup("Gamepad"));
    // The space press is filtered out by the mask, so only buttonSouth counts and jumps becomes 1.
    frame({{"<Keyboard>/space", 1.0f}, {"<Keyboard>/space", 0.0f}, {"<Gamepad>/buttonSouth", 1.0f}});
    EXPECT_EQ(jumps, 1);

    // The mask has to be cleared first. If it stayed, the keyboard binding would be blocked by its
    // group and the gamepad by the device list, and nothing could jump.
    actions.bindingMask(std::nullopt);
    actions.devices(std::vector<std::string>{"<Keyboard>"});
    // The gamepad button is released and pressed again but is not in the device list. Only space
    // adds a jump, which takes the count from 1 to 2.
    frame({{"<Gamepad>/buttonSouth", 0.0f}, {"<Gamepad>/buttonSouth", 1.0f}, {"<Keyboard>/space", 1.0f}});
    EXPECT_EQ(jumps, 2);
}

// Logs each call as the action name plus its phase, so a test can compare the exact sequence of
// events.
class RecordingPlayer : public playeraction1::IPlayerActions {
public:
    void OnMove(const CallbackContext& context) override { calls.push_back("Move " + phase(context)); }
    void OnJump(const CallbackContext& context) override { calls.push_back("jump " + phase(context)); }
    // Whatever is neither started nor performed is reported as canceled, so the order of the two
    // tests decides the text.
    static std::string phase(const CallbackContext& context) {
        return context.started() ? "started" : context.performed() ? "performed" : "canceled";
    }
    Strings calls;
};

// Handlers are checked in two ways: by counting what is attached to each event, and by what the
// recorders receive when keys move.
TEST_F(Playeraction1Test, SetCallbacksNeverAttachesTwiceAndDetachesExactlyItsOwnHandlers) {
    actions.Enable();
    auto player = actions.Player();
    // Returns six counts: started, performed and canceled for Move, then the same three for jump.
    auto handlerCounts = [&] {
        std::vector<std::size_t> counts;
        for (InputAction* action : {&player.Move(), &player.jump()})
            for (const ActionEvent* event : {&action->started, &action->performed, &action->canceled})
                counts.push_back(event->size());
        return counts;
    };
    int gameJumps = 0;
    // A handler added without SetCallbacks. It must survive every change of callbacks below, which
    // shows that detaching does not simply clear the event.
    player.jump().performed.add([&](const CallbackContext&) { ++gameJumps; });

    RecordingPlayer first;
    RecordingPlayer second;
    player.SetCallbacks(&first);
    player.SetCallbacks(&first);
    // Setting the same object twice still leaves one handler per event. The 2 is jump's performed
    // event, which holds the game's own handler as well.
    EXPECT_EQ(handlerCounts(), (std::vector<std::size_t>{1, 1, 1, 1, 2, 1}));
    frame({{"<Keyboard>/rightArrow", 1.0f}, {"<Keyboard>/space", 1.0f}});
    frame({{"<Keyboard>/rightArrow", 0.0f}, {"<Keyboard>/space", 0.0f}});
    // Move reports started and performed on the press and canceled on the release. The
    // pass-through jump reports performed once and adds no entry for its release.
    EXPECT_EQ(first.calls, (Strings{"Move started", "Move performed", "jump performed", "Move canceled"}));

    // Replacing the object detaches the first, so its log stays at four entries while the second
    // receives the next press.
    player.SetCallbacks(&second);
    frame({{"<Keyboard>/space", 1.0f}});
    EXPECT_EQ(first.calls.size(), 4u);
    EXPECT_EQ(second.calls, Strings{"jump performed"});

    player.SetCallbacks(nullptr);
    EXPECT_EQ(handlerCounts(), (std::vector<std::size_t>{0, 0, 0, 0, 1, 0}));
    // A release and a press within one update. The game's handler counts it as the third jump, but
    // the detached recorder hears nothing.
    frame({{"<Keyboard>/space", 0.0f}, {"<Keyboard>/space", 1.0f}});
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(gameJumps, 3);
}

// Keeps the operation name without the phase, because the test asks which operation an action
// reaches and not how often.
class RecordingUI : public playeraction1::IUIActions {
public:
    void OnNavigate(const CallbackContext&) override { calls.push_back("Navigate"); }
    void OnSubmit(const CallbackContext&) override { calls.push_back("Submit"); }
    void OnCancel(const CallbackContext&) override { calls.push_back("Cancel"); }
    void OnPoint(const CallbackContext&) override { calls.push_back("Point"); }
    void OnClick(const CallbackContext&) override { calls.push_back("Click"); }
    void OnScrollWheel(const CallbackContext&) override { calls.push_back("ScrollWheel"); }
    void OnMiddleClick(const CallbackContext&) override { calls.push_back("MiddleClick"); }
    void OnRightClick(const CallbackContext&) override { calls.push_back("RightClick"); }
    void OnTrackedDevicePosition(const CallbackContext&) override {
        calls.push_back("TrackedDevicePosition");
    }
    void OnTrackedDeviceOrientation(const CallbackContext&) override {
        calls.push_back("TrackedDeviceOrientation");
    }
    Strings calls;
};

class RecordingNewAction : public playeraction1::INewactionmapActions {
public:
    void OnNewaction(const CallbackContext&) override { ++calls; }
    int calls = 0;
};

// Guards against crossed wiring between actions and interface operations: each control may reach
// one operation, any number of times, and no other.
TEST_F(Playeraction1Test, EachUIActionCallsItsOwnOperation) {
    actions.Enable();
    RecordingUI ui;
    actions.UI().SetCallbacks(&ui);
    const std::pair<const char*, const char*> cases[] = {
        {"<Keyboard>/upArrow", "Navigate"},
        {"<Keyboard>/enter", "Submit"},
        {"<Gamepad>/buttonEast", "Cancel"},
        {"<Mouse>/position", "Point"},
        {"<Mouse>/leftButton", "Click"},
        {"<Mouse>/scroll", "ScrollWheel"},
        {"<Mouse>/middleButton", "MiddleClick"},
        {"<Mouse>/rightButton", "RightClick"},
        {"<XRController>/devicePosition", "TrackedDevicePosition"},
        {"<XRController>/deviceRotation", "TrackedDeviceOrientation"},
    };
    for (const auto& [control, operation] : cases) {
        // Drops the calls caused by the previous control's release, which would otherwise be
        // judged against the wrong name.
        ui.calls.clear();
        frame({{control, 1.0f}});
        // Without this, a control that triggers nothing would pass, since the loop below would
        // have no calls to compare.
        ASSERT_FALSE(ui.calls.empty()) << control;
        for (const std::string& call : ui.calls)
            EXPECT_EQ(call, operation) << control;
        frame({{control, 0.0f}});
    }
    // Attached through one UI() call and detached through another, so the registration must not
    // depend on keeping the first result.
    actions.UI().SetCallbacks(nullptr);
    for (const InputAction* action : actions.UI().Get().actions())
        EXPECT_TRUE(action->started.empty() && action->performed.empty() && action->canceled.empty())
            << action->name();

    // "New action" has one binding with an empty path: nothing ever triggers it.
    RecordingNewAction newAction;
    actions.Newactionmap().SetCallbacks(&newAction);
    // Shows that the handler really is attached, so the zero calls below come from the binding and
    // not from a missing registration.
    EXPECT_EQ(actions.Newactionmap().Newaction().performed.size(), 1u);
    frame({{"<Keyboard>/n", 1.0f}});
    EXPECT_EQ(newAction.calls, 0);
}

TEST_F(Playeraction1Test, FindsEnumeratesAndContainsItsActions) {
    // Iteration follows the order of the maps in the asset: 2 Player actions, 10 UI actions and 1
    // more, 13 in all.
    std::vector<const InputAction*> all(actions.begin(), actions.end());
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.front(), &actions.Player().Move());
    EXPECT_EQ(all.back(), &actions.Newactionmap().Newaction());
    EXPECT_TRUE(actions.Contains(actions.UI().Click()));
    // A second wrapper over the same content has actions with the same names. Contains must still
    // refuse them, because it goes by the action object and not by its name.
    InputSystem otherInput;
    playeraction1 other(otherInput, assets);
    EXPECT_FALSE(actions.Contains(other.Player().jump()));

    // An action can be found by its bare name or by its id. Names are case-sensitive, and an
    // unknown one gives null unless the second argument asks for an exception.
    EXPECT_EQ(actions.FindAction("jump"), &actions.Player().jump());
    EXPECT_EQ(actions.FindAction(actions.UI().Submit().id()), &actions.UI().Submit());
    EXPECT_EQ(actions.FindAction("Jump"), nullptr);
    EXPECT_THROW(actions.FindAction("Jump", true), InputError);

    // The d-pad parts of Move carry no group, so the first match for this group is jump. The index
    // counts within the action: 0 here, although the binding is the seventh of its map.
    const BindingMatch gamepad = actions.FindBinding(InputBindingMask::byGroup("Gamepad"));
    EXPECT_EQ(gamepad.action, &actions.Player().jump());
    EXPECT_EQ(gamepad.index, 0);
    const BindingMatch right = actions.FindBinding(InputBindingMask::byPath("<Keyboard>/rightArrow"));
    EXPECT_EQ(right.action, &actions.Player().Move());
    // Move's sixth binding, after the first axis with its two parts, the second header and the
    // left arrow.
    EXPECT_EQ(right.index, 5);
    EXPECT_EQ(&actions.Player().Get(), actions.asset().findActionMap("Player"));
    const InputActionMap& ui = actions.UI();
    EXPECT_EQ(ui.name(), "UI");
}

TEST(Playeraction1ContentTest, AMissingMapOrActionIsAnErrorAndLeavesNothingBehind) {
    const std::string original = playeraction1::assetText(AssetService::locate());
    // Replaces every occurrence and continues after the inserted text, so it ends even if the new
    // text contains the old. The quotes in the search text matter: "New action" in quotes does not
    // match inside "New action map".
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = original;
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {replaced("\"jump\"", "\"Jump\""), R"(no action "jump" in action map "Player")"},
        {replaced("\"name\": \"UI\"", "\"name\": \"Menu\""),
         R"(no action map "UI" in input asset "Tumblewick")"},
        {replaced("\"TrackedDeviceOrientation\"", "\"TrackedDeviceRotation\""),
         R"(no action "TrackedDeviceOrientation" in action map "UI")"},
        {replaced("\"New action map\"", "\"Extra\""),
         R"(no action map "New action map" in input asset "Tumblewick")"},
        {replaced("\"New action\"", "\"Other\""), R"(no action "New action" in action map "New action map")"},
    };
    InputSystem input;
    for (const auto& [text, message] : cases) {
        // Makes sure the replacement found something. With unchanged text the constructor would
        // succeed and the failure would point at the wrong cause.
        ASSERT_NE(text, original) << message;
        try {
            playeraction1 wrapper(input, text, "altered.json");
            ADD_FAILURE() << "constructed despite: " << message;
        } catch (const InputError& error) {
            EXPECT_EQ(error.what(), message);
        }
        // A constructor that throws gets no destructor call for its object, so the wrapper has to
        // withdraw its asset before the exception leaves.
        EXPECT_EQ(input.assetCount(), 0u);
    }
}

// Covers both ways to give the asset up. An explicit Dispose removes one asset and a repeated call
// removes nothing more, so second stays registered until its destructor runs at the end of the
// block.
TEST(Playeraction1ContentTest, DisposeHandsTheAssetBack) {
    InputSystem input;
    const AssetService assets = AssetService::locate();
    {
        playeraction1 first(input, assets);
        playeraction1 second(input, assets);
        EXPECT_EQ(input.assetCount(), 2u);
        first.Dispose();
        first.Dispose();
        EXPECT_EQ(input.assetCount(), 1u);
    }
    EXPECT_EQ(input.assetCount(), 0u);
}

} // namespace
} // namespace tw
