/*
 * Makes the copies first and then lays them out in one pass, starting at this object's local
 * origin. Each step draws one number from the shared sample stream, so the layout depends on what
 * drew before it.
 */
#include "terrain/samples/PlatformController.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "terrain/samples/SampleRandom.hpp"

#include "engine/core/Runtime.hpp"

#include <algorithm>

namespace tw {

void PlatformController::describe(Fields<PlatformController>& f) {
    f.field("CountOfPlatroforms", &PlatformController::CountOfPlatroforms)
        .field("Distance", &PlatformController::Distance)
        .field("PlatformPrefab", &PlatformController::PlatformPrefab)
        .field("HighVariation", &PlatformController::HighVariation)
        .field("MinHight", &PlatformController::MinHight);
}

void PlatformController::onStart() {
    if (PlatformPrefab.empty()) return;
    for (int i = 0; i < CountOfPlatroforms; ++i) {
        SceneObject* copy = runtime().instantiate(PlatformPrefab, transform().position());
        if (!copy) return; // the prefab cannot be made (logged)
        _platforms.emplace_back(copy);
    }
    Place();
}

void PlatformController::Place() {
    glm::vec2 p{0.0f, 0.0f};
    for (auto& platform : _platforms) {
        // A copy that no longer exists takes no position and draws no number, so the line closes
        // up without a gap.
        if (!platform) continue;
        platform->setParent(&object());
        platform->transform().setLocalPosition({p.x, p.y, 0.0f});
        // With HighVariation 0.3 the slope lies between -0.15 and 0.15. Normalising keeps
        // consecutive copies Distance apart, except where the height floor below shortens the
        // step.
        const glm::vec2 d =
            glm::normalize(glm::vec2(1.0f, (SampleRandom::value(runtime()) - 0.5f) * HighVariation));
        p.y = std::max(p.y + d.y * Distance, MinHight);
        p.x = p.x + d.x * Distance;
    }
}

} // namespace tw
