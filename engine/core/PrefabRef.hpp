#pragma once

#include "engine/core/FieldsFwd.hpp"

#include <string>

namespace tw {

class SceneObject;

/// A prefab named by its path under content/ ("prefabs/star.prefab.json").
struct PrefabRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const PrefabRef&) const = default;
};

/// Where prefab templates come from (the content library). Templates are never live; copies are.
class PrefabSource {
public:
    virtual ~PrefabSource() = default;
    /// The root of the loaded template; throws ContentError when the file is missing or bad.
    virtual const SceneObject& prefabRoot(const std::string& path) = 0;
};

template <> struct FieldCodec<PrefabRef> {
    static void read(const nlohmann::json& j, PrefabRef& v, FieldContext& ctx);
    static nlohmann::json write(const PrefabRef& v);
};

} // namespace tw
