#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class AudioSource;
class open1;

/// A one-shot switch (a trigger zone): the ball or an object tagged "box", "bomb" or "box1" entering it
/// opens its door `myopenscript` for good. Every such entry plays `buttonsound`.
class passvarible1 : public Component {
public:
    Ref<open1> myopenscript;
    AudioClipRef buttonsound;

    static void describe(Fields<passvarible1>& f);
    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;

private:
    Ref<AudioSource> audioSource;
};

} // namespace tw
