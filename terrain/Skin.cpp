/*
 * Keeps a skin's two materials in step with its textures. Each getter makes its material on first
 * request and hands out the same object afterwards. The setters edit that object in place, so
 * terrains already holding it see the new texture.
 */
#include "terrain/Skin.hpp"

namespace tw {

namespace {
std::string pathOf(const std::shared_ptr<const TerrainTexture>& t) {
    return t ? t->path : std::string();
}

// Returns a reference to the skin's own member, so it must not outlive the skin. A null texture
// gives an empty path.
const std::shared_ptr<Material>& cached(std::shared_ptr<Material>& cache, const char* shader,
                                        const std::shared_ptr<const TerrainTexture>& texture) {
    if (!cache) cache = Material::make(shader, pathOf(texture));
    return cache;
}

void retexture(Material& m, const std::shared_ptr<const TerrainTexture>& texture) {
    m.mainTexture = pathOf(texture);
    // The holders' pointer does not change, so the raised version is the visible sign of an edit.
    ++m.version;
}
} // namespace

Skin::Skin(std::string name, const KelSkinCollection* /*collection*/) : Name(std::move(name)) {}

const std::shared_ptr<tw::Material>& Skin::Material() const {
    return cached(_material, kFillShader, _texture);
}

const std::shared_ptr<tw::Material>& Skin::OutlineMaterial() const {
    return cached(_outlineMaterial, kOutlineShader, _outlineAtlasTexture);
}

void Skin::SetTexture(std::shared_ptr<const TerrainTexture> value) {
    if (value == _texture) return;
    _texture = std::move(value);
    retexture(*Material(), _texture);
}

void Skin::SetOutlineAtlasTexture(std::shared_ptr<const TerrainTexture> value) {
    if (value == _outlineAtlasTexture) return;
    _outlineAtlasTexture = std::move(value);
    retexture(*OutlineMaterial(), _outlineAtlasTexture);
}

} // namespace tw
