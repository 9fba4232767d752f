#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// Sits on a carrying platform: while the ball touches the platform the ball is the platform's child,
/// so it rides along; when the contact ends it goes back to the scene root. World positions are kept
/// both ways. The ball is found one second after the start (unless content preset it).
class playerparent : public Component {
public:
    Ref<SceneObject> p;  // the ball
    Ref<SceneObject> pt; // the ball's transform: the one that is re-parented

    static void describe(Fields<playerparent>& f);
    void onStart() override;
    void onCollisionBegin(Collider2D& other) override;
    void onCollisionEnd(Collider2D& other) override;

    Sequence DelaySomething2();
};

} // namespace tw
