#pragma once

#include "engine/core/Component.hpp"

namespace tw {

/// Leaves the sample for the first scene of the scene list while Escape is held.
class SceneController : public Component {
public:
    void onFrame() override;
};

} // namespace tw
