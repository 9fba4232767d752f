#pragma once

namespace tw {

class Runtime;

/// Adds the AudioSystem (rt.system<AudioSystem>(): listener volume and pause, clip playback) and
/// registers the AudioSource component.
void registerAudio(Runtime& runtime);

} // namespace tw
