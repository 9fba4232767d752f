#include "terrain/KelSkinLibrary.hpp"

#include "terrain/KelSkinCollectionFile.hpp"

#include "engine/content/ContentError.hpp"
#include "engine/content/ContentLibrary.hpp"

namespace tw {

KelSkinLibrary::KelSkinLibrary(std::filesystem::path generatedDir, std::filesystem::path contentRoot)
    : generatedDir_(std::move(generatedDir)), contentRoot_(std::move(contentRoot)) {}

std::shared_ptr<const TerrainTexture> KelSkinLibrary::texture(const std::string& path,
                                                              const std::filesystem::path& contentRoot) {
    const std::filesystem::path& root = contentRoot.empty() ? contentRoot_ : contentRoot;
    for (const auto& dir : {generatedDir_, root}) {
        if (dir.empty()) continue;
        const auto file = (dir / path).lexically_normal();
        if (auto it = textures_.find(file); it != textures_.end()) return it->second;
        if (auto t = TerrainTexture::fromPng(file, path)) {
            textures_[file] = t;
            return t;
        }
    }
    return nullptr;
}

std::shared_ptr<KelSkinCollection> KelSkinLibrary::collection(const std::string& path,
                                                              const std::filesystem::path& contentRoot) {
    const std::filesystem::path& root = contentRoot.empty() ? contentRoot_ : contentRoot;
    const auto file = (root / path).lexically_normal();
    if (auto it = collections_.find(file); it != collections_.end()) return it->second;
    const nlohmann::json doc = ContentLibrary::readJson(file, path);
    auto c = KelSkinCollectionFile::read(
        doc, path, [&](const std::string& texturePath, const std::string& jsonPath) {
            auto t = texture(texturePath, root);
            if (!t)
                throw ContentError(path, jsonPath,
                                   "texture \"" + texturePath + "\" not found (no PNG of that path in " +
                                       generatedDir_.string() + " or " + root.string() + ")");
            return t;
        });
    c->SetAssetPath(path);
    collections_[file] = c;
    return c;
}

} // namespace tw
