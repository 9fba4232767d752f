/*
 * Hands out texture ids that are indices into one entry list, and fills each entry in as late as
 * it can. id() only records a path, found() and size() read the file's header through probe(), and
 * pixels() decodes the whole image. Images made in memory skip those stages, and release() puts
 * their ids on a free list for addImage() to reuse. Entries are not erased, so an id keeps its
 * index.
 */
#include "engine/render/TextureLibrary.hpp"

#include "engine/content/AssetService.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstring>
#include <fstream>

namespace tw {

TextureLibrary::TextureLibrary(const AssetService& assets) : assets_(assets) {
    // The white pixel has to be the first entry, because its index must equal kWhite.
    Entry white;
    white.state = State::Found;
    white.size = {1, 1};
    white.image = Image{1, 1, {255, 255, 255, 255}};
    white.decoded = true;
    white.inMemory = true;
    entries_.push_back(std::move(white));
}

std::optional<std::filesystem::path> TextureLibrary::resolve(std::string_view path) const {
    return assets_.resolve(path);
}

TextureId TextureLibrary::id(std::string_view path) {
    if (path.empty()) return kWhite;
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    Entry e;
    e.path = std::string(path);
    // Taken before the push, when the list's length is the index the new entry will get.
    const auto id = static_cast<TextureId>(entries_.size());
    entries_.push_back(std::move(e));
    byPath_.emplace(std::string(path), id);
    return id;
}

void TextureLibrary::probe(Entry& e) {
    // The file is looked at once; a missing one stays missing here even if it appears later.
    if (e.state != State::Unknown) return;
    // Set first, so that both an unresolved path and an unreadable header end as Missing.
    e.state = State::Missing;
    if (auto file = resolve(e.path))
        if (auto s = pngSize(*file)) {
            e.size = *s;
            e.state = State::Found;
        }
}

bool TextureLibrary::found(TextureId id) {
    Entry& e = entries_.at(id);
    probe(e);
    return e.state == State::Found;
}

glm::ivec2 TextureLibrary::size(TextureId id) {
    Entry& e = entries_.at(id);
    probe(e);
    return e.size;
}

TextureId TextureLibrary::addImage(Image image, bool repeat) {
    Entry e;
    e.state = State::Found;
    e.size = {image.width, image.height};
    e.image = std::move(image);
    e.decoded = true;
    e.repeat = repeat;
    e.inMemory = true;
    if (!freeIds_.empty()) {
        TextureId id = freeIds_.back();
        freeIds_.pop_back();
        // The version continues from the slot's previous use, so a copy uploaded under the old
        // owner is seen as outdated: 1 becomes 2 on release and 3 on reuse.
        e.version = entries_[id].version + 1;
        entries_[id] = std::move(e);
        return id;
    }
    entries_.push_back(std::move(e));
    return static_cast<TextureId>(entries_.size() - 1);
}

void TextureLibrary::replaceImage(TextureId id, Image image) {
    Entry& e = entries_.at(id);
    e.size = {image.width, image.height};
    e.image = std::move(image);
    e.decoded = true;
    e.state = State::Found;
    ++e.version;
}

void TextureLibrary::release(TextureId id) {
    Entry& e = entries_.at(id);
    // File textures and the white pixel are left alone. The live check keeps a second release from
    // listing the id twice, which would give two images the same id.
    if (!e.inMemory || id == kWhite || !e.live) return;
    e.live = false;
    e.image = Image{};
    ++e.version;
    freeIds_.push_back(id);
}

// The reference points into entries_, which id() and addImage() may reallocate, so use it before
// adding textures.
const Image& TextureLibrary::pixels(TextureId id) {
    Entry& e = entries_.at(id);
    if (!e.decoded) {
        // Marked before loading, so a file that fails to decode is not tried again on each call.
        e.decoded = true;
        if (auto file = resolve(e.path)) e.image = loadImage(*file);
        if (!e.image.empty()) {
            // The decoded image overrules probe(): a format other than PNG that SDL_image can read
            // counts as found from here on.
            e.state = State::Found;
            e.size = {e.image.width, e.image.height};
        }
    }
    return e.image;
}

std::optional<glm::ivec2> TextureLibrary::pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // which puts the width at byte 16 and the height at 20.
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> sig{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < sig.size(); ++i)
        if (h[i] != sig[i]) return std::nullopt;
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    auto be32 = [&](std::size_t at) {
        // Big-endian: the bytes 0, 0, 1, 0 give 256.
        return static_cast<int>((h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
    };
    return glm::ivec2(be32(16), be32(20));
}

Image TextureLibrary::loadImage(const std::filesystem::path& file) {
    Image out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0); // bytes R, G, B, A
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    // The surface may pad its rows, while the image is tightly packed, so each row is copied by
    // itself.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out.premultiply();
    return out;
}

} // namespace tw
