/*
 * Draws strings with SDL_ttf and keeps each result as a texture, keyed by text and pixel size.
 * get() returns a stored entry or opens the font, draws, converts and uploads to the texture
 * library, stamping the entry with the current frame. endFrame() advances that frame count and
 * releases stale entries, so it has to run once per frame for the ages to mean anything.
 */
#include "engine/render/TextCache.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>

namespace tw {

namespace {
// A text last asked for in frame 10 is still kept when the counter reaches 40 and goes at 41.
constexpr int kKeepFrames = 30;
} // namespace

TextCache::TextCache(TextureLibrary& textures, std::filesystem::path font)
    : textures_(textures), fontFile_(std::move(font)) {}

// The texture library must still be alive here, and the fonts have to close before TTF_Quit().
TextCache::~TextCache() {
    for (auto& [key, e] : texts_)
        textures_.release(e.text.texture);
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

std::filesystem::path TextCache::defaultFont() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TTF_Font* TextCache::font(int pixelSize) {
    // One failure is final: after it no size is tried again, which spares a file access for each
    // text in each frame.
    if (fontMissing_) return nullptr;
    if (!ready_) {
        if (TTF_Init() != 0) {
            fontMissing_ = true;
            return nullptr;
        }
        ready_ = true;
    }
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    if (!f) {
        fontMissing_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

const TextCache::Text* TextCache::get(std::string_view text, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Clamped before the key is made, so sizes 600 and 512 share one entry.
    pixelSize = std::min(pixelSize, 512);
    auto key = std::make_pair(std::string(text), pixelSize);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.text;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended_Wrapped(f, key.first.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!drawn) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row, since a surface's pitch may be wider than its pixels.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.rgba.data() + static_cast<std::size_t>(y) * img.width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    img.premultiply();
    Entry e;
    // The size is taken before the image is moved away on the next line.
    e.text.size = {img.width, img.height};
    e.text.texture = textures_.addImage(std::move(img), false);
    e.lastUsed = frame_;
    auto [it, inserted] = texts_.emplace(std::move(key), e);
    // Map nodes do not move, so the pointer holds until endFrame() drops this entry.
    return &it->second.text;
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            textures_.release(it->second.text.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tw
