/*
 * Saves an image through SDL_image, reporting failure by return value and an optional message.
 */
#include "engine/render/PngWriter.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace tw {

bool PngWriter::write(const Image& image, const std::filesystem::path& file, std::string* error) {
    if (image.empty()) {
        if (error) *error = "empty image";
        return false;
    }
    // The surface borrows the image's pixels without copying, so the image must outlive it, and
    // SDL_FreeSurface leaves them alone. Rows are tightly packed at four bytes per pixel.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

} // namespace tw
