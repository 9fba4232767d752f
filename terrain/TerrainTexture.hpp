#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tw {

/// A terrain texture as the builder needs it: the path the renderer loads it by (under the
/// generated or the content folder) and its size in pixels, read from the image file.
struct TerrainTexture {
    std::string path;
    int width = 0;
    int height = 0;

    /// Reads the size from a PNG file's header; null when the file is missing or not a PNG.
    static std::shared_ptr<const TerrainTexture> fromPng(const std::filesystem::path& file, std::string path);
};

} // namespace tw
