#pragma once

#include "engine/input/InputTimeline.hpp"

#include <functional>
#include <vector>

namespace tw {

class InputSystem;

/// A device that plays an input timeline (--input FILE): before each update the frame loop calls
/// applyFrame(frame) with the frame that update starts (InputSystem::frame()).
class ScriptedInput {
public:
    using ClickHandler = std::function<void(const InputTimeline::Click&)>;

    ScriptedInput(InputSystem& input, InputTimeline timeline);

    /// Queues the control events of `frame` on the input system, in file order, and hands out its clicks.
    void applyFrame(int frame);

    /// Clicks go to this handler as their frame is applied; without one they wait for takeClicks().
    void setClickHandler(ClickHandler handler) { clickHandler_ = std::move(handler); }
    /// The clicks of the frames applied so far that no handler took.
    std::vector<InputTimeline::Click> takeClicks();

    /// The last frame that holds an event; -1 for an empty timeline.
    int lastFrame() const;

private:
    InputSystem& input_;
    std::vector<InputTimeline::ControlEvent> controls_;
    std::vector<InputTimeline::Click> clicks_;
    std::vector<InputTimeline::Click> waitingClicks_;
    ClickHandler clickHandler_;
};

} // namespace tw
