#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class FollowPath;

/// A trigger zone that switches its (disabled) path follower `fp` on when the ball enters, so that a
/// platform starts moving when the player arrives.
class pathactive : public Component {
public:
    Ref<FollowPath> fp;

    static void describe(Fields<pathactive>& f);
    void onTriggerEnter(Collider2D& other) override;
};

} // namespace tw
