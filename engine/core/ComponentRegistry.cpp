/*
 * Stores component types under both name and C++ type, and uses them to create components and call
 * their operations. byName_ owns each TypeInfo, while byType_ only points into it.
 */
#include "engine/core/ComponentRegistry.hpp"

#include <stdexcept>

namespace tw {

TypeInfo& ComponentRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Checked before either map changes, so a duplicate name leaves the registry as it was.
    if (byName_.count(info->name)) throw std::logic_error("component type registered twice: " + info->name);
    TypeInfo& ref = *info;
    byType_[ref.type] = &ref;
    byName_.emplace(ref.name, std::move(info));
    return ref;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    const TypeInfo* info = find(name);
    if (!info) return nullptr;
    auto c = info->create();
    // typeName and call depend on this pointer, which a component constructed directly lacks.
    c->type_ = info;
    return c;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_)
        out.push_back(n);
    return out;
}

bool ComponentRegistry::call(Component& c, std::string_view operation) {
    const TypeInfo* info = c.typeInfo();
    if (!info) return false;
    auto it = info->operations.find(operation);
    if (it == info->operations.end()) return false;
    // The guard absorbs an exception from the operation, so true means the operation was found and
    // run, not that it succeeded.
    c.guard(operation, [&] { it->second(c); });
    return true;
}

namespace detail {
Component* findComponentByTypeName(SceneObject& o, std::string_view type) {
    for (auto& c : o.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}
} // namespace detail

} // namespace tw
