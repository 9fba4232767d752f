/*
 * Passes trigger entries and solid collisions to one shared test, so the zone works with either
 * kind of collider.
 */
#include "game/objects/Threelifeminus.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "game/player/GameManger.hpp"

namespace tw {

void Threelifeminus::onTriggerEnter(Collider2D& other) {
    touched(other);
}

void Threelifeminus::onCollisionBegin(Collider2D& other) {
    touched(other);
}

void Threelifeminus::touched(Collider2D& other) {
    if (!other.object().compareTag("p") || firsttime) return;
    SceneObject* manager = runtime().findWithTag("GameManger");
    GameManger* gm = manager ? manager->getComponent<GameManger>() : nullptr;
    if (!gm) return;
    gm->Die();
    // Set only after Die() was called: a touch that finds no manager leaves the zone armed.
    firsttime = true;
}

} // namespace tw
