/*
 * Opens a page's level buttons from saved progress when it starts, and swaps the page with the
 * level selection on request. The three lists are matched by index.
 */
#include "game/progression/WorldPage.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/UiButton.hpp"

namespace tw {

void WorldPage::describe(Fields<WorldPage>& f) {
    f.field("buttons", &WorldPage::buttons)
        .field("looks", &WorldPage::looks)
        .field("keys", &WorldPage::keys)
        .field("page", &WorldPage::page)
        .field("levelselection", &WorldPage::levelselection)
        .operation("open", &WorldPage::open)
        .operation("back", &WorldPage::back);
}

void WorldPage::onStart() {
    SaveStore& save = saveStore(runtime());
    // Stops at the shorter list: with 5 keys and 3 buttons, only indices 0 to 2 are looked at.
    for (std::size_t i = 0; i < keys.size() && i < buttons.size(); ++i) {
        if (save.getInt(keys[i]) != 1) continue;
        if (buttons[i]) buttons[i]->setInteractable(true);
        // The looks may be fewer than the buttons; a button past their end still becomes
        // interactable.
        if (i < looks.size()) setShown(looks[i], true);
    }
}

void WorldPage::open() {
    setShown(levelselection, false);
    setShown(page, true);
}

void WorldPage::back() {
    setShown(page, false);
    setShown(levelselection, true);
}

} // namespace tw
