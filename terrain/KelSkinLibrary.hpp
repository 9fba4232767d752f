#pragma once

#include "terrain/KelSkinCollection.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tw {

class AssetService;

/// Loads skin collections by content path and shares each one (and so its skins' materials)
/// between every terrain that names it. Files are found by the asset service; texture sizes come
/// from the image files.
class KelSkinLibrary {
public:
    /// `assets` must outlive the library.
    explicit KelSkinLibrary(const AssetService& assets);

    /// The collection at `path`; throws ContentError naming the file, the JSON path and the problem
    /// (a path leaving the content folder, in the request or in the file, is one).
    std::shared_ptr<KelSkinCollection> collection(const std::string& path);

    /// A texture by content path; null when no image of that path exists.
    std::shared_ptr<const TerrainTexture> texture(const std::string& path);

private:
    const AssetService& assets_;
    std::map<std::filesystem::path, std::shared_ptr<KelSkinCollection>> collections_;
    std::map<std::filesystem::path, std::shared_ptr<const TerrainTexture>> textures_;
};

} // namespace tw
