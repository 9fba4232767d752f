#pragma once

#include "engine/core/FieldCodec.hpp"

#include <string>

namespace tw {

/// An animation controller named by its path under content/ ("anim/fade.anim.json").
struct AnimControllerRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AnimControllerRef&) const = default;
};

template <> struct FieldCodec<AnimControllerRef> {
    static void read(const nlohmann::json& j, AnimControllerRef& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.path.clear();
            return;
        }
        if (!j.is_string()) detail::expected("an animation controller path", j);
        ctx.confineAssetPath(j.get<std::string>());
        v.path = j.get<std::string>();
    }
    static nlohmann::json write(const AnimControllerRef& v) {
        if (v.empty()) return nullptr;
        return v.path;
    }
};

} // namespace tw
