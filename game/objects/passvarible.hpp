#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class Animator;
class AudioSource;
class open;

/// A pressure plate (a trigger zone): while the ball or an object tagged "box", "zom" or "bomb" lies
/// on it, its door `myopenscript` opens; when that object leaves, the door closes. Shows the press
/// through the animator integers "press" and "state".
class passvarible : public Component {
public:
    AudioClipRef buttonsound;
    Ref<open> myopenscript;

    static void describe(Fields<passvarible>& f);
    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerStay(Collider2D& other) override;
    void onTriggerLeave(Collider2D& other) override;

private:
    static bool presses(const Collider2D& other);
    /// Writes the door's state and the two animator integers.
    void hold(int isopen, int pressed);

    Ref<AudioSource> audioSource;
    Ref<Animator> amin;
};

} // namespace tw
