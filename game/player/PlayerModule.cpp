/*
 * Makes CatControl known to the runtime's component registry under that name.
 */
#include "game/player/PlayerModule.hpp"

#include "engine/core/Runtime.hpp"
#include "game/player/CatControl.hpp"

namespace tw {

void registerPlayer(Runtime& runtime) {
    runtime.registry().add<CatControl>("CatControl");
}

} // namespace tw
