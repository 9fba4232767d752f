#pragma once

#include "engine/core/FieldsFwd.hpp"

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
    static void read(const nlohmann::json& j, AudioClipRef& v, FieldContext& ctx);
    static nlohmann::json write(const AudioClipRef& v);
};

} // namespace tw
