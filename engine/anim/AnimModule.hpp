#pragma once

namespace tw {

class Runtime;

/// Registers Animator and ParticleEmitter and provides the AnimControllerLibrary that animators
/// load their controllers from.
void registerAnim(Runtime& runtime);

} // namespace tw
