/*
 * Adds the level manager, the pause panel and the lives icon to the runtime's registry, each under
 * its class name.
 */
#include "game/player/LevelManagerModule.hpp"

#include "engine/core/Runtime.hpp"
#include "game/player/GameManger.hpp"
#include "game/player/LivesBallIcon.hpp"
#include "game/player/UIManager1.hpp"

namespace tw {

void registerLevelManager(Runtime& runtime) {
    runtime.registry().add<GameManger>("GameManger");
    runtime.registry().add<UIManager1>("UIManager1");
    runtime.registry().add<LivesBallIcon>("LivesBallIcon");
}

} // namespace tw
