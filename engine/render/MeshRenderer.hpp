#pragma once

#include "engine/core/FieldsFwd.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MaterialCodec.hpp"
#include "engine/render/Renderer.hpp"

#include <memory>
#include <vector>

namespace tw {

class Mesh;

/// Draws the mesh of its object's mesh holder (MeshFilter), submesh i with material i. A submesh
/// without a material is not drawn; extra materials are ignored.
class MeshRenderer : public Renderer {
public:
    std::vector<std::shared_ptr<Material>> materials;
    int sortingOrder = 0;

    MeshRenderer() : Renderer(Kind::Mesh) {}
    static void describe(Fields<MeshRenderer>& f);

    void setMaterials(std::vector<std::shared_ptr<Material>> list) { materials = std::move(list); }
    /// The mesh to draw: the holder's, or null.
    std::shared_ptr<const Mesh> mesh() const;

    int drawOrder() const override { return sortingOrder; }
    Bounds bounds() const override;
};

} // namespace tw
