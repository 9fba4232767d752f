/*
 * Waits in a sequence, then stops the emitter and removes the whole object; without a
 * ParticleEmitter the object stays.
 */
#include "game/progression/spcontroller.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/ParticleEmitter.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void spcontroller::onStart() {
    start(DelaySomething1());
}

Sequence spcontroller::DelaySomething1() {
    co_await wait(0.8);
    auto* particles = getComponent<ParticleEmitter>();
    if (!particles) co_return;
    particles->setEmission(false);
    runtime().removeObject(object());
}

} // namespace tw
