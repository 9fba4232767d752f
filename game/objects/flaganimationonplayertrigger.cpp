/*
 * Looks the animator up once at start and enables it when "p" enters; without an animator the
 * entry does nothing.
 */
#include "game/objects/flaganimationonplayertrigger.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/physics2d/Collider2D.hpp"

namespace tw {

void flaganimationonplayertrigger::onStart() {
    amin = getComponent<Animator>();
}

void flaganimationonplayertrigger::onTriggerEnter(Collider2D& other) {
    if (other.object().compareTag("p") && amin) amin->setEnabled(true);
}

} // namespace tw
