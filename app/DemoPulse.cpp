/*
 * Runs an endless coroutine, begun in onStart(), that waits one period, counts a beat, moves the
 * target if there is one and logs the beat.
 */
#include "app/DemoPulse.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void DemoPulse::describe(Fields<DemoPulse>& f) {
    f.field("target", &DemoPulse::target)
        .field("period", &DemoPulse::period)
        .field("swing", &DemoPulse::swing);
}

void DemoPulse::onStart() {
    start(Beat());
}

Sequence DemoPulse::Beat() {
    for (;;) {
        co_await wait(period);
        ++beats;
        if (target) {
            glm::vec3 p = target->transform().localPosition();
            // Beat 1 puts x at +swing, beat 2 at -swing; y and z are kept.
            p.x = (beats % 2 == 0) ? -swing : swing;
            target->transform().setLocalPosition(p);
        }
        runtime().log().info("beat " + std::to_string(beats), &object());
    }
}

} // namespace tw
