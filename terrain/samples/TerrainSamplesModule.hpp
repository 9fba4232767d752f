#pragma once

namespace tw {
class Runtime;
/// Registers the terrain sample scene's components (and the terrain and 3D physics they need,
/// when those are not registered yet) and the samples' random stream.
void registerTerrainSamples(Runtime& runtime);
} // namespace tw
