/*
 * Looks up the texture library in the runtime's services at each call.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/render/TextureLibrary.hpp"

namespace tw {

TextureLibrary* Renderer::textures() const {
    return runtime().service<TextureLibrary>();
}

} // namespace tw
