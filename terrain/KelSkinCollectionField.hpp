#pragma once

#include "terrain/KelSkinCollection.hpp"
#include "terrain/KelSkinLibrary.hpp"

#include "engine/content/AssetService.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/FieldCodec.hpp"
#include "engine/core/Runtime.hpp"

#include <memory>

namespace tw {

/// A skin collection field in content: its path under content/ ("terrain/ground.skins.json") or
/// null. The collection is loaded (once per path) while the scene is read, so a bad file is a
/// load error of the scene that names it.
template <> struct FieldCodec<std::shared_ptr<KelSkinCollection>> {
    static void read(const nlohmann::json& j, std::shared_ptr<KelSkinCollection>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) detail::expected("a skin collection path", j);
        if (auto why = AssetService::confine(j.get<std::string>())) throw FieldError(*why);
        Runtime* rt = ctx.runtime();
        KelSkinLibrary* lib = rt ? rt->service<KelSkinLibrary>() : nullptr;
        if (!lib)
            throw FieldError("skin collections cannot be loaded here (the terrain module is not registered)");
        try {
            v = lib->collection(j.get<std::string>());
        } catch (const ContentError& e) {
            throw FieldError(std::string("cannot load the skin collection: ") + e.what());
        }
    }
    static nlohmann::json write(const std::shared_ptr<KelSkinCollection>& v) {
        return v ? nlohmann::json(v->AssetPath()) : nlohmann::json();
    }
};

} // namespace tw
