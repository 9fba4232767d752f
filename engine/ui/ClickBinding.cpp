/*
 * Reads, writes, copies and runs the link between a button and a named operation. Reading resolves
 * the target to a component and checks the operation against those registered for its type, so
 * mistakes in content surface as errors that carry a JSON path. Running checks both again, since
 * the target can disappear after loading.
 */
#include "engine/ui/ClickBinding.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"

namespace tw {

void ClickBinding::invoke(Log& log, const SceneObject& from) const {
    Component* c = target.get();
    if (!c) {
        log.error("Button click: the target of \"" + operation + "\" is gone", &from);
        return;
    }
    if (!ComponentRegistry::call(*c, operation))
        log.error("Button click: " + std::string(c->typeName()) + " has no operation \"" + operation + "\"",
                  &from);
}

namespace {
// False also for a component without type information, so the search in read() passes over it.
bool hasOperation(const Component& c, std::string_view op) {
    const TypeInfo* t = c.typeInfo();
    return t && t->operations.find(op) != t->operations.end();
}
} // namespace

void FieldCodec<ClickBinding>::read(const nlohmann::json& j, ClickBinding& v, FieldContext& ctx) {
    if (!j.is_object())
        detail::expected("a click binding {\"target\": \"#id/Type\", \"operation\": \"Name\"}", j);
    // Unknown keys are refused, so a misspelt one is reported by name instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "operation")
            throw FieldError("unknown click binding key \"" + it.key() + "\"", "/" + it.key());
    if (!j.contains("operation") || !j["operation"].is_string() || j["operation"].get<std::string>().empty())
        throw FieldError("a click binding needs an \"operation\" name", "/operation");
    // rfind with position 0 tests only whether the text starts with '#'.
    if (!j.contains("target") || !j["target"].is_string() ||
        j["target"].get<std::string>().rfind('#', 0) != 0)
        throw FieldError("a click binding needs a \"target\" \"#id/Type\"", "/target");
    const std::string op = j["operation"].get<std::string>();
    std::string text = j["target"].get<std::string>().substr(1);
    std::string type;
    // "#menu/Panel" gives the id "menu" and the type "Panel"; "#menu" leaves the type empty, which
    // selects the search by operation below.
    if (auto slash = text.find('/'); slash != std::string::npos) {
        type = text.substr(slash + 1);
        text = text.substr(0, slash);
    }
    SceneObject* o = ctx.resolveObject(text);
    if (!o) throw FieldError("dangling reference \"#" + text + "\": no object with that id", "/target");
    Component* found = nullptr;
    if (!type.empty()) {
        found = detail::findComponentByTypeName(*o, type);
        if (!found)
            throw FieldError("dangling reference \"#" + text + "/" + type +
                                 "\": the object has no such component",
                             "/target");
        if (!hasOperation(*found, op))
            throw FieldError(type + " has no operation \"" + op + "\"", "/operation");
    } else {
        for (const auto& c : o->components())
            if (hasOperation(*c, op)) {
                found = c.get();
                break;
            }
        if (!found)
            throw FieldError("no component of \"#" + text + "\" has an operation \"" + op + "\"",
                             "/operation");
    }
    // Assigned only after every check has passed, so a thrown error leaves v as it was.
    v.target.reset(found);
    v.operation = op;
}

nlohmann::json FieldCodec<ClickBinding>::write(const ClickBinding& v) {
    return {{"target", FieldCodec<Ref<Component>>::write(v.target)}, {"operation", v.operation}};
}

void FieldCodec<ClickBinding>::copy(const ClickBinding& src, ClickBinding& dst, const CopyMap& map) {
    dst.operation = src.operation;
    // The pointer goes through the map instead of being copied as it is, so a target that was
    // cloned along can be replaced by its clone.
    dst.target.reset(map.map(src.target.get()));
}

} // namespace tw
