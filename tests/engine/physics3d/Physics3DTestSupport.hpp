/*
 * Builds box meshes and a runtime with the 3D physics module, so that tests can place fixed
 * geometry in one call. World3D::box() makes a mesh with boxMesh() and hands it to solid(), which
 * creates the object and its collider.
 */
#pragma once

#include "engine/core/Runtime.hpp"
#include "engine/physics3d/MeshCollider3D.hpp"
#include "engine/physics3d/Physics3DModule.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tw::test {

/// A closed box between two corners, twelve triangles.
inline std::shared_ptr<Mesh> boxMesh(glm::vec3 lo, glm::vec3 hi) {
    auto m = std::make_shared<Mesh>();
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (hi.x,
    // lo.y, hi.z), and the indices below depend on this order.
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    m->submeshes = {{0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3}};
    return m;
}

/// A runtime with the 3D world and helpers to put static geometry into it.
struct World3D {
    Runtime rt;
    Physics3DWorld* world;
    World3D() {
        registerPhysics3D(rt);
        world = rt.system<Physics3DWorld>();
    }
    MeshCollider3D& solid(const std::string& name, std::shared_ptr<Mesh> mesh,
                          glm::vec3 at = glm::vec3(0.0f)) {
        auto& o = rt.scene().createObject(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<MeshCollider3D>();
        c.setSharedMesh(std::move(mesh));
        return c;
    }
    MeshCollider3D& box(const std::string& name, glm::vec3 lo, glm::vec3 hi) {
        return solid(name, boxMesh(lo, hi));
    }
};

} // namespace tw::test
