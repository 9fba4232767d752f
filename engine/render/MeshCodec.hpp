#pragma once

#include "engine/core/FieldsFwd.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>

namespace tw {

/// A mesh written out in content (small fixtures and hand-made shapes):
/// {"vertices": [[x, y, z?], ...], "uv": [[u, v], ...], "colors": [[r, g, b, a?], ...],
///  "submeshes": [[i0, i1, i2, ...], ...]}. uv and colors may be left out; indices must name vertices.
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static void read(const nlohmann::json& j, std::shared_ptr<Mesh>& v, FieldContext& ctx);
    static nlohmann::json write(const std::shared_ptr<Mesh>& v);
};

} // namespace tw
