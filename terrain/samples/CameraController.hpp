#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// Keeps its camera on a target: level with it at once, easing towards its height.
class CameraController : public Component {
public:
    /// The object to follow.
    Ref<SceneObject> Target;

    /// Fraction of the height difference closed per second.
    static constexpr float HeightFollow = 1.5f;

    static void describe(Fields<CameraController>& f);
    void onStart() override;
    void onFrame() override;
};

} // namespace tw
