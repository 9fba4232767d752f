/*
 * Converts a controller reference to and from JSON, where null stands for an empty path.
 */
#include "engine/anim/AnimControllerRef.hpp"

#include "engine/core/FieldCodec.hpp"

namespace tw {

void FieldCodec<AnimControllerRef>::read(const nlohmann::json& j, AnimControllerRef& v, FieldContext& ctx) {
    if (j.is_null()) {
        v.path.clear();
        return;
    }
    if (!j.is_string()) detail::expected("an animation controller path", j);
    // Runs before the assignment, so a throw here leaves v unchanged.
    ctx.confineAssetPath(j.get<std::string>());
    v.path = j.get<std::string>();
}

nlohmann::json FieldCodec<AnimControllerRef>::write(const AnimControllerRef& v) {
    if (v.empty()) return nullptr;
    return v.path;
}

} // namespace tw
