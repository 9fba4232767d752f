#pragma once

#include "terrain/Skin.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// A content asset shared by any number of terrains: named skins plus the reference camera
/// values from which every terrain texture scale follows (ScreenHeight / (2 * CameraOrthoSize)
/// pixels per world unit).
class KelSkinCollection {
public:
    static constexpr int SkinCollectionActualVersion = 1;

    KelSkinCollection() = default;

    /// A skin's position in this list is its skin index.
    std::vector<Skin> Skins;
    float CameraOrthoSize = 10.0f;
    /// Kept with the asset; not read at run time.
    float FakeOrthoSize = 0.0f;
    int ScreenHeight = 640;

    int Version() const { return _version; }
    /// A storage path kept with the asset; nothing at run time uses it.
    const std::string& DataPath() const { return _dataPath; }

    /// Index of the first skin named exactly `skinName`; `index` is left alone when none is.
    bool GetSkinIndex(std::string_view skinName, int& index) const;

    /// The content path this collection was loaded from (empty for one made in code).
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

private:
    friend class KelSkinCollectionFile;

    int _version = SkinCollectionActualVersion;
    std::string _dataPath;
    std::string _assetPath;
};

} // namespace tw
