/*
 * Writes a closed ring of vertices into the terrain on the same object and has it rebuilt. Bumps
 * come from the shared sample stream, so a further Rebuild gives a different outline and shifts
 * the numbers later callers get. Without a terrain nothing happens and nothing is drawn.
 */
#include "terrain/samples/PlatformGenearator.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "terrain/KelTerrain.hpp"
#include "terrain/samples/SampleRandom.hpp"

#include "engine/core/Runtime.hpp"

#include <cmath>

namespace tw {

namespace {
float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
} // namespace

void PlatformGenearator::describe(Fields<PlatformGenearator>& f) {
    f.field("Size", &PlatformGenearator::Size)
        .field("NumberOfVertices", &PlatformGenearator::NumberOfVertices)
        .field("Power", &PlatformGenearator::Power)
        .field("RandomPower", &PlatformGenearator::RandomPower)
        .operation("Rebuild", &PlatformGenearator::Rebuild);
}

void PlatformGenearator::onStart() {
    _terrain.reset(getComponent<KelTerrain>());
    Rebuild();
}

void PlatformGenearator::Rebuild() {
    if (!_terrain) return;
    KelTerrain& terrain = *_terrain;
    terrain.Vertices.clear();
    for (int i = 0; i < NumberOfVertices; ++i) {
        const float theta = static_cast<float>(2 * i) * 3.1415927f / static_cast<float>(NumberOfVertices);
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        const float e = 2.0f / static_cast<float>(Power);
        // Power 4 gives exponent 0.5: at 45 degrees 0.707 becomes 0.841, pushing the point towards
        // the corner. The power is taken of the absolute value because a negative base with a
        // fractional exponent gives NaN; sign() then restores the quadrant.
        const glm::vec2 base{std::pow(std::fabs(c), e) * sign(c), std::pow(std::fabs(s), e) * sign(s)};
        const float r = SampleRandom::value(runtime()) - 0.5f;
        // The cube of s keeps its sign and fades quickly, so the sides stay smooth while the top
        // and bottom move by up to half of RandomPower, times Size.y.
        terrain.Vertices.push_back(Size * (base + glm::vec2(0.0f, r * RandomPower * s * s * s)));
    }
    terrain.Rebuild();
}

} // namespace tw
