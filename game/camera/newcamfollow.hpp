#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <glm/glm.hpp>

namespace tw {

/// Moves its object (a camera) towards `target` every physics step: a strong pull, smoothed by moving
/// only a quarter of the way.
class newcamfollow : public Component {
public:
    float interpVelocity = 0.0f;
    float minDistance = 0.0f;    // kept for the level designer; the follow does not read it
    float followDistance = 0.0f; // likewise
    Ref<SceneObject> target;
    glm::vec3 offset{0.0f};

    static void describe(Fields<newcamfollow>& f);
    void onStart() override;
    void onFixedStep() override;

private:
    glm::vec3 targetPos{0.0f};
};

} // namespace tw
