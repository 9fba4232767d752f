#pragma once

#include "engine/core/FieldsFwd.hpp"
#include "engine/physics3d/Collider3D.hpp"

#include <glm/glm.hpp>

namespace tw {

/// A box-shaped trigger volume: it blocks nothing, and when a character mover comes to overlap it,
/// onTriggerEnter3D goes to the components of both objects (each told the other's collider).
/// The check runs once per fixed step; an overlap that lasts is reported once.
class BoxTrigger3D : public Collider3D {
public:
    /// Full extents of the box, in the object's local units.
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    /// Centre of the box in the object's local space.
    glm::vec3 center{0.0f};

    static void describe(Fields<BoxTrigger3D>& f);
    Kind kind() const override { return Kind::Trigger; }

protected:
    std::unique_ptr<btCollisionShape> makeShape() override;
    bool shapeOutdated() const override { return size != builtSize_ || center != builtCenter_; }

private:
    glm::vec3 builtSize_{0.0f};
    glm::vec3 builtCenter_{0.0f};
};

} // namespace tw
