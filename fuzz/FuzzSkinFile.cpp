// Skin collection files: read, written back and read again.
#include "engine/content/ContentLibrary.hpp"
#include "terrain/KelSkinCollectionFile.hpp"
#include "terrain/TerrainTexture.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto texture = std::make_shared<tw::TerrainTexture>();
    texture->width = 512;
    texture->height = 256;
    // Takes the place of loading image files: each path asked for gets the same 512 × 256 texture
    // object with its path overwritten, so all holders see the path requested last.
    const tw::KelSkinCollectionFile::TextureLoader textures = [&](const std::string& path,
                                                                  const std::string&) {
        texture->path = path;
        return std::shared_ptr<const tw::TerrainTexture>(texture);
    };
    try {
        const auto doc = tw::ContentLibrary::parseJson(text, "fuzz.skins.json");
        auto collection = tw::KelSkinCollectionFile::read(doc, "fuzz.skins.json", textures);
        const auto again = tw::KelSkinCollectionFile::write(*collection);
        // Going through dump and parse makes the second read start from JSON text, as a saved file
        // would, instead of from the document still in memory.
        tw::KelSkinCollectionFile::read(nlohmann::json::parse(again.dump()), "fuzz.skins.json", textures);
    } catch (const tw::ContentError&) {
    }
    return 0;
}
