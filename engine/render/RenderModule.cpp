/*
 * Registers the render components by name and provides the texture library they share.
 */
#include "engine/render/RenderModule.hpp"

#include "engine/content/AssetService.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"

namespace tw {

void registerRender(Runtime& rt) {
    rt.registry().add<Camera>("Camera");
    rt.registry().add<SpriteRenderer>("SpriteRenderer");
    rt.registry().add<MeshFilter>("MeshFilter");
    rt.registry().add<MeshRenderer>("MeshRenderer");
    // A library provided earlier is kept, so calling this after another provider does not replace
    // it.
    if (!rt.service<TextureLibrary>()) rt.provide(std::make_unique<TextureLibrary>(assets(rt)));
}

} // namespace tw
