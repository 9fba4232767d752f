/*
 * Chooses between two endings for one shared scene and offers the way on from the first. The
 * choice is made once, in onStart, from the saved keys, so they must be written before this scene
 * starts.
 */
#include "game/progression/EndOfWorld.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/AdService.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

void EndOfWorld::describe(Fields<EndOfWorld>& f) {
    f.field("worldend", &EndOfWorld::worldend)
        .field("gameend", &EndOfWorld::gameend)
        .field("onwardbutton", &EndOfWorld::onwardbutton)
        .field("onwardscene", &EndOfWorld::onwardscene)
        .operation("onward", &EndOfWorld::onward);
}

// Only a saved value of exactly 1 for "level47" means the end of the game; 0 gives the world's
// end.
EndOfWorld::Ending EndOfWorld::endingFor(const SaveStore& save) {
    return save.getInt(savekeys::level(47)) == 1 ? Ending::Game : Ending::World;
}

void EndOfWorld::onStart() {
    const bool game = endingFor(saveStore(runtime())) == Ending::Game;
    setShown(worldend, !game);
    setShown(gameend, game);
    setShown(onwardbutton, !game);
}

void EndOfWorld::onward() {
    if (AdService* ad = runtime().service<AdService>()) ad->showInterstitial();
    // An unknown scene is logged by the runtime and this screen stays.
    runtime().requestLoad(onwardscene);
}

} // namespace tw
