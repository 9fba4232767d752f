/*
 * Stores the global volume and pause; setVolume notifies on every call, setPaused only on a
 * change.
 */
#include "engine/audio/AudioListener.hpp"

namespace tw {

void AudioListener::setVolume(float volume) {
    volume_ = volume;
    if (changed_) changed_();
}

void AudioListener::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (changed_) changed_();
}

} // namespace tw
