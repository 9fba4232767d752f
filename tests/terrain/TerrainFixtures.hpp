/*
 * Supplies the terrain tests with inputs: a folder on disk that lasts as long as its owner, and
 * segments and textures made in memory without any file. Files go in under relative names, so one
 * folder can hold several content roots side by side.
 */
#pragma once

#include "terrain/KelSkinCollection.hpp"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tw::test {

/// A throw-away folder for skin files and images.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("tw-terrain-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    ~TempDir() {
        // Passing an error code keeps a failed clean-up from throwing out of the destructor, which
        // would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }
    /// The first bytes of a PNG file of the given size: all that the terrain reads of an image.
    void writePng(const std::string& rel, unsigned width, unsigned height) const {
        // The length 16 is given because the literal contains zero bytes, where a plain C string
        // would stop. Width and height follow with the high byte first: 256 becomes 00 00 01 00.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (unsigned v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                b.push_back(static_cast<char>((v >> shift) & 0xff));
        b += std::string("\x08\x06\0\0\0", 5);
        write(rel, b);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

inline std::shared_ptr<Segment> segment(Segment::SegmentType type, AtlasRect rect, std::string guid = "img") {
    auto s = std::make_shared<Segment>(type);
    s->TextureRect = rect;
    s->SetTextureGUID(std::move(guid));
    return s;
}

inline std::shared_ptr<const TerrainTexture> texture(std::string path, int w, int h) {
    return std::make_shared<TerrainTexture>(TerrainTexture{std::move(path), w, h});
}

} // namespace tw::test
