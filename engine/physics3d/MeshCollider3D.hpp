#pragma once

#include "engine/physics3d/Collider3D.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>

namespace tw {

/// A static collider made of a triangle mesh: every triangle of every submesh of its shared mesh,
/// in the object's local space.
class MeshCollider3D : public Collider3D {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    /// Sets the mesh; the collider follows later edits of the mesh too (through its version).
    void setSharedMesh(std::shared_ptr<const Mesh> mesh);

protected:
    std::unique_ptr<btCollisionShape> makeShape() override;
    bool shapeOutdated() const override { return mesh_ && mesh_->version != builtVersion_; }

private:
    std::shared_ptr<const Mesh> mesh_;
    std::uint64_t builtVersion_ = 0;
};

} // namespace tw
