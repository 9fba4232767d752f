#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class Animator;
class AudioSource;
class Rigidbody2D;

/// A launch pad: when the ball or an object tagged "bomb" starts touching it, it shows its press
/// ("pressunpress"), plays its sound and throws the ball along the pad's own up direction with a force of
/// `y`. Each press raises the pair (`newx`, `newy`) by (`Ix`, `Iy`); the release 0.2 s later copies it
/// into (`x`, `y`), so the launches can grow or shrink from one to the next.
class addforceangle : public Component {
public:
    AudioClipRef buttonsound;
    float x = 0.0f; // carried along with y; does not affect the launch
    float y = 0.0f; // strength of the launch
    float Ix = 0.0f;
    float Iy = 0.0f;
    Ref<SceneObject> t; // the pad itself: its rotation sets the direction
    float angle = 0.0f; // the pad's rotation in degrees (0..360), kept up to date every physics step

    static void describe(Fields<addforceangle>& f);
    void onStart() override;
    void onFixedStep() override;
    void onCollisionBegin(Collider2D& other) override;

    Sequence DelaySomething123();
    Sequence DelaySomething1();

    /// The strength the next release sets (for tests and the inspector).
    float nextStrength() const { return newy; }

private:
    void press();

    Ref<AudioSource> audioSource;
    Ref<Rigidbody2D> m_Rigidbody2D;
    Ref<SceneObject> player;
    Ref<Animator> amin;
    float newx = 0.0f;
    float newy = 0.0f;
};

} // namespace tw
