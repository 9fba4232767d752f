#pragma once

#include "engine/core/FieldCodec.hpp"

#include <filesystem>
#include <string>

namespace tw {

/// A sound clip named by its path: under the generated folder (sounds made at build time) or under
/// content/. "sounds/jump.wav"; the extension may be left out ("sounds/jump" finds .wav, then .ogg).
struct AudioClipRef {
    std::string path;

    bool empty() const { return path.empty(); }
    /// The file stem ("jump" for "sounds/jump.wav"): the name sound events carry.
    std::string name() const { return std::filesystem::path(path).stem().string(); }
    bool operator==(const AudioClipRef&) const = default;
};

template <> struct FieldCodec<AudioClipRef> {
    static void read(const nlohmann::json& j, AudioClipRef& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.path.clear();
            return;
        }
        if (!j.is_string()) detail::expected("a sound clip path", j);
        ctx.confineAssetPath(j.get<std::string>());
        v.path = j.get<std::string>();
    }
    static nlohmann::json write(const AudioClipRef& v) {
        if (v.empty()) return nullptr;
        return v.path;
    }
};

} // namespace tw
