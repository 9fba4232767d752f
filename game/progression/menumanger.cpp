#include "game/progression/menumanger.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/ui/UiButton.hpp"
#include "game/player/SaveKeys.hpp"

#include <string>

namespace tw {

void menumanger::describe(Fields<menumanger>& f) {
    f.field("object1", &menumanger::object1)
        .field("object2", &menumanger::object2)
        .field("o1", &menumanger::o1)
        .field("o2", &menumanger::o2)
        .field("o3", &menumanger::o3)
        .field("o4", &menumanger::o4)
        .field("loading", &menumanger::loading)
        .field("button", &menumanger::button)
        .field("myojbet", &menumanger::myojbet)
        .field("startmenu", &menumanger::startmenu)
        .field("charaterselection", &menumanger::charaterselection)
        .field("levelselection", &menumanger::levelselection)
        .field("gameplaymusic", &menumanger::gameplaymusic)
        .field("menumusic1", &menumanger::menumusic1);
    // The level buttons call "level1" … "level30" by name.
    for (int k = 1; k <= kLevelButtons; ++k)
        f.operation("level" + std::to_string(k), [k](menumanger& m) { m.playLevel(k); });
    f.operation("playbuttonfun", &menumanger::playbuttonfun)
        .operation("charatolevels", &menumanger::charatolevels)
        .operation("backfromcharaselection", &menumanger::backfromcharaselection)
        .operation("backfromlevelseletiontocharaselection",
                   &menumanger::backfromlevelseletiontocharaselection)
        .operation("my1", &menumanger::my1)
        .operation("my2", &menumanger::my2)
        .operation("my3", &menumanger::my3)
        .operation("my4", &menumanger::my4)
        .operation("hideall", &menumanger::hideall)
        .operation("pp", &menumanger::pp)
        .operation("myreview", &menumanger::myreview)
        .operation("chatp1", &menumanger::chatp1)
        .operation("chatp2", &menumanger::chatp2)
        .operation("chatp3", &menumanger::chatp3)
        .operation("quit", &menumanger::quit);
}

AdService* menumanger::ads() const {
    return runtime().service<AdService>();
}

bool menumanger::unlock(int k) {
    auto i = static_cast<std::size_t>(k);
    if (i >= button.size() || !button[i]) return false;
    button[i]->setInteractable(true);
    if (i >= myojbet.size()) return false;
    return setShown(myojbet[i], true);
}

bool menumanger::lock(int k) {
    auto i = static_cast<std::size_t>(k);
    if (i >= button.size() || !button[i]) return false;
    button[i]->setInteractable(false);
    if (i >= myojbet.size()) return false;
    return setShown(myojbet[i], false);
}

void menumanger::onStart() {
    Runtime& rt = runtime();
    SaveStore& save = saveStore(rt);
    // Back from a level, this scene's own music copy removes itself in its first frame because the
    // run's surviving one exists; the level buttons play the survivor instead of nothing.
    for (const auto& o : rt.scene().objects())
        if (o->compareTag("gpmusic") && rt.keptAcrossLoads(*o)) {
            gameplaymusic = o.get();
            break;
        }
    if (AdService* ad = ads()) ad->hideAllBanners();
    // Entering the menu starts a new run.
    save.setInt(savekeys::counterc1, 0);
    save.setInt(savekeys::counterc2, 0);
    save.setInt(savekeys::checkpointvalue, 0);
    save.setInt(savekeys::star, 0);
    save.setInt(savekeys::totallives, 5);
    // The pause panel's menu button leaves the listener paused; the menu lifts it.
    if (auto* audio = rt.system<AudioSystem>()) audio->listener().setPaused(false);
    save.setInt(savekeys::selection, 1);

    for (int k = 1; k <= 13; ++k)
        if (save.getInt(savekeys::level(k)) == 1 && !unlock(k)) return;
    if (save.getInt(savekeys::level(14)) == 1) {
        if (button.size() <= 14 || !button[14]) return;
        button[14]->setInteractable(false);
        if (myojbet.size() <= 14 || !setShown(myojbet[14], false)) return;
        if (!setShown(object1, true) || !setShown(object2, true)) return;
        // With the first world done the menu opens straight on the level selection.
        if (!setShown(startmenu, false) || !setShown(levelselection, true)) return;
        for (std::size_t i = 15; i <= 18; ++i) {
            if (button.size() <= i || !button[i]) return;
            button[i]->setInteractable(false);
        }
        for (std::size_t i = 15; i <= 18; ++i)
            if (myojbet.size() <= i || !setShown(myojbet[i], false)) return;
    }
    // "level15" unlocks nothing; the buttons of levels 16 to 18 stay locked once their level is done.
    for (int k = 16; k <= 18; ++k)
        if (save.getInt(savekeys::level(k)) == 1 && !lock(k)) return;
    for (int k = 19; k <= 30; ++k)
        if (save.getInt(savekeys::level(k)) == 1 && !unlock(k)) return;
    start(DelaySomething10());
}

Sequence menumanger::DelaySomething10() {
    co_await wait(1.0);
    // The in-level music survives scene loads; the copy this scene brought is gone by now.
    gameplaymusic = runtime().findWithTag("gpmusic");
    setShown(gameplaymusic, false);
}

Sequence menumanger::DelaySomething12() {
    if (!setShown(charaterselection, false)) co_return;
    co_await wait(3.0);
    if (!setShown(loading, false)) co_return;
    if (AdService* ad = ads()) ad->hideAllBanners();
    setShown(levelselection, true);
}

Sequence menumanger::DelaySomething13() {
    co_await wait(3.3);
    if (!setShown(loading, false) || !setShown(charaterselection, true)) co_return;
    if (AdService* ad = ads()) ad->hideAllBanners();
}

std::string menumanger::levelScene(int k) {
    if (k >= 1 && k <= 14) return "ilevel" + std::to_string(k);
    if (k >= 15 && k <= 20) return "slevel" + std::to_string(k - 10);
    if (k >= 21 && k <= 30) return "clevel" + std::to_string(k);
    return {};
}

void menumanger::playLevel(int k) {
    if (AdService* ad = ads()) ad->showInterstitial();
    if (!setShown(gameplaymusic, true) || !setShown(menumusic1, false)) return;
    // A level that is not in the scene list is logged and the menu stays.
    runtime().requestLoad(levelScene(k));
}

void menumanger::playbuttonfun() {
    if (AdService* ad = ads()) {
        ad->showBottomLeftRectangle();
        ad->showBottomRightRectangle();
    }
    if (!setShown(startmenu, false) || !setShown(loading, true)) return;
    start(DelaySomething13());
}

void menumanger::charatolevels() {
    if (!setShown(loading, true)) return;
    if (AdService* ad = ads()) {
        ad->showBottomLeftRectangle();
        ad->showBottomRightRectangle();
    }
    start(DelaySomething12());
}

void menumanger::backfromcharaselection() {
    if (setShown(startmenu, true)) setShown(charaterselection, false);
}

void menumanger::backfromlevelseletiontocharaselection() {
    if (setShown(charaterselection, true)) setShown(levelselection, false);
}

bool menumanger::hideMarkers() {
    return setShown(o1, false) && setShown(o2, false) && setShown(o3, false) && setShown(o4, false);
}

void menumanger::hideall() {
    hideMarkers();
}

void menumanger::chooseBall(int code, const Ref<SceneObject>& marker) {
    saveStore(runtime()).setInt(savekeys::selection, code);
    if (hideMarkers()) setShown(marker, true);
}

// The codes are what the ball reads back into a look: the second and third looks swap codes.
void menumanger::my1() {
    chooseBall(1, o1);
}
void menumanger::my2() {
    chooseBall(3, o2);
}
void menumanger::my3() {
    chooseBall(2, o3);
}
void menumanger::my4() {
    chooseBall(4, o4);
}

void menumanger::openSetting(std::string_view setting) {
    // An address that is missing or not http(s) is refused (and logged) by the opener.
    if (auto* opener = runtime().service<UrlOpener>()) opener->open(runtime().settings().string(setting));
}

void menumanger::pp() {
    openSetting(kPrivacyPolicySetting);
}
void menumanger::myreview() {
    openSetting(kStorePageSetting);
}
void menumanger::chatp1() {
    openSetting(kMoreGamesSettings[0]);
}
void menumanger::chatp2() {
    openSetting(kMoreGamesSettings[1]);
}
void menumanger::chatp3() {
    openSetting(kMoreGamesSettings[2]);
}

void menumanger::quit() {
    runtime().requestQuit();
}

} // namespace tw
