#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tw {

/// Ear-clipping triangulation of a simple polygon in the x-y plane (z is carried along and ignored).
/// Stateless: all operations are static.
class KelTriangulator {
public:
    KelTriangulator() = default;

    /// Half the shoelace sum: positive when the ring runs counter-clockwise (x right, y up). The
    /// sign is exact whatever the ring's offset from the origin (see ring_parts::area).
    static float Area(std::span<const glm::vec3> m_points);

    /// Whether P lies inside or on the border of the counter-clockwise triangle A, B, C.
    static bool InsideTriangle(glm::vec2 A, glm::vec2 B, glm::vec2 C, glm::vec2 P);

    /// Whether corner V[v] with neighbours V[u] and V[w] is an ear of the remaining `n` corners:
    /// it turns strictly counter-clockwise and no other remaining corner lies in its triangle.
    static bool Snip(std::int32_t u, std::int32_t v, std::int32_t w, std::int32_t n,
                     std::span<const std::int32_t> V, std::span<const glm::vec3> m_points);

    /// Triangle list (three indices into `points` per triangle, each turning clockwise).
    /// `clockwise` is true when the ring runs counter-clockwise (positive Area). A ring whose points
    /// repeat (a doubled point, or the same point twice far apart) is cut at the repeats into
    /// loops that are filled one by one (see ring_parts::split). When a loop cannot be finished
    /// (self-intersecting, zero area) its triangles cut so far come back in cutting order,
    /// unreversed.
    static std::vector<std::int32_t> Triangulate(std::span<const glm::vec3> points, bool& clockwise);
};

} // namespace tw
