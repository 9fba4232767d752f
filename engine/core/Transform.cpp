/*
 * Stores a pose relative to the parent and works out world values by walking up the parent chain
 * on each call, with nothing cached. The world setters convert their argument into the parent's
 * space and go through the local setters, which bump the version, note the write in the scene and
 * then tell the pose watchers. writeBackPose makes the same conversion but leaves the watchers
 * out.
 */
#include "engine/core/Transform.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace tw {

namespace {
const Transform* parentTransform(const SceneObject& o) {
    return o.parent() ? &o.parent()->transform() : nullptr;
}
} // namespace

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++version_;
    owner_.scene().notePoseWrite();
    owner_.poseChanged();
}
void Transform::setLocalRotation(const glm::quat& r) {
    // Products of quaternions drift from unit length, so the rotation is normalized on each write;
    // the matrix and angle code relies on unit length.
    localRotation_ = glm::normalize(r);
    ++version_;
    owner_.scene().notePoseWrite();
    owner_.poseChanged();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++version_;
    owner_.scene().notePoseWrite();
    owner_.poseChanged();
}

// Scale applies first, then rotation, then translation: with position (5,0,0), a 90 degree turn
// about z and scale 2, the point (1,0,0) goes to (2,0,0), (0,2,0) and finally (5,2,0).
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
    const Transform* p = parentTransform(owner_);
    return p ? p->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parentTransform(owner_);
    return p ? glm::vec3(p->worldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
    const Transform* p = parentTransform(owner_);
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform(owner_);
    return p ? p->lossyScale() * localScale_ : localScale_;
}

// Needs an invertible parent matrix, so no ancestor may have a zero scale on any axis.
void Transform::setPosition(const glm::vec3& worldPosition) {
    const Transform* p = parentTransform(owner_);
    setLocalPosition(p ? glm::vec3(glm::inverse(p->worldMatrix()) * glm::vec4(worldPosition, 1.0f))
                       : worldPosition);
}

void Transform::setRotation(const glm::quat& worldRotation) {
    const Transform* p = parentTransform(owner_);
    // World is parent times local, so the parent's turn is undone on the left: 90 degrees wanted
    // under a parent at 30 stores 60.
    setLocalRotation(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
}

void Transform::writeBackPose(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    const Transform* p = parentTransform(owner_);
    // Both fields are written directly because the setters would call poseChanged.
    localPosition_ =
        p ? glm::vec3(glm::inverse(p->worldMatrix()) * glm::vec4(worldPosition, 1.0f)) : worldPosition;
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
    version_ += 2;
    owner_.scene().notePoseWrite();
    owner_.scene().notePoseWrite();
}

void Transform::rotateZ(float degrees) {
    // Multiplying on the right turns about the object's own z axis; on the left it would be the
    // parent's.
    setLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

float Transform::angleZ() const {
    glm::vec3 r = rotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(r.y, r.x));
}

void Transform::setAngleZ(float degrees) {
    // Replaces the whole world rotation, so any tilt about x or y is dropped.
    setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

void Transform::setLocalAngleZ(float degrees) {
    setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

std::uint64_t Transform::changeStamp() const {
    // Versions of 3 here, 2 in the parent and 5 in the root give 10, and a write to any of them
    // raises the sum.
    std::uint64_t stamp = version_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent())
        stamp += p->transform().version_;
    return stamp;
}

} // namespace tw
