/*
 * Turns the component's calls and lifecycle events into requests to the AudioSystem, which holds
 * the playing sounds; the component itself only remembers whether it has started. Without an
 * AudioSystem the requests do nothing and isPlaying is false.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void AudioSource::describe(Fields<AudioSource>& f) {
    f.field("clip", &AudioSource::clip)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume, limit::unit())
        .operation("play", &AudioSource::play)
        .operation("stop", &AudioSource::stop);
}

AudioSystem* AudioSource::audio() const {
    return runtime().system<AudioSystem>();
}

void AudioSource::play() {
    if (clip.empty() || !isActiveAndEnabled()) return;
    if (auto* a = audio()) {
        a->stop(*this, true); // play() restarts the source's own sound
        a->play(*this, clip, loop, true);
    }
}

void AudioSource::playOneShot(const AudioClipRef& oneShot) {
    if (oneShot.empty() || !isActiveAndEnabled()) return;
    // Neither looping nor the source's own sound, so a later play() does not cut it off.
    if (auto* a = audio()) a->play(*this, oneShot, false, false);
}

void AudioSource::stop() {
    if (auto* a = audio()) a->stop(*this);
}

bool AudioSource::isPlaying() const {
    auto* a = audio();
    return a && a->isPlaying(*this);
}

void AudioSource::onStart() {
    // Never cleared, so each later onEnable may replay the clip, while an onEnable that comes
    // before onStart stays silent and the clip does not start twice.
    startedOnce_ = true;
    if (playOnStart) play();
}

void AudioSource::onEnable() {
    // The first showing is handled by onStart, once the fields are in place.
    if (startedOnce_ && playOnStart) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onRemove() {
    stop();
}

} // namespace tw
