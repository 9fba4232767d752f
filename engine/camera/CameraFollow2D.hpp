#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <glm/glm.hpp>

#include <string>

namespace tw {

/// Keeps a target in view from the main camera: while the target stays within `deadZone` (half
/// extents around the camera's centre, after `offset`) the camera rests; beyond it the camera eases
/// towards the point that brings the target back to the zone's edge, closing the gap with time
/// constant `damping` seconds (0 snaps). With `useBounds` the camera's centre stays inside
/// boundsMin..boundsMax. Follows in onFrame with scaled time, so a paused game holds the view;
/// switching the component off (enabled = false) freezes the camera where it is.
class CameraFollow2D : public Component {
public:
    Ref<SceneObject> target;
    std::string targetTag; // looked up while `target` is empty ("" = none)
    glm::vec2 offset{0.0f};
    glm::vec2 deadZone{0.0f};
    float damping = 0.15f;
    bool useBounds = false;
    glm::vec2 boundsMin{0.0f};
    glm::vec2 boundsMax{0.0f};

    static void describe(Fields<CameraFollow2D>& f);

    /// Moves the camera by one step of `dt` seconds (onFrame does this with the scaled frame time).
    void follow(float dt);
    /// Puts the camera where the follow would settle, at once.
    void snap();

    void onFrame() override;

private:
    SceneObject* findTarget();
    glm::vec2 goal(glm::vec2 camera, glm::vec2 aim) const;
};

} // namespace tw
