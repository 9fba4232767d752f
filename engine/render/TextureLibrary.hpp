#pragma once

#include "engine/render/Image.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class AssetService;

using TextureId = std::uint32_t;

/// Textures by content path, with small stable ids that the batcher sorts by. Paths are found by the
/// asset service (art rasterised at build time first, then content/). Sizes
/// come from the PNG header, so sprite bounds work headless without decoding a pixel; pixels are
/// decoded only when a GPU asks for them. Images made in memory (text, tests) get ids too.
class TextureLibrary {
public:
    /// Id 0: one white pixel, used where a material or image has no texture.
    static constexpr TextureId kWhite = 0;

    /// `assets` must outlive the library.
    explicit TextureLibrary(const AssetService& assets);

    /// The file a content path names, or nothing when no root holds it.
    std::optional<std::filesystem::path> resolve(std::string_view path) const;

    /// The id of a content path ("" is the white texture). Never fails: a missing file gets an id
    /// whose found() is false.
    TextureId id(std::string_view path);
    bool found(TextureId id);
    /// Size in pixels (0 × 0 for a missing file).
    glm::ivec2 size(TextureId id);
    const std::string& path(TextureId id) const { return entries_.at(id).path; }

    /// A texture made in memory; `repeat` false clamps its edges (text).
    TextureId addImage(Image image, bool repeat = true);
    void replaceImage(TextureId id, Image image);
    /// Frees an in-memory texture; its id may be handed out again.
    void release(TextureId id);

    /// Pixels for upload, decoded on first use (empty for a missing file).
    const Image& pixels(TextureId id);
    /// Bumped whenever the pixels of an id change, so GPUs know to upload again.
    std::uint64_t version(TextureId id) const { return entries_.at(id).version; }
    bool repeats(TextureId id) const { return entries_.at(id).repeat; }
    std::size_t count() const { return entries_.size(); }

    /// Width and height from a PNG file's header; nothing when it is not a readable PNG.
    static std::optional<glm::ivec2> pngSize(const std::filesystem::path& file);
    /// Decodes an image file (PNG) into premultiplied RGBA; empty on failure.
    static Image loadImage(const std::filesystem::path& file);

private:
    enum class State { Unknown, Found, Missing };
    struct Entry {
        std::string path;
        State state = State::Unknown;
        glm::ivec2 size{0};
        Image image;
        bool decoded = false;
        bool repeat = true;
        bool inMemory = false;
        bool live = true;
        std::uint64_t version = 1;
    };
    void probe(Entry& e);

    const AssetService& assets_;
    std::vector<Entry> entries_;
    std::vector<TextureId> freeIds_;
    std::map<std::string, TextureId, std::less<>> byPath_;
};

} // namespace tw
