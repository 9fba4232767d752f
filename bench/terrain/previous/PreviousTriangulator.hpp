#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tw::bench {

/// The same triangles as KelTriangulator::Triangulate, by the earlier, slower cutting loop.
std::vector<std::int32_t> previousTriangulate(std::span<const glm::vec3> points, bool& clockwise);

} // namespace tw::bench
