/*
 * Finds the main camera and converts between world, clip and pixel space. Both pixel conversions
 * go through viewProjection with the camera's present transform, while other callers may pass a
 * pose of their own, such as a blended one. The matrix takes its extents from halfExtents, so the
 * conversions follow the same narrow-viewport rule as drawing.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace tw {

void Camera::describe(Fields<Camera>& f) {
    f.field("size", &Camera::size, limit::positive(kWorldCoordinateLimit))
        .field("narrowestAspect", &Camera::narrowestAspect, limit::range(0.1, 10.0))
        .field("backgroundColor", &Camera::backgroundColor, limit::unit())
        .field("transparencySortMode", &Camera::transparencySortMode)
        .field("transparencySortAxis", &Camera::transparencySortAxis);
}

Camera* Camera::main(const Scene& scene) {
    for (SceneObject* o : scene.findAllWithTag("MainCamera"))
        if (Camera* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    // Without a usable tagged camera, the first active one in scene order is taken, leaving out
    // objects about to be removed.
    for (const auto& o : scene.objects())
        if (Camera* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled() && !o->removalPending())
            return c;
    return nullptr;
}

glm::mat4 Camera::viewProjection(const PoseSample& pose, float aspect) const {
    const glm::vec2 h = halfExtents(aspect);
    // Depth is not tested (painter's order), so the z range only has to hold everything in front.
    const glm::mat4 proj = glm::ortho(-h.x, h.x, -h.y, h.y, -1.0e4f, 1.0e4f);
    const glm::mat4 camera = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
    return proj * glm::inverse(camera);
}

float Camera::sortDepth(const PoseSample& pose, const glm::vec3& p) const {
    switch (transparencySortMode) {
    case TransparencySortMode::Perspective:
        return glm::length(p - pose.position);
    case TransparencySortMode::CustomAxis:
        return glm::dot(p, transparencySortAxis);
    case TransparencySortMode::Default:
    case TransparencySortMode::Orthographic:
        break;
    }
    // Signed distance along the camera's forward axis: for an unrotated camera at z = -10, a point
    // at z = 2 gives 12, and points behind it give negative values.
    return glm::dot(p - pose.position, pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::vec2 Camera::screenToWorld(glm::vec2 pixel, glm::ivec2 viewport) const {
    const float aspect = viewport.y > 0 ? static_cast<float>(viewport.x) / viewport.y : 1.0f;
    // Pixel y grows downwards and clip y upwards, hence the flip. With size 5 and 800 x 600
    // pixels, pixel (800, 0) becomes (1, 1), about (6.67, 5) from an unrotated camera.
    const glm::vec2 ndc{pixel.x / std::max(1, viewport.x) * 2.0f - 1.0f,
                        1.0f - pixel.y / std::max(1, viewport.y) * 2.0f};
    const glm::mat4 inv = glm::inverse(viewProjection(PoseSample::of(transform()), aspect));
    // An orthographic matrix leaves w at 1, so no divide is needed.
    const glm::vec4 w = inv * glm::vec4(ndc, 0.0f, 1.0f);
    return {w.x, w.y};
}

glm::vec2 Camera::worldToScreen(glm::vec3 world, glm::ivec2 viewport) const {
    const float aspect = viewport.y > 0 ? static_cast<float>(viewport.x) / viewport.y : 1.0f;
    const glm::vec4 c = viewProjection(PoseSample::of(transform()), aspect) * glm::vec4(world, 1.0f);
    return {(c.x * 0.5f + 0.5f) * viewport.x, (0.5f - c.y * 0.5f) * viewport.y};
}

} // namespace tw
