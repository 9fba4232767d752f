#pragma once

#include "engine/core/FieldsFwd.hpp"

#include <string>

namespace tw {

/// An animation controller named by its path under content/ ("anim/fade.anim.json").
struct AnimControllerRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AnimControllerRef&) const = default;
};

template <> struct FieldCodec<AnimControllerRef> {
    static void read(const nlohmann::json& j, AnimControllerRef& v, FieldContext& ctx);
    static nlohmann::json write(const AnimControllerRef& v);
};

} // namespace tw
