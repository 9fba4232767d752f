#pragma once

#include "engine/core/FieldCodec.hpp"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace tw {

/// One public field of a component type, as content, copies and the inspector see it.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read; // throws FieldError
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(const Component&, Component&, const CopyMap&)> copy;
};

/// A registered component type: exact class name, factory, fields and operations callable by name.
struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::uint8_t hooks = 3; // Component::Hooks it overrides
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> operations;
    /// Checks that need several fields at once, run after content has set them all; throws FieldError
    /// (its `where` a JSON path below the component). Null when the type has none.
    std::function<void(const Component&)> check;

    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

/// Builder handed to `T::describe(Fields<T>&)`.
template <class T> class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class M> Fields& field(std::string name, M T::*member) {
        return add(std::move(name), member, nullptr);
    }

    /// A field whose numbers must keep `limit` when content sets it.
    template <LimitedField M> Fields& field(std::string name, M T::*member, FieldLimit limit) {
        return add(std::move(name), member, std::make_shared<const FieldLimit>(limit));
    }

    /// An operation callable by name: a member function of T, or any callable taking a T&.
    template <class F>
    requires std::invocable<F&, T&> Fields& operation(std::string name, F op) {
        info_.operations[std::move(name)] = [op = std::move(op)](Component& c) mutable {
            std::invoke(op, static_cast<T&>(c));
        };
        return *this;
    }

private:
    template <class M> Fields& add(std::string name, M T::*member, std::shared_ptr<const FieldLimit> limit) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member, limit](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            M& value = static_cast<T&>(c).*member;
            c.onFieldsWritten(); // first: a read that throws half-way has still changed the field
            FieldCodec<M>::read(j, value, ctx);
            if constexpr (LimitedField<M>)
                if (limit) checkFieldLimit(value, *limit);
        };
        f.write = [member](const Component& c) {
            return FieldCodec<M>::write(static_cast<const T&>(c).*member);
        };
        f.copy = [member](const Component& s, Component& d, const CopyMap& map) {
            d.onFieldsWritten();
            copyField(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo& info_;
};

/// A type with `void checkFields() const`, called once content has set its fields.
template <class T>
concept FieldChecked = requires(const T& t) {
    t.checkFields();
};

template <class T>
concept Describable = requires(Fields<T>& f) {
    T::describe(f);
};

/// Name → factory registry of component types. Each module registers its own types.
class ComponentRegistry {
public:
    template <class T> TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = std::type_index(typeid(T));
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->hooks = Component::hooksOf<T>();
        if constexpr (Describable<T>) {
            Fields<T> f(*info);
            T::describe(f);
        }
        if constexpr (FieldChecked<T>)
            info->check = [](const Component& c) { static_cast<const T&>(c).checkFields(); };
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    /// A new component of the named type, or null when the name is unknown.
    std::unique_ptr<Component> create(std::string_view name) const;
    /// Registered names in alphabetical order.
    std::vector<std::string> names() const;
    /// Calls a public operation by name; false when the component's type has none of that name.
    static bool call(Component& c, std::string_view operation);

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

} // namespace tw
