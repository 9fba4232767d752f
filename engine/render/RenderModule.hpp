#pragma once

namespace tw {
class Runtime;
/// Registers Camera, SpriteRenderer, MeshFilter and MeshRenderer and provides the TextureLibrary.
/// Drawing itself (RenderSystem) is added by the rendered frame loop.
void registerRender(Runtime& runtime);
} // namespace tw
