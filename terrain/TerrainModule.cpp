#include "terrain/TerrainModule.hpp"

#include "terrain/KelSkinLibrary.hpp"
#include "terrain/KelTerrain.hpp"

#include "engine/core/Runtime.hpp"

#ifndef TW_GENERATED_DIR
#define TW_GENERATED_DIR "generated"
#endif
#ifndef TW_CONTENT_DIR
#define TW_CONTENT_DIR "content"
#endif

namespace tw {

void registerTerrain(Runtime& runtime) {
    if (!runtime.service<KelSkinLibrary>())
        runtime.provide(std::make_unique<KelSkinLibrary>(TW_GENERATED_DIR, TW_CONTENT_DIR));
    if (!runtime.registry().find("KelTerrain")) runtime.registry().add<KelTerrain>("KelTerrain");
}

} // namespace tw
