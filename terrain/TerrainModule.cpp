/*
 * Builds the skin library on the runtime's asset service and hands it over, then registers the
 * terrain component under its content name.
 */
#include "terrain/TerrainModule.hpp"

#include "terrain/KelSkinLibrary.hpp"
#include "terrain/KelTerrain.hpp"

#include "engine/content/AssetService.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void registerTerrain(Runtime& runtime) {
    runtime.provide(std::make_unique<KelSkinLibrary>(assets(runtime)));
    runtime.registry().add<KelTerrain>("KelTerrain");
}

} // namespace tw
