#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>

namespace tw {

/// The mesh holder: gives its object's mesh renderer the mesh to draw. Copies of the object share
/// the mesh; replace it to give a copy its own.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    static void describe(Fields<MeshFilter>& f);
};

} // namespace tw
