/*
 * Makes the same stepDoor call as `open`, but from the frame callback, so calls follow the frame
 * rate.
 */
#include "game/objects/open1.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "game/objects/Motion.hpp"

namespace tw {

void open1::describe(Fields<open1>& f) {
    f.field("isopen", &open1::isopen)
        .field("t1", &open1::t1)
        .field("t2", &open1::t2)
        .field("step", &open1::step);
}

void open1::onFrame() {
    stepDoor(transform(), isopen, t1, t2, step);
}

} // namespace tw
