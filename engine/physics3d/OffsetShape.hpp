#pragma once

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include <memory>

namespace tw {

/// A convex shape moved away from its object's origin: a one-child compound that owns its child.
class OffsetShape : public btCompoundShape {
public:
    OffsetShape(std::unique_ptr<btConvexShape> child, glm::vec3 offset)
        : btCompoundShape(false, 1), child_(std::move(child)) {
        btTransform at;
        at.setIdentity();
        at.setOrigin(btVector3(offset.x, offset.y, offset.z));
        addChildShape(at, child_.get());
    }

private:
    std::unique_ptr<btConvexShape> child_;
};

} // namespace tw
