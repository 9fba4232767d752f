#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tw {

/// A bounding-box tree over the corners of a ring that answers "does any live corner other than
/// these three lie in triangle A, B, C?" with exactly the answer of scanning every live corner
/// with KelTriangulator::InsideTriangle.
///
/// Exactness: each of InsideTriangle's three cross products has the form
/// fl(fl(dx * fl(Py - Oy)) - fl(dy * fl(Px - Ox))), and every rounded operation in it is monotone
/// in Px and in Py. So over a box of points the largest first term and the smallest second term
/// sit at box corners, computed with the very same float operations; when even those give a
/// negative cross product, every point of the box does too and the box is skipped. Coordinates
/// are bounded (see usable()) so that no operation overflows or yields NaN.
class EarBlockerTree {
public:
    /// Whether the points are all finite and small enough for the exact box test.
    static bool usable(std::span<const glm::vec3> points);

    explicit EarBlockerTree(std::span<const glm::vec3> points);

    /// Takes corner `index` out of every later query.
    void remove(std::int32_t index);

    /// A live corner other than `skipA`, `skipB`, `skipC` that lies in A, B, C, or -1 when none does.
    std::int32_t findInside(glm::vec2 A, glm::vec2 B, glm::vec2 C, std::int32_t skipA, std::int32_t skipB,
                            std::int32_t skipC) const;

    bool alive(std::int32_t index) const { return alive_[index] != 0; }

private:
    struct Node {
        float xmin, xmax, ymin, ymax;
        std::int32_t first; // leaf: first slot in order_; inner: index of the right child (left is next)
        std::int32_t count; // leaf: number of slots; inner: 0
        std::int32_t parent;
        std::int32_t alive; // live corners below this node
    };
    std::int32_t build(std::int32_t parent, std::int32_t begin, std::int32_t end);

    std::vector<glm::vec2> points_;
    std::vector<std::int32_t> order_; // corner indices grouped by leaf
    std::vector<std::int32_t> leafOf_;
    std::vector<std::uint8_t> alive_;
    std::vector<Node> nodes_;
    mutable std::vector<std::int32_t> stack_;
};

} // namespace tw
