#pragma once

#include "engine/render/TextureLibrary.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace tw {

/// Texts drawn with DejaVu Sans (SDL2_ttf) into white textures of the texture library, one per
/// text and pixel size, kept while they are drawn and dropped a little after.
class TextCache {
public:
    explicit TextCache(TextureLibrary& textures, std::filesystem::path font = defaultFont());
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Text {
        TextureId texture = TextureLibrary::kWhite;
        glm::ivec2 size{0};
    };
    /// The texture showing `text` (lines split at '\n') at `pixelSize`; null when the font cannot be
    /// opened or the text is empty.
    const Text* get(std::string_view text, int pixelSize);
    /// Ends a frame: texts not asked for during the last few frames are freed.
    void endFrame();
    std::size_t size() const { return texts_.size(); }

    static std::filesystem::path defaultFont();

private:
    TTF_Font* font(int pixelSize);
    struct Entry {
        Text text;
        long long lastUsed = 0;
    };
    TextureLibrary& textures_;
    std::filesystem::path fontFile_;
    bool ready_ = false;
    bool fontMissing_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, Entry, std::less<>> texts_;
    long long frame_ = 0;
};

} // namespace tw
