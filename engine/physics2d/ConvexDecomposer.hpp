#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace tw {

/// Splits a simple polygon (concave allowed) into convex pieces: ear clipping first, then neighbouring
/// triangles are merged while their union stays convex and within a vertex budget. Pure geometry.
class ConvexDecomposer {
public:
    /// Convex pieces of `ring` (either winding, a repeated closing point is allowed), each counter-clockwise
    /// with at most `maxVertices` corners. Points closer than `weld` count as one. Degenerate input gives
    /// none.
    static std::vector<std::vector<glm::vec2>> split(std::span<const glm::vec2> ring, std::size_t maxVertices,
                                                     float weld = 1e-4f);

    /// The ring without repeated points (closer than `weld`), without a closing duplicate and without
    /// collinear corners, turned counter-clockwise. Fewer than 3 points when the ring is degenerate.
    static std::vector<glm::vec2> cleanRing(std::span<const glm::vec2> ring, float weld);

    /// Ear-clipping triangulation of a clean counter-clockwise ring (indices into it). A ring that is not
    /// simple still gives triangles: where no proper ear exists the most convex corner is clipped.
    static std::vector<std::array<int, 3>> triangulate(std::span<const glm::vec2> ccwRing);

    /// Twice the signed area: positive for counter-clockwise rings.
    static double doubleArea(std::span<const glm::vec2> ring);
};

} // namespace tw
