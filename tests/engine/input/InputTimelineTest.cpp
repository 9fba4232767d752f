/*
 * Follows input events from JSON text to the controls they change and back again. InputTimeline
 * parses and validates the events, ScriptedInput feeds those of a given frame into an InputSystem,
 * and InputRecorder listens to a system and produces a timeline that can be saved. For playback,
 * applyFrame() has to come before the update() of the same frame, because that update is what
 * makes the queued values visible.
 */
#include "InputTestSupport.hpp"

#include "engine/input/InputRecorder.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/input/ScriptedInput.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace tw {
namespace {

// Nothing is read from disk here: the file name is only the label that error messages begin with.
std::string parseError(std::string_view text) {
    return test::errorOf([&] { InputTimeline::parse(text, "replay.json"); });
}

TEST(InputTimelineTest, ErrorsNameTheFileAndTheJsonPath) {
    // Each row pairs a document with its full error message. A member of the wrong type is
    // reported at its own path, such as /events/1/frame with indices counted from 0, while a
    // missing member is reported at the object that lacks it. Control names are checked during
    // parsing too, so a misspelt key fails here and not during playback.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"events": [{"frame": 0, "control": "<Keyboard>/a", "value": 1}, {"frame": "3", "control": "<Keyboard>/a", "value": 1}]})",
         "replay.json: /events/1/frame: expected an integer"},
        {R"({"events": [{"frame": -2, "control": "<Keyboard>/a", "value": 1}]})",
         "replay.json: /events/0/frame: expected a non-negative integer"},
        {R"({"events": [{"frame": 1.5, "control": "<Keyboard>/a", "value": 1}]})",
         "replay.json: /events/0/frame: expected an integer"},
        {R"({"events": [{"control": "<Keyboard>/a", "value": 1}]})",
         R"(replay.json: /events/0: missing "frame")"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/a"}]})",
         R"(replay.json: /events/0: missing "value")"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/a", "value": "down"}]})",
         "replay.json: /events/0/value: expected a number"},
        {R"({"events": [{"frame": 1, "control": "<Mouse>/position", "value": [1, "2"]}]})",
         "replay.json: /events/0/value/1: expected a number"},
        {R"({"events": [{"frame": 1, "control": "<Keyboard>/rightArow", "value": 1}]})",
         R"(replay.json: /events/0/control: unknown key in "<Keyboard>/rightArow")"},
        {R"({"events": [{"frame": 1, "control": "<Joystick>/stik", "value": 1}]})",
         R"(replay.json: /events/0/control: unknown joystick control in "<Joystick>/stik")"},
        {R"({"events": [{"frame": 1, "control": "<Joystick>/stick/sideways", "value": 1}]})",
         R"(replay.json: /events/0/control: unknown joystick control in "<Joystick>/stick/sideways")"},
        {R"({"events": [{"frame": 1, "control": "<Mouse>/position", "value": [1e39, 2]}]})",
         "replay.json: /events/0/value/0: expected a finite number within +/-1e+06"},
        {R"({"events": [{"frame": 1, "control": "Keyboard/space", "value": 1}]})",
         R"(replay.json: /events/0/control: expected a control path such as "<Keyboard>/space", not "Keyboard/space")"},
        {R"({"events": [{"frame": 1}]})", R"(replay.json: /events/0: expected either "control" or "click")"},
        {R"({"events": [{"frame": 1, "click": "playbutton"}]})",
         R"(replay.json: /events/0/click: expected "#id" or [x, y])"},
        {R"({"events": [{"frame": 1, "click": [3]}]})", "replay.json: /events/0/click: expected [x, y]"},
        {R"({"events": {}})", "replay.json: /events: expected an array"},
        {R"({})", R"(replay.json: /: missing "events")"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseError(text), expected) << text;
    // Only the start of the message is compared for text that is not valid JSON; the detail after
    // it is left open.
    EXPECT_TRUE(parseError("{").starts_with("replay.json: invalid JSON: "));
    // A number beyond a double's range is a JSON error of ours, not a library exception.
    EXPECT_TRUE(parseError(R"({"events": [{"frame": 1, "control": "<Keyboard>/a", "value": 1e400}]})")
                    .starts_with("replay.json: invalid JSON: "));
    // The correctly spelt counterparts of the joystick names rejected above.
    EXPECT_NO_THROW(InputTimeline::parse(
        R"({"events": [{"frame": 1, "control": "<Joystick>/stick/up", "value": 1},
                       {"frame": 2, "control": "<Joystick>/trigger", "value": 1}]})",
        "replay.json"));

    const std::filesystem::path missing = std::filesystem::path(::testing::TempDir()) / "no-such-replay.json";
    EXPECT_THROW(InputTimeline::load(missing), InputError);
}

