#pragma once

#include "engine/physics2d/Collider2D.hpp"

namespace tw {

/// Any simple polygon, concave too, given as a ring of points in either winding. On a dynamic body (and
/// as a trigger) it is split into convex pieces; on a static or kinematic body it is a closed chain, so
/// that a ball rolling over the joins between its edges never snags. Points may be rewritten at run time.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);

    static void describe(Fields<PolygonCollider2D>& f);
    ColliderShape2D shape() const override;
    bool hasShape(const ColliderShape2D& built) const override;

private:
    std::vector<glm::vec2> points_;
};

} // namespace tw
