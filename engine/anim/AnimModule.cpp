/*
 * Adds animation to a runtime: a controller library service and two component types.
 */
#include "engine/anim/AnimModule.hpp"

#include "engine/anim/AnimControllerLibrary.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleEmitter.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void registerAnim(Runtime& runtime) {
    // A library already provided is kept, along with the controllers it has cached.
    if (!runtime.service<AnimControllerLibrary>())
        runtime.provide(std::make_unique<AnimControllerLibrary>(runtime));
    runtime.registry().add<Animator>("Animator");
    runtime.registry().add<ParticleEmitter>("ParticleEmitter");
}

} // namespace tw
