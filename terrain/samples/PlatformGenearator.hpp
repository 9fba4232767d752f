#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <glm/glm.hpp>

namespace tw {

class KelTerrain;

/// Fills the terrain on its object with a random superellipse ring, a rectangle with softened
/// corners and bumps that grow towards its top and bottom, and rebuilds it; once, at start.
class PlatformGenearator : public Component {
public:
    /// Half extents of the ring.
    glm::vec2 Size{1.0f, 1.0f};
    int NumberOfVertices = 20;
    /// Superellipse exponent: 2 gives an ellipse, larger values squarer corners.
    int Power = 4;
    /// Amplitude of the random bumps.
    float RandomPower = 1.0f;

    static void describe(Fields<PlatformGenearator>& f);
    void onStart() override;

    /// Regenerates the ring (counter-clockwise from (Size.x, 0)) and rebuilds the terrain.
    void Rebuild();

private:
    Ref<KelTerrain> _terrain;
};

} // namespace tw
