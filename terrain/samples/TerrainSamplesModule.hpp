#pragma once

namespace tw {
class Runtime;
/// Registers the terrain sample scene's components and the samples' random stream. The terrain and 3D
/// physics modules they need are registered first.
void registerTerrainSamples(Runtime& runtime);
} // namespace tw
