#pragma once

#include "engine/physics2d/Collider2D.hpp"

namespace tw {

/// A solid rectangle of `size`, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size);

    static void describe(Fields<BoxCollider2D>& f);
    ColliderShape2D shape() const override;
    bool hasShape(const ColliderShape2D& built) const override;

private:
    glm::vec2 size_{1.0f, 1.0f};
};

} // namespace tw
