/*
 * Enables the path follower `fp` when an object tagged "p" enters; nothing here switches it off
 * again, and an unset `fp` is skipped.
 */
#include "game/objects/pathactive.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/physics2d/Collider2D.hpp"
#include "game/objects/FollowPath.hpp"

namespace tw {

void pathactive::describe(Fields<pathactive>& f) {
    f.field("fp", &pathactive::fp);
}

void pathactive::onTriggerEnter(Collider2D& other) {
    if (other.object().compareTag("p") && fp) fp->setEnabled(true);
}

} // namespace tw
