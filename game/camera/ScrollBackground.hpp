#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class Rigidbody2D;

/// A backdrop sprite that drifts against the ball's horizontal velocity and jumps back by its own
/// width once it has moved a full width; a copy one width to its right fills the gap, so the two
/// tile endlessly.
class ScrollBackground : public Component {
public:
    Ref<Rigidbody2D> target;
    float speed = 0.0f;

    static void describe(Fields<ScrollBackground>& f);
    void onStart() override;
    void onFixedStep() override;

    Sequence DelaySomething3();

private:
    /// Width along x of the sprite's world bounds; negative when the object has no sprite renderer.
    float getWidth() const;
    /// Moves along the object's own rotated axes, in world units.
    void translateSelf(float dx);

    bool thistime = false;
    float initPos = 0.0f;
};

} // namespace tw
