#pragma once

#include "engine/render/Image.hpp"

#include <filesystem>
#include <string>

namespace tw {

/// Writes images as PNG files (screenshots).
class PngWriter {
public:
    /// False with `error` set when the file cannot be written.
    static bool write(const Image& image, const std::filesystem::path& file, std::string* error = nullptr);
};

} // namespace tw
