#include "app/Modules.hpp"

#include "app/DemoPulse.hpp"
#include "engine/anim/AnimModule.hpp"
#include "engine/audio/AudioModule.hpp"
#include "engine/camera/CameraModule.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/physics2d/Physics2DModule.hpp"
#include "engine/physics3d/Physics3DModule.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/camera/CameraModule.hpp"
#include "game/objects/ObjectsModule.hpp"
#include "game/player/LevelManagerModule.hpp"
#include "game/player/PlayerModule.hpp"
#include "game/progression/ProgressionModule.hpp"
#include "terrain/TerrainModule.hpp"
#include "terrain/samples/TerrainSamplesModule.hpp"

namespace tw {

void registerModules(Runtime& runtime) {
    // Engine modules first, then the game's. The order systems run in comes from each system's
    // phase (input first, drawing last); within a phase it is this order (2D physics before 3D).
    registerInput(runtime);
    registerPhysics2D(runtime);
    registerRender(runtime);
    registerUi(runtime);
    registerAudio(runtime);
    registerAnim(runtime);
    registerCameraFollow(runtime);
    registerPhysics3D(runtime);
    // Then the game's, the terrain builder's and the app's own.
    registerPlayer(runtime);
    registerLevelManager(runtime);
    registerObjects(runtime);
    registerProgression(runtime);
    registerGameCamera(runtime);
    registerTerrain(runtime);
    registerTerrainSamples(runtime);
    runtime.registry().add<DemoPulse>("DemoPulse");
}

} // namespace tw
