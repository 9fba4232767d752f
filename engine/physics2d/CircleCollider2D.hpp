#pragma once

#include "engine/physics2d/Collider2D.hpp"

namespace tw {

/// A solid disc; its radius scales with the largest axis of its object's scale.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void describe(Fields<CircleCollider2D>& f);
    ColliderShape2D shape() const override;
    bool hasShape(const ColliderShape2D& built) const override;

private:
    float radius_ = 0.5f;
};

} // namespace tw
