/*
 * Reads and writes a prefab path as a JSON string; null reads as an empty path, and a refused path
 * throws before v changes.
 */
#include "engine/core/PrefabRef.hpp"

#include "engine/core/FieldCodec.hpp"

namespace tw {

void FieldCodec<PrefabRef>::read(const nlohmann::json& j, PrefabRef& v, FieldContext& ctx) {
    if (j.is_null()) {
        v.path.clear();
        return;
    }
    if (!j.is_string()) detail::expected("a prefab path", j);
    ctx.confineAssetPath(j.get<std::string>());
    v.path = j.get<std::string>();
}

nlohmann::json FieldCodec<PrefabRef>::write(const PrefabRef& v) {
    return v.path;
}

} // namespace tw
