/*
 * Hands the door's transform, current `isopen` and both targets to stepDoor, once per physics
 * step.
 */
#include "game/objects/open.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "game/objects/Motion.hpp"

namespace tw {

void open::describe(Fields<open>& f) {
    f.field("isopen", &open::isopen).field("t1", &open::t1).field("t2", &open::t2).field("step", &open::step);
}

void open::onFixedStep() {
    stepDoor(transform(), isopen, t1, t2, step);
}

} // namespace tw
