/*
 * Turns a shared mesh into a Bullet triangle shape, copying the vertices, and records the mesh
 * version it was built from so that a later edit is noticed.
 */
#include "engine/physics3d/MeshCollider3D.hpp"

#include <btBulletCollisionCommon.h>

namespace tw {

namespace {
// A BVH triangle shape that owns the triangle data it points into.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is initialised first, from the raw pointer; moving the unique_ptr afterwards leaves
    // the triangle data at the same address.
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : btBvhTriangleMeshShape(triangles.get(), true), triangles_(std::move(triangles)) {}

private:
    std::unique_ptr<btTriangleMesh> triangles_;
};
} // namespace

void MeshCollider3D::setSharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider3D::makeShape() {
    builtVersion_ = mesh_ ? mesh_->version : 0;
    if (!mesh_) return nullptr;
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto& v = mesh_->vertices;
    for (const auto& sub : mesh_->submeshes)
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            // A triangle with an index past the vertices is skipped, and leftover indices are
            // ignored: 7 indices give two triangles.
            if (sub[i] >= v.size() || sub[i + 1] >= v.size() || sub[i + 2] >= v.size()) continue;
            const auto& a = v[sub[i]];
            const auto& b = v[sub[i + 1]];
            const auto& c = v[sub[i + 2]];
            triangles->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z),
                                   btVector3(c.x, c.y, c.z));
        }
    // Without a shape, the world gives this collider no body.
    if (triangles->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

} // namespace tw
