/*
 * Converts a clip reference from and to JSON, where null and an empty path both mean no clip, so
 * an empty reference survives a round trip.
 */
#include "engine/audio/AudioClipRef.hpp"

#include "engine/core/FieldCodec.hpp"

namespace tw {

void FieldCodec<AudioClipRef>::read(const nlohmann::json& j, AudioClipRef& v, FieldContext& ctx) {
    if (j.is_null()) {
        v.path.clear();
        return;
    }
    if (!j.is_string()) detail::expected("a sound clip path", j);
    ctx.confineAssetPath(j.get<std::string>());
    v.path = j.get<std::string>();
}

nlohmann::json FieldCodec<AudioClipRef>::write(const AudioClipRef& v) {
    if (v.empty()) return nullptr;
    return v.path;
}

} // namespace tw
