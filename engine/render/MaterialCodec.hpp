#pragma once

#include "engine/core/FieldsFwd.hpp"
#include "engine/render/Material.hpp"

#include <memory>

namespace tw {

/// A material in content: {"shader": "Strata/Opaque", "mainTexture": "art/ground.png", "color": [r, g, b,
/// a]}.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void read(const nlohmann::json& j, std::shared_ptr<Material>& v, FieldContext& ctx);
    static nlohmann::json write(const std::shared_ptr<Material>& v);
};

} // namespace tw
