#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/PrefabRef.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

namespace tw {

/// Strews copies of a platform along a rising and falling line that starts at its object: made
/// once, at start, as children of its object.
class PlatformController : public Component {
public:
    int CountOfPlatroforms = 20;
    /// Spacing between consecutive copies.
    float Distance = 5.0f;
    PrefabRef PlatformPrefab;
    /// Spread of the random slope from one copy to the next.
    float HighVariation = 0.3f;
    /// Lowest height (local) a copy may take.
    float MinHight = 0.0f;

    static void describe(Fields<PlatformController>& f);
    void onStart() override;

    /// The copies, in creation order.
    const std::vector<Ref<SceneObject>>& platforms() const { return _platforms; }

private:
    void Place();

    std::vector<Ref<SceneObject>> _platforms;
};

} // namespace tw
