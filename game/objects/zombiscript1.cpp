/*
 * Drives an enemy from a repeating sequence instead of the physics step. The base reports through
 * ballFound that the ball is known, which starts Coro; from then on `mu` and `mn` select the
 * direction of each pass. Trigger contacts turn the enemy or defeat it, and a stomp clears both
 * flags.
 */
#include "game/objects/zombiscript1.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/player/GameManger.hpp"

namespace tw {

void zombiscript1::describe(Fields<zombiscript1>& f) {
    f.field<AudioClipRef>("mydes", &zombiscript1::mydes)
        .field<float>("moveforce", &zombiscript1::moveforce)
        .field<Ref<SceneObject>>("orgzom", &zombiscript1::orgzom)
        .field<bool>("thistime", &zombiscript1::thistime)
        .operation("destroy", &zombiscript1::destroy);
}

void zombiscript1::onStart() {
    setUp(false);
}

void zombiscript1::ballFound() {
    start(Coro());
}

Sequence zombiscript1::Coro() {
    for (;;) {
        // After a stomp both flags are false and the passes do nothing.
        if (mu && mybody) {
            // The turn runs against the sign of the force, which makes the picture roll forwards.
            // At 0.9 degrees per 0.015 s it turns about 60 degrees a second at most.
            mybody->addForce({moveforce, 0.0f});
            transform().rotateZ(-0.9f);
        }
        if (mn && mybody) {
            mybody->addForce({-moveforce, 0.0f});
            transform().rotateZ(0.9f);
        }
        co_await wait(0.015);
    }
}

void zombiscript1::onTriggerEnter(Collider2D& other) {
    turnAt(other, false);
    if (other.object().compareTag("timercircle")) destroy();
}

void zombiscript1::stomp() {
    mu = false;
    mn = false;
    if (!playerbody) return;
    playerbody->addForce({0.0f, 3550.0f});
    if (!amin) return;
    amin->setInteger("zstate", 1);
    if (!mysoure) return;
    mysoure->playOneShot(mydes);
    start(DelaySomething1());
}

// Needs both the animator and the audio source before it does anything; the flags stay, so Coro
// goes on pushing.
void zombiscript1::destroy() {
    if (!amin || !mysoure) return;
    amin->setInteger("zstate", 1);
    mysoure->playOneShot(mydes);
    start(DelaySomething1());
}

} // namespace tw
