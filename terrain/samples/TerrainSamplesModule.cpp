/*
 * Adds the random stream as a runtime system and registers each sample component under a name
 * equal to its class name, unusual spelling included.
 */
#include "terrain/samples/TerrainSamplesModule.hpp"

#include "terrain/samples/CameraController.hpp"
#include "terrain/samples/Fail.hpp"
#include "terrain/samples/PlatformController.hpp"
#include "terrain/samples/PlatformGenearator.hpp"
#include "terrain/samples/Player.hpp"
#include "terrain/samples/SampleRandom.hpp"
#include "terrain/samples/SceneController.hpp"
#include "terrain/samples/Win.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void registerTerrainSamples(Runtime& runtime) {
    // Without this system the scripts would draw a constant 0.5, giving level platforms and no
    // bumps.
    runtime.addSystem<SampleRandom>();
    auto& r = runtime.registry();
    r.add<PlatformGenearator>("PlatformGenearator");
    r.add<PlatformController>("PlatformController");
    r.add<Player>("Player");
    r.add<CameraController>("CameraController");
    r.add<Win>("Win");
    r.add<Fail>("Fail");
    r.add<SceneController>("SceneController");
}

} // namespace tw
