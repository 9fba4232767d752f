#pragma once

#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <string>

namespace tw {

class Component;
class Log;
class SceneObject;

/// One thing a button does when clicked: call the public operation `operation` of the component
/// `target`. In content: {"target": "#id/Type", "operation": "Name"}; with "#id" alone the first
/// component of that object that has the operation is taken.
struct ClickBinding {
    Ref<Component> target;
    std::string operation;

    /// Calls the operation; a gone target or an unknown operation is logged (about `from`).
    void invoke(Log& log, const SceneObject& from) const;
};

template <> struct FieldCodec<ClickBinding> {
    static void read(const nlohmann::json& j, ClickBinding& v, FieldContext& ctx);
    static nlohmann::json write(const ClickBinding& v);
    static void copy(const ClickBinding& src, ClickBinding& dst, const CopyMap& map);
};

} // namespace tw
