#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class Animator;

/// Starts a flag's animation when the ball passes: the animator, switched off in the scene, is
/// switched on and left on.
class flaganimationonplayertrigger : public Component {
public:
    static void describe(Fields<flaganimationonplayertrigger>&) {}
    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;

private:
    Ref<Animator> amin;
};

} // namespace tw
