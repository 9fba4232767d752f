/*
 * Passes the touch of an object tagged "p" on to the level's GameManger.
 */
#include "game/progression/mylevelcontrol.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "game/player/GameManger.hpp"

namespace tw {

void mylevelcontrol::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p") || thistime) return;
    SceneObject* o = runtime().findWithTag("GameManger");
    GameManger* gm = o ? o->getComponent<GameManger>() : nullptr;
    if (!gm) return;
    gm->levelcomplete();
    // Set only after the call, so a touch that finds no GameManger does not use up the trigger.
    thistime = true;
}

} // namespace tw
