#include "game/progression/LaterLevels.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/AdService.hpp"
#include "engine/ui/UiButton.hpp"
#include "game/player/SaveKeys.hpp"
#include "game/progression/dodestroyonload.hpp"

namespace tw {

namespace {

/// The level number of button i: 31 … 35, then 37 … 47 (there is no level 36), then the third world's
/// 16 … 20, whose menu buttons play the second world's scenes instead.
int levelOf(int i) {
    if (i < 5) return 31 + i;
    if (i < 16) return 32 + i;
    return i;
}

} // namespace

std::string LaterLevels::sceneOf(int i) {
    if (i < 0 || i >= kLevels) return {};
    const int n = levelOf(i);
    return (n < 31 ? "clevel" : "hlevel") + std::to_string(n);
}

std::string LaterLevels::unlockKey(int i) {
    if (i < 0 || i >= kLevels) return {};
    const int n = levelOf(i);
    return savekeys::level(n == 37 ? 35 : n - 1);
}

void LaterLevels::describe(Fields<LaterLevels>& f) {
    f.field("entry", &LaterLevels::entry)
        .field("page", &LaterLevels::page)
        .field("button", &LaterLevels::button)
        .field("myojbet", &LaterLevels::myojbet)
        .field("menumusic1", &LaterLevels::menumusic1)
        .operation("openpage", &LaterLevels::openpage)
        .operation("closepage", &LaterLevels::closepage);
    for (int i = 0; i < kLevels; ++i)
        f.operation("level" + std::to_string(levelOf(i)), [i](LaterLevels& l) { l.play(i); });
}

void LaterLevels::onStart() {
    const SaveStore& save = saveStore(runtime());
    // The page is worth showing once its first level is open: "level15" opens the third world's 16.
    setShown(entry, save.getInt(savekeys::level(15)) == 1);
    for (int i = 0; i < kLevels; ++i) {
        const bool open = save.getInt(unlockKey(i)) == 1;
        const auto k = static_cast<std::size_t>(i);
        if (k < button.size() && button[k]) button[k]->setInteractable(open);
        if (k < myojbet.size()) setShown(myojbet[k], open);
    }
}

void LaterLevels::openpage() {
    setShown(page, true);
}

void LaterLevels::closepage() {
    setShown(page, false);
}

void LaterLevels::play(int i) {
    Runtime& rt = runtime();
    if (AdService* ad = rt.service<AdService>()) ad->showInterstitial();
    // The menu silences the run's surviving in-level music; a level started here plays it again.
    if (SceneObject* music = dodestroyonload::current(rt)) music->setActive(true);
    setShown(menumusic1, false);
    rt.requestLoad(sceneOf(i));
}

} // namespace tw
