#pragma once

#include "terrain/Outline.hpp"
#include "terrain/TerrainTexture.hpp"

#include "engine/render/Material.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tw {

class KelSkinCollection;

/// How a terrain looks: a fill texture tiled over the polygon and outlines cut from one atlas.
/// The two materials are made on first use and then shared by every terrain showing the skin.
class Skin {
public:
    static constexpr int SkinActualVersion = 1;
    /// Shader of the fill and of the outline strips (which blend over the fill).
    static constexpr const char* kFillShader = "Strata/Opaque";
    static constexpr const char* kOutlineShader = "Strata/Transparent";

    /// The collection is accepted and not kept.
    explicit Skin(std::string name = {}, const KelSkinCollection* collection = nullptr);

    std::string Name;
    std::vector<Outline> Outlines;

    int Version() const { return _version; }
    int OriginalIndex() const { return _originalIndex; }

    const std::shared_ptr<const TerrainTexture>& Texture() const { return _texture; }
    /// A new texture becomes the fill material's main texture (the material keeps its identity).
    void SetTexture(std::shared_ptr<const TerrainTexture> value);
    const std::shared_ptr<const TerrainTexture>& OutlineAtlasTexture() const { return _outlineAtlasTexture; }
    void SetOutlineAtlasTexture(std::shared_ptr<const TerrainTexture> value);

    /// The fill material ("Strata/Opaque" with the fill texture), made on first use.
    const std::shared_ptr<tw::Material>& Material() const;
    /// The outline material ("Strata/Transparent" with the outline atlas), made on first use.
    const std::shared_ptr<tw::Material>& OutlineMaterial() const;

    std::string ToString() const { return Name; }

private:
    friend class KelSkinCollectionFile;

    int _version = SkinActualVersion;
    int _originalIndex = -1;
    std::shared_ptr<const TerrainTexture> _outlineAtlasTexture;
    mutable std::shared_ptr<tw::Material> _outlineMaterial;
    std::shared_ptr<const TerrainTexture> _texture;
    mutable std::shared_ptr<tw::Material> _material;
};

} // namespace tw
