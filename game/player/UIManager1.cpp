/*
 * Pauses, mutes, leaves and reloads a level through objects that onStart finds by tag. A pause has
 * two ways in, pauseit with advertisements and a lost focus without, and both end in showPause.
 * Its state is spread over the menu objects, the listener's paused flag and the runtime's time
 * scale; resumit undoes all three, while restart and tomainmune undo what matters before another
 * scene loads. Mute is separate and lives in the listener's volume, not in a field here.
 */
#include "game/player/UIManager1.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/AdService.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

void UIManager1::describe(Fields<UIManager1>& f) {
    f.operation("pauseit", &UIManager1::pauseit)
        .operation("resumit", &UIManager1::resumit)
        .operation("soundmute", &UIManager1::soundmute)
        .operation("soundunmute", &UIManager1::soundunmute)
        .operation("tomainmune", &UIManager1::tomainmune)
        .operation("restart", &UIManager1::restart)
        .operation("RestartOnDie", &UIManager1::RestartOnDie);
}

AdService* UIManager1::ads() const {
    return runtime().service<AdService>();
}

// Null when the runtime has no audio system, so callers test the result before use.
AudioListener* UIManager1::listener() const {
    auto* audio = runtime().system<AudioSystem>();
    return audio ? &audio->listener() : nullptr;
}

void UIManager1::onStart() {
    Runtime& rt = runtime();
    pausebutton = rt.findWithTag("onpause");
    pausemenu = rt.findWithTag("onpausemenu");
    son = rt.findWithTag("son");
    soff = rt.findWithTag("soff");
    // Done before the listener is looked up, so the menu is closed even when there is no audio.
    if (!setShown(pausemenu, false)) return;
    AudioListener* ear = listener();
    if (!ear) return;
    // Exact comparisons: a volume set to anything else elsewhere leaves both buttons as placed.
    if (ear->volume() == 1.0f) {
        if (!setShown(son, false) || !setShown(soff, true)) return;
    }
    if (ear->volume() == 0.0f) {
        if (!setShown(son, true) || !setShown(soff, false)) return;
    }
}

void UIManager1::onFocusChanged(bool focused) {
    // Only a running level is paused, and without advertisements: an interstitial every time the
    // player switches to another window would be hostile.
    if (!focused && runtime().timeScale() != 0.0f) showPause();
}

void UIManager1::pauseit() {
    if (AdService* ad = ads()) {
        ad->showTopLeftBanner();
        ad->showBottomLeftRectangle();
        ad->showBottomRightRectangle();
        ad->showInterstitial();
    }
    showPause();
}

void UIManager1::showPause() {
    if (!setShown(pausemenu, true) || !setShown(pausebutton, false)) return;
    if (AudioListener* ear = listener()) ear->setPaused(true);
    // Time stops last: if the menu or the button could not be switched, the method has already
    // returned and the level keeps running.
    runtime().setTimeScale(0.0f);
}

void UIManager1::resumit() {
    if (AdService* ad = ads()) ad->hideAllBanners();
    if (AudioListener* ear = listener()) ear->setPaused(false);
    if (!setShown(pausemenu, false) || !setShown(pausebutton, true)) return;
    runtime().setTimeScale(1.0f);
}

void UIManager1::soundmute() {
    AudioListener* ear = listener();
    // Acts only at exactly 1, so a second press changes nothing and soundunmute can go back to 1
    // without a remembered volume.
    if (!ear || ear->volume() != 1.0f) return;
    ear->setVolume(0.0f);
    if (!setShown(soff, false)) return;
    setShown(son, true);
}

void UIManager1::soundunmute() {
    AudioListener* ear = listener();
    if (!ear || ear->volume() != 0.0f) return;
    ear->setVolume(1.0f);
    if (!setShown(soff, true)) return;
    setShown(son, false);
}

void UIManager1::tomainmune() {
    if (AdService* ad = ads()) ad->hideAllBanners();
    // The listener pause stays: the main menu lifts it when it starts.
    runtime().setTimeScale(1.0f);
    runtime().requestLoad("menutesting");
}

void UIManager1::restart() {
    Runtime& rt = runtime();
    if (AdService* ad = ads()) ad->hideAllBanners();
    if (AudioListener* ear = listener()) ear->setPaused(false);
    // Without a checkpoint the reloaded level starts from its beginning with no stars.
    SaveStore& save = saveStore(rt);
    // Cleared before the load because CheckpointFlag reads checkpointvalue soon after the level
    // starts: a 1 left here would put the ball at the first flag's respawn point.
    save.setInt(savekeys::star, 0);
    save.setInt(savekeys::counterc1, 0);
    save.setInt(savekeys::counterc2, 0);
    save.setInt(savekeys::checkpointvalue, 0);
    rt.setTimeScale(1.0f);
    rt.requestLoad(rt.scene().buildIndex());
}

// Nothing here lowers totallives; the choice rests on the number already saved. With 2 left the
// current scene loads again, with 0 or less "menutesting" loads instead.
void UIManager1::RestartOnDie() {
    Runtime& rt = runtime();
    // The checkpoint keys stay: the reloaded level resumes at its last checkpoint.
    if (saveStore(rt).getInt(savekeys::totallives) > 0) {
        if (AdService* ad = ads()) ad->hideAllBanners();
        rt.requestLoad(rt.scene().buildIndex());
    }
    if (saveStore(rt).getInt(savekeys::totallives) <= 0) {
        if (AdService* ad = ads()) ad->hideAllBanners();
        rt.requestLoad("menutesting");
    }
}

} // namespace tw
