#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldLimit.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tw {

class Runtime;

/// A field value that does not fit its field. `where` is a JSON pointer inside the value ("" for the value
/// itself).
struct FieldError : std::runtime_error {
    FieldError(const std::string& problem, std::string pointer = {})
        : std::runtime_error(problem), where(std::move(pointer)) {}
    std::string where;
};

/// What reading a field may need from the scene being built.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    /// The object with content id `id` (without '#') in the tree being built, or null.
    virtual SceneObject* resolveObject(std::string_view id) = 0;
    /// Index of a named layer, or -1.
    virtual int layerIndex(std::string_view name) = 0;
    /// The runtime the content is built for, or null; asset fields reach their loaders through it.
    virtual Runtime* runtime() { return nullptr; }
    /// Throws FieldError when `path` may not name an asset (absolute, or leaving the content folder).
    /// The content loader asks the asset service; other contexts accept every path, and lookups
    /// refuse such paths anyway.
    virtual void confineAssetPath(std::string_view path) { (void)path; }
};

/// Source → copy maps used while copying a tree, so that references inside it follow the copy.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    template <class T> T* map(T* p) const {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            auto it = objects.find(p);
            return it == objects.end() ? p : static_cast<T*>(it->second);
        } else {
            auto it = components.find(p);
            return it == components.end() ? p : dynamic_cast<T*>(it->second);
        }
    }
};

template <class T> void copyField(const T& src, T& dst, const CopyMap& map);

namespace detail {
inline std::string numberText(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}
/// Throws unless `x` is a finite number within the content limit.
inline void checkContentNumber(double x) {
    if (!std::isfinite(x) || std::fabs(x) > kContentNumberLimit)
        throw FieldError("a number must be finite and within +/-" + numberText(kContentNumberLimit) +
                         " (found " + numberText(x) + ")");
}
inline void checkLimit(double x, const FieldLimit& l, const std::string& where) {
    const bool low = l.minExclusive ? !(x > l.min) : !(x >= l.min);
    if (low || !(x <= l.max))
        throw FieldError(std::string("must be ") + (l.minExclusive ? "greater than " : "between ") +
                             numberText(l.min) + (l.minExclusive ? " and at most " : " and ") +
                             numberText(l.max) + " (found " + numberText(x) + ")",
                         where);
}
inline const char* jsonKind(const nlohmann::json& j) {
    return j.type_name();
}
[[noreturn]] inline void expected(const char* what, const nlohmann::json& j) {
    throw FieldError(std::string("expected ") + what + ", found " + jsonKind(j));
}
/// Runs `f`, prefixing "/segment" to the JSON path of any FieldError it throws.
template <class F> void withPath(const std::string& segment, F&& f) {
    try {
        f();
    } catch (FieldError& e) {
        e.where = "/" + segment + e.where;
        throw;
    }
}
/// Component ref "#id/Type" or "#id": finds the component of type T (named Type when given).
Component* findComponentByTypeName(SceneObject& o, std::string_view type);
} // namespace detail

/// Values a FieldLimit applies to: numbers, float vectors and lists of them.
template <class T>
concept LimitedValue =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;
template <class T>
concept LimitedField = LimitedValue<T> ||(
    requires { typename T::value_type; } &&
    requires(const T& v) {
        v.size();
        v[0];
    } &&
    LimitedValue<typename T::value_type>);

/// Checks a field value against its limit: numbers directly, vectors element by element, lists entry by
/// entry.
template <LimitedField T> void checkFieldLimit(const T& v, const FieldLimit& l) {
    if constexpr (std::is_arithmetic_v<T>) {
        detail::checkLimit(static_cast<double>(v), l, "");
    } else if constexpr (LimitedValue<T>) {
        for (int i = 0; i < T::length(); ++i)
            detail::checkLimit(static_cast<double>(v[i]), l, "/" + std::to_string(i));
    } else {
        if (v.size() > l.maxItems)
            throw FieldError("at most " + std::to_string(l.maxItems) + " entries (found " +
                             std::to_string(v.size()) + ")");
        for (std::size_t i = 0; i < v.size(); ++i)
            detail::withPath(std::to_string(i), [&] { checkFieldLimit(v[i], l); });
    }
}

template <> struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& v, FieldContext&) {
        if (!j.is_boolean()) detail::expected("a boolean", j);
        v = j.get<bool>();
    }
    static nlohmann::json write(const bool& v) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const nlohmann::json& j, T& v, FieldContext&) {
        if (!j.is_number_integer()) detail::expected("an integer", j);
        if (j.is_number_unsigned() &&
            j.get<unsigned long long>() >
                static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            throw FieldError("integer out of range");
        auto x = j.get<long long>();
        if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
            x > static_cast<long long>(std::numeric_limits<T>::max()))
            throw FieldError("integer out of range");
        v = static_cast<T>(x);
    }
    static nlohmann::json write(const T& v) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const nlohmann::json& j, T& v, FieldContext&) {
        if (!j.is_number()) detail::expected("a number", j);
        const double x = j.get<double>();
        detail::checkContentNumber(x);
        v = static_cast<T>(x);
    }
    static nlohmann::json write(const T& v) { return v; }
};

