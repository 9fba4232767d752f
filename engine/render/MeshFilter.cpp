/*
 * Exposes the mesh holder's one field to content under the key "mesh".
 */
#include "engine/render/MeshFilter.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/render/MeshCodec.hpp"

namespace tw {

void MeshFilter::describe(Fields<MeshFilter>& f) {
    f.field("mesh", &MeshFilter::mesh);
}

} // namespace tw
