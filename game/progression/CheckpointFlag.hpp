#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <string_view>

namespace tw {

/// What the two checkpoint flags share: touching one saves the stars under its counter key and its
/// checkpoint number; after a death the reloaded level puts the ball back at its respawn marker with the
/// stars saved there. Its five frame objects wave in a loop, one every 0.05 s, once it has been reached.
class CheckpointFlag : public Component {
public:
    /// How one flag differs from the other.
    struct Rules {
        int number;               // the checkpoint value it saves (1, 2)
        std::string_view marker;  // tag of the object it shows once reached ("cc1")
        std::string_view respawn; // tag of the respawn point ("T1")
        std::string_view counter; // save key holding the stars it saved ("counterc1")
        bool resetsStars;         // before any checkpoint, it sets "star" to 0 on arming
        bool smilesAfterTouch;    // the ball smiles again 0.8 s after the touch
    };

    Ref<SceneObject> f1, f2, f3, f4, f5;

    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;

    /// Starts a further instance of the frame loop.
    void flaging1();

    Sequence DelaySomething123();
    Sequence DelaySomething1();
    Sequence DelaySomething77();
    Sequence DelaySomething8();

protected:
    explicit CheckpointFlag(const Rules& rules) : rules_(rules) {}
    /// The fields and operation every flag shows in content (T is the registered flag type).
    template <class T> static void describeFlag(Fields<T>& f) {
        f.template field<Ref<SceneObject>>("f1", &T::f1)
            .template field<Ref<SceneObject>>("f2", &T::f2)
            .template field<Ref<SceneObject>>("f3", &T::f3)
            .template field<Ref<SceneObject>>("f4", &T::f4)
            .template field<Ref<SceneObject>>("f5", &T::f5)
            .operation("flaging1", &T::flaging1);
    }

private:
    const Rules& rules_;
    bool fristtime = false; // armed: a touch counts only while set
};

} // namespace tw
