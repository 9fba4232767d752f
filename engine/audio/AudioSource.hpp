#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

namespace tw {

class AudioSystem;

/// Plays sounds from its object. `play()` plays `clip` as the source's own sound (looping when `loop`
/// is set: music); `playOneShot` plays any clip once beside whatever already plays. A source whose
/// object is inactive plays nothing; deactivating or removing the object stops its sounds. With
/// `playOnStart` the clip starts when the object first starts and each time it is shown again.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool playOnStart = false;
    bool loop = false;
    float volume = 1.0f;

    static void describe(Fields<AudioSource>& f);

    void play();
    void playOneShot(const AudioClipRef& oneShot);
    void stop();
    /// Any of its sounds playing (or held by the listener pause).
    bool isPlaying() const;

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onRemove() override;

private:
    AudioSystem* audio() const;
    bool startedOnce_ = false;
};

} // namespace tw
