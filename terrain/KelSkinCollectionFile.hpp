#pragma once

#include "terrain/KelSkinCollection.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace tw {

/// The JSON form of a skin collection (content/terrain/*.skins.json). Every stored field of the
/// collection, its skins, outlines and segments is read and written back unchanged; textures are
/// paths; the two material caches of a skin are made at run time and not stored.
class KelSkinCollectionFile {
public:
    /// Finds a texture by its path; throws ContentError (naming `jsonPath`) when it cannot.
    using TextureLoader = std::function<std::shared_ptr<const TerrainTexture>(const std::string& path,
                                                                              const std::string& jsonPath)>;

    /// Reads a collection; throws ContentError naming `label`, the JSON path and the problem.
    static std::shared_ptr<KelSkinCollection> read(const nlohmann::json& doc, const std::string& label,
                                                   const TextureLoader& textures);
    static nlohmann::ordered_json write(const KelSkinCollection& collection);
};

} // namespace tw
