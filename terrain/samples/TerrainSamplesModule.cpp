#include "terrain/samples/TerrainSamplesModule.hpp"

#include "terrain/TerrainModule.hpp"
#include "terrain/samples/CameraController.hpp"
#include "terrain/samples/Fail.hpp"
#include "terrain/samples/PlatformController.hpp"
#include "terrain/samples/PlatformGenearator.hpp"
#include "terrain/samples/Player.hpp"
#include "terrain/samples/SampleRandom.hpp"
#include "terrain/samples/SceneController.hpp"
#include "terrain/samples/Win.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics3d/Physics3DModule.hpp"

namespace tw {

namespace {
template <class T> void add(Runtime& runtime, const char* name) {
    if (!runtime.registry().find(name)) runtime.registry().add<T>(name);
}
} // namespace

void registerTerrainSamples(Runtime& runtime) {
    registerPhysics3D(runtime);
    registerTerrain(runtime);
    if (!runtime.system<SampleRandom>()) runtime.addSystem<SampleRandom>();
    add<PlatformGenearator>(runtime, "PlatformGenearator");
    add<PlatformController>(runtime, "PlatformController");
    add<Player>(runtime, "Player");
    add<CameraController>(runtime, "CameraController");
    add<Win>(runtime, "Win");
    add<Fail>(runtime, "Fail");
    add<SceneController>(runtime, "SceneController");
}

} // namespace tw