template <> struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& v, FieldContext&) {
        if (!j.is_string()) detail::expected("a string", j);
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

template <int N, class V> struct VecCodec {
    static void read(const nlohmann::json& j, V& v, FieldContext&) {
        if (!j.is_array() || j.size() < (N == 4 ? 3u : static_cast<unsigned>(N)) || j.size() > N)
            throw FieldError("expected an array of " + std::to_string(N) + " numbers");
        if constexpr (N == 4) v[3] = 1.0f; // colours may leave out alpha
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw FieldError("expected a number", "/" + std::to_string(i));
            const double x = j[i].get<double>();
            detail::withPath(std::to_string(i), [&] { detail::checkContentNumber(x); });
            v[static_cast<int>(i)] = static_cast<float>(x);
        }
    }
    static nlohmann::json write(const V& v) {
        auto a = nlohmann::json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
};
template <> struct FieldCodec<glm::vec2> : VecCodec<2, glm::vec2> {};
template <> struct FieldCodec<glm::vec3> : VecCodec<3, glm::vec3> {};
template <> struct FieldCodec<glm::vec4> : VecCodec<4, glm::vec4> {};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const nlohmann::json& j, E& v, FieldContext&) {
        if (j.is_number_integer()) {
            const auto& names = EnumNames<E>::names;
            const long long x = j.is_number_unsigned() ? -1 : j.get<long long>();
            if (!names.empty() && (x < 0 || x >= static_cast<long long>(names.size())))
                throw FieldError("enum value out of range (0 to " + std::to_string(names.size() - 1) + ")");
            if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                throw FieldError("integer out of range");
            v = static_cast<E>(x);
            return;
        }
        if (j.is_string()) {
            const auto& names = EnumNames<E>::names;
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<E>(i);
                    return;
                }
            throw FieldError("unknown value \"" + j.get<std::string>() + "\"");
        }
        detail::expected("an enum name or integer", j);
    }
    static nlohmann::json write(const E& v) {
        const auto& names = EnumNames<E>::names;
        auto i = static_cast<std::size_t>(v);
        if (i < names.size()) return std::string(names[i]);
        return static_cast<int>(v);
    }
};

template <> struct FieldCodec<LayerMask> {
    static void read(const nlohmann::json& j, LayerMask& v, FieldContext& ctx) {
        if (j.is_number_integer()) {
            v.bits = static_cast<std::uint32_t>(j.get<long long>());
            return;
        }
        auto one = [&](const nlohmann::json& name, const std::string& where) {
            if (!name.is_string()) throw FieldError("expected a layer name", where);
            int i = ctx.layerIndex(name.get<std::string>());
            if (i < 0) throw FieldError("unknown layer \"" + name.get<std::string>() + "\"", where);
            v.bits |= 1u << i;
        };
        v.bits = 0;
        if (j.is_string())
            one(j, "");
        else if (j.is_array())
            for (std::size_t i = 0; i < j.size(); ++i)
                one(j[i], "/" + std::to_string(i));
        else
            detail::expected("a layer name, a list of layer names or a bit mask", j);
    }
    static nlohmann::json write(const LayerMask& v) { return v.bits; }
};

/// References: "#id" for an object, "#id/Type" (or "#id" for the first fitting one) for a component, null for
/// none.
template <class T> struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string() || j.get<std::string>().rfind('#', 0) != 0)
            throw FieldError("expected a reference \"#id\" or null");
        // Ids of objects inside prefab instances contain '/' ("enemy1/eye"), so the whole text is
        // tried as an object id first; a component reference names its type after the last '/'.
        const std::string text = j.get<std::string>().substr(1);
        SceneObject* o = ctx.resolveObject(text);
        std::string type;
        std::string id = text;
        if constexpr (!std::is_base_of_v<SceneObject, T>) {
            if (!o)
                if (auto slash = text.rfind('/'); slash != std::string::npos) {
                    id = text.substr(0, slash);
                    type = text.substr(slash + 1);
                    o = ctx.resolveObject(id);
                }
        }
        if (!o) throw FieldError("dangling reference \"#" + text + "\": no object with that id");
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            v.reset(o);
        } else {
            T* found = type.empty() ? o->getComponent<T>()
                                    : dynamic_cast<T*>(detail::findComponentByTypeName(*o, type));
            if (!found)
                throw FieldError("dangling reference \"#" + text + "\": the object has no such component");
            v.reset(found);
        }
    }
    static nlohmann::json write(const Ref<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            return "#" + (v->id().empty() ? v->name() : v->id());
        } else {
            const SceneObject& o = v->object();
            return "#" + (o.id().empty() ? o.name() : o.id()) + "/" + std::string(v->typeName());
        }
    }
    static void copy(const Ref<T>& src, Ref<T>& dst, const CopyMap& map) { dst.reset(map.map(src.get())); }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& v, FieldContext& ctx) {
        if (!j.is_array()) detail::expected("an array", j);
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            detail::withPath(std::to_string(i), [&] { FieldCodec<T>::read(j[i], out[i], ctx); });
        v = std::move(out);
    }
    static nlohmann::json write(const std::vector<T>& v) {
        auto a = nlohmann::json::array();
        for (const auto& x : v)
            a.push_back(FieldCodec<T>::write(x));
        return a;
    }
    static void copy(const std::vector<T>& src, std::vector<T>& dst, const CopyMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            copyField(src[i], dst[i], map);
    }
};

template <class T>
concept HasCopy = requires(const T& s, T& d, const CopyMap& m) {
    FieldCodec<T>::copy(s, d, m);
};

/// Copies one field value; references inside a copied tree follow the copy.
template <class T> void copyField(const T& src, T& dst, const CopyMap& map) {
    if constexpr (HasCopy<T>)
        FieldCodec<T>::copy(src, dst, map);
    else
        dst = src;
}

} // namespace tw
