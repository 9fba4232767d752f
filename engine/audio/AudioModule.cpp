/*
 * Connects sound to a runtime: one AudioSystem built on it, plus AudioSource registered under that
 * name.
 */
#include "engine/audio/AudioModule.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void registerAudio(Runtime& runtime) {
    runtime.addSystem<AudioSystem>(runtime);
    runtime.registry().add<AudioSource>("AudioSource");
}

} // namespace tw
