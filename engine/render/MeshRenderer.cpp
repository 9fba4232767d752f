/*
 * Finds the mesh through the object's MeshFilter at each call and measures its world box from the
 * vertices. Nothing is cached, so bounds() costs a full pass over them.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/MeshFilter.hpp"

#include <limits>

namespace tw {

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.field("materials", &MeshRenderer::materials).field("sortingOrder", &MeshRenderer::sortingOrder);
}

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    const MeshFilter* filter = object().getComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const std::shared_ptr<const Mesh> m = mesh();
    // Without vertices the loop below would leave lo above hi, so the object's position stands in.
    if (!m || m->vertices.empty()) return {transform().position(), glm::vec3(0.0f)};
    const glm::mat4 world = transform().worldMatrix();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // Transforming each vertex, not the corners of a local box, keeps the result tight under
    // rotation.
    for (const glm::vec3& v : m->vertices) {
        const glm::vec3 w = glm::vec3(world * glm::vec4(v, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::fromMinMax(lo, hi);
}

} // namespace tw
