/*
 * Loads skin collections and their textures by content path and hands out one shared object per
 * file. A collection request confines the path, reads the JSON and lets the reader call back into
 * the texture lookup, so collections share textures as well. Both caches hold strong references
 * under the normalized file path, so entries live as long as the library and are not read again.
 */
#include "terrain/KelSkinLibrary.hpp"

#include "terrain/KelSkinCollectionFile.hpp"

#include "engine/content/AssetService.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/ContentLibrary.hpp"

namespace tw {

KelSkinLibrary::KelSkinLibrary(const AssetService& assets) : assets_(assets) {}

std::shared_ptr<const TerrainTexture> KelSkinLibrary::texture(const std::string& path) {
    auto file = assets_.resolve(path);
    if (!file) return nullptr;
    const auto key = file->lexically_normal();
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    auto t = TerrainTexture::fromPng(key, path);
    if (t) textures_[key] = t;
    return t;
}

std::shared_ptr<KelSkinCollection> KelSkinLibrary::collection(const std::string& path) {
    if (auto why = AssetService::confine(path)) throw ContentError(path, "", *why);
    const auto found = assets_.resolve(path);
    const auto file = (found ? *found : assets_.contentFile(path)).lexically_normal();
    if (auto it = collections_.find(file); it != collections_.end()) return it->second;
    const nlohmann::json doc = ContentLibrary::readJson(file, path);
    auto c = KelSkinCollectionFile::read(
        doc, path, [&](const std::string& texturePath, const std::string& jsonPath) {
            if (auto why = AssetService::confine(texturePath)) throw ContentError(path, jsonPath, *why);
            auto t = texture(texturePath);
            if (!t)
                throw ContentError(path, jsonPath,
                                   "texture \"" + texturePath +
                                       "\" not found (no PNG of that path in the content)");
            return t;
        });
    c->SetAssetPath(path);
    // Stored only after the whole read has succeeded: a load that throws leaves no collection
    // cached, and the next request reads again.
    collections_[file] = c;
    return c;
}

} // namespace tw
