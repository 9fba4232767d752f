#pragma once

#include <functional>

namespace tw {

/// The application's ear: one global volume and one global pause over every audio source. Both
/// belong to the whole run, not to a scene. The volume is kept exactly as written (the game compares
/// it with 0 and 1); only the output clamps it to 0..1.
class AudioListener {
public:
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool paused() const { return paused_; }
    /// Paused, every source holds where it is (new sounds start held too) until the pause is lifted.
    void setPaused(bool paused);

    /// Called after either value changes (the audio system applies it to the output).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    float volume_ = 1.0f;
    bool paused_ = false;
    std::function<void()> changed_;
};

} // namespace tw
