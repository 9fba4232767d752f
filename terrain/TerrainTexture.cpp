/*
 * Reads a PNG's pixel size from its first 24 bytes without decoding the image. Any failed check
 * gives null, so a returned texture has a positive width and height.
 */
#include "terrain/TerrainTexture.hpp"

#include <array>
#include <cstdint>
#include <fstream>

namespace tw {

std::shared_ptr<const TerrainTexture> TerrainTexture::fromPng(const std::filesystem::path& file,
                                                              std::string path) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // A file shorter than 24 bytes fails here, so the fixed offsets below stay within bytes really
    // read.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return nullptr;
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < signature.size(); ++i)
        if (head[i] != signature[i]) return nullptr;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return nullptr;
    // PNG stores integers with the high byte first: 00 00 02 00 gives 512.
    auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | static_cast<std::uint32_t>(head[at + 3]);
    };
    auto t = std::make_shared<TerrainTexture>();
    t->path = std::move(path);
    t->width = static_cast<int>(be32(16));
    t->height = static_cast<int>(be32(20));
    // A size above the int range turns negative in the cast and is refused along with zero.
    if (t->width <= 0 || t->height <= 0) return nullptr;
    return t;
}

} // namespace tw
