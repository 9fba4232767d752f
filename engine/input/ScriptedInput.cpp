/*
 * Replays a timeline by frame number. The constructor sorts its own lists of events and clicks,
 * and applyFrame finds one frame's run in each by binary search. No position is remembered between
 * calls, so applying a frame twice plays it twice.
 */
#include "engine/input/ScriptedInput.hpp"

#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <utility>

namespace tw {

namespace {

constexpr auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };

} // namespace

ScriptedInput::ScriptedInput(InputSystem& input, InputTimeline timeline)
    : input_(input), controls_(timeline.controls()), clicks_(timeline.clicks()) {
    // A stable sort keeps events of one frame in file order, so the later of two settings of one
    // control is still sent last.
    std::stable_sort(controls_.begin(), controls_.end(), byFrame);
    std::stable_sort(clicks_.begin(), clicks_.end(), byFrame);
}

void ScriptedInput::applyFrame(int frame) {
    InputTimeline::ControlEvent controlKey;
    controlKey.frame = frame;
    const auto [firstEvent, endEvent] =
        std::equal_range(controls_.begin(), controls_.end(), controlKey, byFrame);
    for (auto event = firstEvent; event != endEvent; ++event)
        input_.setControl(event->control, event->value);

    InputTimeline::Click clickKey;
    clickKey.frame = frame;
    const auto [firstClick, endClick] = std::equal_range(clicks_.begin(), clicks_.end(), clickKey, byFrame);
    for (auto click = firstClick; click != endClick; ++click) {
        if (clickHandler_)
            clickHandler_(*click);
        else
            waitingClicks_.push_back(*click);
    }
}

std::vector<InputTimeline::Click> ScriptedInput::takeClicks() {
    return std::exchange(waitingClicks_, {});
}

int ScriptedInput::lastFrame() const {
    // An empty list counts as -1: controls ending at frame 12 with no clicks give 12.
    const int lastControl = controls_.empty() ? -1 : controls_.back().frame;
    const int lastClick = clicks_.empty() ? -1 : clicks_.back().frame;
    return std::max(lastControl, lastClick);
}

} // namespace tw
