/*
 * Maps the saved selection to a slot with CatControl's own table and shows the matching look.
 */
#include "game/player/LivesBallIcon.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

void LivesBallIcon::describe(Fields<LivesBallIcon>& f) {
    f.field("skins", &LivesBallIcon::skins);
}

void LivesBallIcon::onStart() {
    const int slot = CatControl::slotForSelection(saveStore(runtime()).getInt(savekeys::selection));
    if (slot == 0) return;
    // Entry i stands for slot i + 1: code 3 gives slot 2, which shows skins[1].
    for (std::size_t i = 0; i < skins.size(); ++i)
        setShown(skins[i], static_cast<int>(i) + 1 == slot);
}

} // namespace tw
