#pragma once

#include "engine/core/Component.hpp"

namespace tw {

/// A fail zone: whatever enters its trigger volume restarts the current scene.
class Fail : public Component {
public:
    void onTriggerEnter3D(Collider3D& other) override;
};

} // namespace tw
