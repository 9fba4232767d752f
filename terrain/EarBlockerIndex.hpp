#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tw {

/// Answers "does any live corner other than these three lie in triangle A, B, C?" with exactly
/// the answer of scanning every live corner with KelTriangulator::InsideTriangle.
///
/// The corners are kept in chunks of 16 that lie close together, and the chunks in groups of 16,
/// each with the bounding box of its live corners; a query tests 16 boxes at a time.
///
/// Exactness: each of InsideTriangle's three cross products has the form
/// fl(fl(dx * fl(Py - Oy)) - fl(dy * fl(Px - Ox))), and every rounded operation in it is monotone
/// in Px and in Py. So over a box of points the largest first term and the smallest second term
/// sit at box corners, computed with the very same float operations; when even those give a
/// negative cross product, every point of the box does too and the box is skipped. Coordinates
/// are bounded (see usable()) so that no operation overflows or yields NaN.
class EarBlockerIndex {
public:
    static constexpr int kChunk = 8;
    static constexpr int kGroup = 16; // chunks per group

    /// Whether the points are all finite and small enough for the exact box test.
    static bool usable(std::span<const glm::vec3> points);

    explicit EarBlockerIndex(std::span<const glm::vec3> points);

    /// Takes corner `index` out of every later query.
    void remove(std::int32_t index);

    /// A live corner other than `skipA`, `skipB`, `skipC` that lies in A, B, C, or -1 when none does.
    std::int32_t findInside(glm::vec2 A, glm::vec2 B, glm::vec2 C, std::int32_t skipA, std::int32_t skipB,
                            std::int32_t skipC);

private:
    // Bounding boxes of live corners, padded to whole runs of 16; `live` has bit k of word j set
    // when box 16 j + k holds a live corner.
    struct Boxes {
        std::vector<float> xmin, xmax, ymin, ymax;
        std::vector<std::uint32_t> live;
        void resize(std::size_t n);
    };
    static unsigned aliveBits(const Boxes& b, std::int32_t first) { return b.live[first / 16]; }
    void refitChunk(std::int32_t chunk);
    void refitGroup(std::int32_t group);

    std::vector<float> x_, y_;             // by slot, padded to whole chunks
    std::vector<std::int32_t> id_, slot_;  // the corner in a slot, the slot of a corner
    std::vector<std::uint32_t> aliveMask_; // per chunk, bit k: corner 16 chunk + k is live
    Boxes chunks_, groups_;
};

} // namespace tw
