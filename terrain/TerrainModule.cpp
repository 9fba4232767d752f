#include "terrain/TerrainModule.hpp"

#include "terrain/KelSkinLibrary.hpp"
#include "terrain/KelTerrain.hpp"

#include "engine/content/AssetService.hpp"
#include "engine/core/Runtime.hpp"

namespace tw {

void registerTerrain(Runtime& runtime) {
    if (!runtime.service<KelSkinLibrary>())
        runtime.provide(std::make_unique<KelSkinLibrary>(assets(runtime)));
    if (!runtime.registry().find("KelTerrain")) runtime.registry().add<KelTerrain>("KelTerrain");
}

} // namespace tw
