/*
 * Looks up the animator once at start and keeps it for later fadeout() calls, which do nothing
 * when none was found.
 */
#include "game/progression/fadecontrollerscript.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"

namespace tw {

void fadecontrollerscript::describe(Fields<fadecontrollerscript>& f) {
    f.operation("fadeout", &fadecontrollerscript::fadeout);
}

void fadecontrollerscript::onStart() {
    myanimator = getComponent<Animator>();
}

void fadecontrollerscript::fadeout() {
    if (myanimator) myanimator->setTrigger("fadeout");
}

} // namespace tw
