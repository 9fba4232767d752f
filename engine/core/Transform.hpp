#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace tw {

class SceneObject;

/// Position, rotation and scale of a scene object, local to its parent. World values are derived
/// on demand from the parent chain. Every write bumps a version so that physics can tell a pose
/// written by code from one it wrote itself.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& worldPosition);
    void setRotation(const glm::quat& worldRotation);
    /// setPosition then setRotation, without telling the object's pose watchers: for the physics world
    /// writing a body's pose back after its step, when the colliders watching are its own and already sit
    /// where the library moved them. Versions and pose-write counts move as with the two calls.
    void writeBackPose(const glm::vec3& worldPosition, const glm::quat& worldRotation);
    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const {
        return glm::vec3(worldMatrix() * glm::vec4(local, 1));
    }
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const {
        return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1));
    }

    // 2D helpers: the screen normal is +z.
    /// Turns the object about its own depth axis by `degrees` (counter-clockwise for positive values).
    void rotateZ(float degrees);
    /// World rotation about the screen normal, in degrees (-180..180].
    float angleZ() const;
    void setAngleZ(float degrees);
    void setLocalAngleZ(float degrees);
    glm::vec2 position2D() const {
        auto p = position();
        return {p.x, p.y};
    }
    void setPosition2D(glm::vec2 p) { setPosition({p.x, p.y, position().z}); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    /// Changes whenever this transform or any ancestor is written (a sum of monotonic counters).
    std::uint64_t changeStamp() const;
    std::uint64_t version() const { return version_; }

    SceneObject& object() const { return owner_; }

private:
    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t version_ = 0;
};

} // namespace tw
