/*
 * Connects engine callbacks to the patrol logic inherited from PatrolEnemy. Each physics step
 * applies patrolForce, and trigger contacts go to turnAt, which handles the turning. Both ways to
 * defeat the enemy, stomp and destroy, end by starting the inherited DelaySomething1.
 */
#include "game/objects/zombiemovement.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/player/GameManger.hpp"

namespace tw {

void zombiemovement::describe(Fields<zombiemovement>& f) {
    f.field<AudioClipRef>("mydes", &zombiemovement::mydes)
        .field<Ref<Animator>>("amin", &zombiemovement::amin)
        .field<bool>("mu", &zombiemovement::mu)
        .field<bool>("mn", &zombiemovement::mn)
        .field<float>("moveforce", &zombiemovement::moveforce)
        .field<Ref<SceneObject>>("orgzom", &zombiemovement::orgzom)
        .field<bool>("thistime", &zombiemovement::thistime)
        .field("blasteffect", &zombiemovement::blasteffect)
        .operation("destroy", &zombiemovement::destroy);
}

void zombiemovement::onStart() {
    setUp(true);
}

void zombiemovement::onFixedStep() {
    patrolForce();
}

void zombiemovement::onTriggerEnter(Collider2D& other) {
    turnAt(other, true);
}

void zombiemovement::stomp() {
    mu = false;
    mn = false;
    // From here each missing reference ends the stomp at that point. Without `blasteffect`, for
    // example, the ball has already bounced but DelaySomething1 is not started.
    if (!playerbody) return;
    playerbody->addForce({0.0f, 3550.0f});
    if (!blasteffect) return;
    blasteffect->setActive(true);
    if (!mysoure) return;
    mysoure->playOneShot(mydes);
    start(DelaySomething1());
}

// Leaves `mu` and `mn` as they are, unlike stomp, and needs only the audio source.
void zombiemovement::destroy() {
    if (!mysoure) return;
    mysoure->playOneShot(mydes);
    start(DelaySomething1());
}

} // namespace tw
