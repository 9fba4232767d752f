#pragma once

#include "terrain/KelSkinCollection.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw {

/// Loads skin collections by content path and shares each one (and so its skins' materials)
/// between every terrain that names it. Texture sizes come from the image files, looked up in
/// the generated art folder first and then in the content folder.
class KelSkinLibrary {
public:
    /// `generatedDir` holds the art rasterised at build time; `contentRoot` is the default folder
    /// that paths are relative to.
    KelSkinLibrary(std::filesystem::path generatedDir, std::filesystem::path contentRoot);

    /// The collection at `path` (relative to `contentRoot`, or to the default one when empty);
    /// throws ContentError naming the file, the JSON path and the problem.
    std::shared_ptr<KelSkinCollection> collection(const std::string& path,
                                                  const std::filesystem::path& contentRoot = {});

    /// A texture by content path; null when no image of that path exists.
    std::shared_ptr<const TerrainTexture> texture(const std::string& path,
                                                  const std::filesystem::path& contentRoot = {});

    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    const std::filesystem::path& generatedDir() const { return generatedDir_; }

private:
    std::filesystem::path generatedDir_;
    std::filesystem::path contentRoot_;
    std::map<std::filesystem::path, std::shared_ptr<KelSkinCollection>> collections_;
    std::map<std::filesystem::path, std::shared_ptr<const TerrainTexture>> textures_;
};

} // namespace tw
