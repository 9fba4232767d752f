#pragma once

#include "engine/physics2d/Collider2D.hpp"

namespace tw {

/// An open polyline of two-sided segments: things collide with it from either side.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);

    static void describe(Fields<EdgeCollider2D>& f);
    ColliderShape2D shape() const override;
    bool hasShape(const ColliderShape2D& built) const override;

private:
    std::vector<glm::vec2> points_;
};

} // namespace tw