TEST(InputTimelineTest, FramesApplyTheirOwnEventsAndHandOutClicks) {
    // The events are deliberately not sorted by frame: one for frame 2 stands before the one for
    // frame 1, and each must still take effect on its own frame.
    const auto timeline = InputTimeline::parse(R"({"events": [
        {"frame": 2, "control": "<Keyboard>/rightArrow", "value": 1},
        {"frame": 1, "control": "<Mouse>/position", "value": [5, 6]},
        {"frame": 2, "click": "#playbutton"},
        {"frame": 4, "click": [320, 200]},
        {"frame": 4, "control": "<Keyboard>/rightArrow", "value": 0}
    ]})",
                                               "replay.json");
    InputSystem input;
    ScriptedInput script(input, timeline);
    EXPECT_EQ(script.lastFrame(), 4);

    std::vector<std::string> seen;
    // Runs one frame past the last event, which shows that a frame without events leaves the held
    // values as they are.
    for (int frame = 0; frame < 6; ++frame) {
        // Until a handler is set, clicks wait for takeClicks(), as the one on frame 2 does. From
        // here on they go to the handler.
        if (frame == 3)
            script.setClickHandler([&](const InputTimeline::Click& click) {
                // The point is read without a check, which holds because the only click left is
                // the one at [320, 200]; a click on an "#id" is identified by its target.
                seen.push_back(std::to_string(click.frame) + " at " + std::to_string(click.point->x));
            });
        script.applyFrame(input.frame());
        input.update();
        // Written after the frame has been applied, so on frame 4 the handler's "4 at 320.000000"
        // comes before this line.
        seen.push_back(std::to_string(frame) + ": " + (input.keyHeld("rightArrow") ? "right " : "") +
                       std::to_string(input.control("<Mouse>/position").y));
        if (frame == 2) {
            const auto clicks = script.takeClicks();
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(clicks[0].target, "#playbutton");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0: 0.000000", "1: 6.000000", "2: right 6.000000",
                                              "3: right 6.000000", "4 at 320.000000", "4: 6.000000",
                                              "5: 6.000000"}));
    // The first click was already taken on frame 2 and the second went to the handler, so neither
    // may turn up here.
    EXPECT_TRUE(script.takeClicks().empty());
}

TEST(InputTimelineTest, ARecordingPlaysBackTheSameControlChangesOnTheSameFrames) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "tw-input-recording.json";
    // Declared outside the block so that it outlives the live system and its recorder, which are
    // gone before playback starts.
    InputTimeline recorded;
    {
        InputSystem live;
        // Attached before the first update, since a recorder can only note the changes that happen
        // while it listens.
        InputRecorder recorder(live);
        live.setControl("<Keyboard>/space", 1.0f);
        live.update();
        live.setControl("<Mouse>/position", {12.5f, -3.25f});
        live.addDelta("<Mouse>/scroll", {0.0f, 1.0f});
        live.setControl("<Gamepad>/leftStick", {0.1f, 0.0f});
        live.update();
        // Nothing is queued for this update, but it takes the scroll back to 0, and that counts as
        // a recorded change on frame 2.
        live.update();
        live.setControl("<Keyboard>/space", 0.0f);
        live.update();
        recorder.save(file);
        recorded = recorder.timeline();
    }
    // One change on frame 0, three on frame 1, the scroll's return on frame 2 and the key's
    // release on frame 3 make six, so index 4 is the scroll.
    EXPECT_EQ(recorded.controls().size(), 6u); // the scroll's return to 0 included
    EXPECT_EQ(recorded.controls()[4], (InputTimeline::ControlEvent{2, "<Mouse>/scroll", {}}));

    // The comparison includes values such as 0.1f, so numbers written to the file have to read
    // back equal.
    const InputTimeline loaded = InputTimeline::load(file);
    EXPECT_EQ(loaded.controls(), recorded.controls());

    InputSystem replay;
    // A second recorder watches the replay, so the two runs can be compared event by event.
    InputRecorder again(replay);
    ScriptedInput script(replay, loaded);
    // The last frame is included because the release of the space key falls on it.
    for (int frame = 0; frame <= script.lastFrame(); ++frame) {
        script.applyFrame(replay.frame());
        replay.update();
    }
    // The recording contains the scroll's return to 0, which a replaying system also does by
    // itself; the change must still appear once, not twice.
    EXPECT_EQ(again.timeline().controls(), recorded.controls());
    std::filesystem::remove(file);
}

} // namespace
} // namespace tw
