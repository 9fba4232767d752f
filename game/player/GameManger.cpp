/*
 * Keeps the counters of a level attempt in the save store and plays out its events as timed
 * sequences. onStart writes the labels, resets the hearts counter and looks for the ball a little
 * later; reports that need the ball's controller return until it is there. A push freezes the
 * ball, takes a heart and releases it, while a push on the last heart goes to Die. Death and
 * completion both fade the screen, then hand over to the panel's restart or to the next scene.
 */
#include "game/player/GameManger.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/AdService.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiText.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/SaveKeys.hpp"
#include "game/player/UIManager1.hpp"

#include <algorithm>
#include <string>

namespace tw {

namespace {

void showInterstitial(Runtime& rt) {
    if (auto* ads = rt.service<AdService>()) ads->showInterstitial();
}
} // namespace

void GameManger::describe(Fields<GameManger>& f) {
    f.field("starfill", &GameManger::starfill)
        .field("h1", &GameManger::h1)
        .field("h2", &GameManger::h2)
        .field("h3", &GameManger::h3)
        .field("levelnumber", &GameManger::levelnumber)
        .field("camdisable", &GameManger::camdisable)
        .field("push", &GameManger::push)
        .field("die", &GameManger::die)
        .field("jump", &GameManger::jump)
        .field("star", &GameManger::star)
        .field("complete", &GameManger::complete)
        .field("checkpointfx", &GameManger::checkpointfx)
        .field("levelnumbertext", &GameManger::levelnumbertext)
        .field("totallivestext", &GameManger::totallivestext)
        .operation("Die", &GameManger::Die)
        .operation("OnZombiePush", &GameManger::OnZombiePush)
        .operation("OnZombiePush1", &GameManger::OnZombiePush1)
        .operation("OnHitDestroy", &GameManger::OnHitDestroy)
        .operation("Onjump", &GameManger::Onjump)
        .operation("playcheckpointsound", &GameManger::playcheckpointsound)
        .operation("StarDisplayonly", &GameManger::StarDisplayonly)
        .operation("TotalStarDisplay", &GameManger::TotalStarDisplay)
        .operation("levelcomplete", &GameManger::levelcomplete);
}

void GameManger::onStart() {
    SaveStore& save = saveStore(runtime());
    if (!levelnumbertext) return;
    levelnumbertext->text = levelnumber;
    psoure = getComponent<AudioSource>();
    if (!totallivestext) return;
    totallivestext->text = std::to_string(save.getInt(savekeys::totallives));
    // Each start of the level begins with three hearts, whatever the previous attempt left in the
    // store.
    save.setInt(savekeys::life1, 3);
    // Hearts and the star bar stay as the scene placed them until something redraws them.
    start(DelaySomething1());
}

Sequence GameManger::DelaySomething1() {
    co_await wait(0.2);
    player = runtime().findWithTag("p");
    if (player) playerscript = player->getComponent<CatControl>();
}

void GameManger::playOnce(const AudioClipRef& clip) {
    if (psoure) psoure->playOneShot(clip);
}

// Callers must have checked `playerscript`. `stopit` cancels the rolling and air forces, and the
// zero jump force covers Jump, which does not look at `stopit`.
void GameManger::freeze() {
    playerscript->stopit = 0;
    playerscript->movespeed1 = 0.0f;
    playerscript->m_JumpForce = 0.0f;
}

// Returns false when the tagged object or its animator is missing; both sequences that call it
// then end at once.
bool GameManger::fadeOut() {
    SceneObject* fade = runtime().findWithTag("fadecontroller");
    Animator* animator = fade ? fade->getComponent<Animator>() : nullptr;
    if (!animator) return false;
    animator->setTrigger("fadeout");
    return true;
}

void GameManger::Die() {
    // `myfristtime` lets a death count once: further reports while the sequence runs would
    // otherwise lower the counters again.
    if (myfristtime || !playerscript) return;
    SaveStore& save = saveStore(runtime());
    save.setInt(savekeys::life1, save.getInt(savekeys::life1) - 1);
    if (!setShown(h1, false) || !setShown(h2, false) || !setShown(h3, false)) return;
    freeze();
    playerscript->diecall();
    start(DelaySomething3());
    myfristtime = true;
}

// Takes 1.8 s in all: 0.3 s for the sound, 0.5 s for the fade and 1.0 s for the fall. Each missing
// object ends the sequence where it stands, so the steps after it, including the restart, do not
// happen.
Sequence GameManger::DelaySomething3() {
    Runtime& rt = runtime();
    myfristtime = true;
    if (!psoure) co_return;
    psoure->playOneShot(die);
    co_await wait(0.3);

    if (!fadeOut()) co_return;
    co_await wait(0.5);

    // The view stops following and the broken ball falls through everything.
    if (!setShown(camdisable, true) || !player) co_return;
    auto* collider = player->getComponent<CircleCollider2D>();
    if (!collider) co_return;
    collider->setEnabled(false);
    if (!playerscript) co_return;
    // Needed although Die has already frozen the ball: a push shortly before the death may have
    // had its release pending, and DelaySomething2 would have set this back to 1.
    playerscript->stopit = 0;
    saveStore(rt).setInt(savekeys::totallives, saveStore(rt).getInt(savekeys::totallives) - 1);
    co_await wait(1.0);

    // Read after the decrement above, so dropping from 5 to 4 or from 3 to 2 shows an ad before
    // the restart.
    const int left = saveStore(rt).getInt(savekeys::totallives);
    if (left == 4 || left == 2) showInterstitial(rt);
    SceneObject* manager = rt.findWithTag("GameManger");
    UIManager1* panel = manager ? manager->getComponent<UIManager1>() : nullptr;
    if (panel) panel->RestartOnDie();
}

void GameManger::OnZombiePush() {
    zombiePush(true);
}

void GameManger::OnZombiePush1() {
    zombiePush(false);
}

void GameManger::zombiePush(bool needsGround) {
    if (!playerscript) return;
    SaveStore& save = saveStore(runtime());
    // The last heart is lethal even when the ground test would spare the ball. Die lowers "life1"
    // from 1 to 0, so the test for at least 2 below then fails and no ordinary push follows.
    if (save.getInt(savekeys::life1) == 1) Die();
    if (!playerscript) return;
    // Read again: the killing push has just lowered "life1".
    const bool hurt = (!needsGround || playerscript->istouchingground) && save.getInt(savekeys::life1) >= 2;
    if (!hurt) return;
    playerscript->pushanimation();
    freeze();
    start(DelaySomething2());
}

// Costs one heart and holds the ball for 0.3 s. From 3 hearts, h3 is hidden and the counter falls
// to 2 at the release; the next push hides h2 and leaves 1, and the one after that kills.
Sequence GameManger::DelaySomething2() {
    SaveStore& save = saveStore(runtime());
    // The heart goes at once; the counter drops only when the ball is released.
    if (save.getInt(savekeys::life1) == 3 && !setShown(h3, false)) co_return;
    if (save.getInt(savekeys::life1) == 2 && !setShown(h2, false)) co_return;
    if (save.getInt(savekeys::life1) == 1 && !setShown(h1, false)) co_return;
    if (!psoure) co_return;
    psoure->playOneShot(push);
    co_await wait(0.3);

    if (!playerscript) co_return;
    // Fixed numbers, not the values from before the freeze. They equal the defaults in CatControl,
    // so change both places together.
    playerscript->stopit = 1;
    playerscript->movespeed1 = 130.0f;
    playerscript->m_JumpForce = 3000.0f;
    save.setInt(savekeys::life1, save.getInt(savekeys::life1) - 1);
}

void GameManger::OnHitDestroy() {
    // Counts only while the ball is in the air; a hit made from the ground earns neither smile nor
    // star.
    if (!playerscript || playerscript->istouchingground) return;
    playerscript->smileanimation();
    start(DelaySomething4());
}

Sequence GameManger::DelaySomething4() {
    co_await wait(0.3);
    SaveStore& save = saveStore(runtime());
    save.setInt(savekeys::star, save.getInt(savekeys::star) + 1);
    StarDisplayonly();
}

void GameManger::Onjump() {
    playOnce(jump);
}

void GameManger::playcheckpointsound() {
    playOnce(checkpointfx);
}

// Each star adds 0.0666, so 5 stars fill a third of the bar and 15 give 0.999.
void GameManger::StarDisplayonly() {
    if (starfill)
        starfill->setFillAmount(static_cast<float>(saveStore(runtime()).getInt(savekeys::star)) * 0.0666f);
}

void GameManger::TotalStarDisplay() {
    if (!starfill) return;
    StarDisplayonly();
    playOnce(star);
}

void GameManger::levelcomplete() {
    if (!psoure) return;
    psoure->playOneShot(complete);
    SaveStore& save = saveStore(runtime());
    // Must be read before the key is cleared below, or the count-up would start with 0 stars.
    const std::int32_t won = save.getInt(savekeys::star);
    // The level's own name is the save key that marks it as completed.
    save.setInt(levelnumber, 1);
    save.setInt(savekeys::counterc1, 0);
    save.setInt(savekeys::counterc2, 0);
    save.setInt(savekeys::checkpointvalue, 0);
    save.setInt(savekeys::star, 0);
    // Both sequences run side by side: the bar counts up while the fade and its 2 s wait are under
    // way.
    start(DelaySomething10());
    start(StarCountUp(won));
}

Sequence GameManger::StarCountUp(std::int32_t stars) {
    if (!starfill) co_return;
    starfill->setFillAmount(0.0f);
    // Past sixteen the bar is full; the ticks share at most 0.75 s, before the fade covers the bar.
    const std::int32_t ticks = std::clamp<std::int32_t>(stars, 0, 16);
    if (ticks == 0) co_return;
    // Up to 9 stars tick every 0.08 s, so 5 take 0.4 s. From 10 on the interval shrinks: 16 stars
    // tick about every 0.047 s and still end at 0.75 s.
    const double tick = std::min(0.08, 0.75 / ticks);
    for (std::int32_t k = 1; k <= ticks; ++k) {
        co_await wait(tick);
        if (!starfill) co_return;
        starfill->setFillAmount(static_cast<float>(k) * 0.0666f);
    }
}

Sequence GameManger::DelaySomething10() {
    if (!fadeOut()) co_return;
    co_await wait(2.0);
    Runtime& rt = runtime();
    showInterstitial(rt);
    // No row: nothing is loaded and the faded level stays.
    const std::string next = nextSceneAfter(levelnumber);
    if (!next.empty()) rt.requestLoad(next);
}

// Finds the number by comparing whole names, so "level05" or "ilevel5" matches nothing and gives
// an empty string. The prefix depends on the range: "level13" leads to "ilevel14", "level15" to
// "clevel16" and "level30" to "hlevel31".
std::string GameManger::nextSceneAfter(std::string_view levelnumber) {
    for (int n = 1; n <= 47; ++n) {
        if (levelnumber != "level" + std::to_string(n)) continue;
        if (n <= 13) return "ilevel" + std::to_string(n + 1);
        if (n == 14) return "menutesting";
        if (n <= 29) return "clevel" + std::to_string(n + 1);
        if (n <= 34) return "hlevel" + std::to_string(n + 1);
        // These two levels return to a menu scene. Level 36 has no successor, while 37 to 46 go on
        // to the next "hlevel".
        if (n == 35 || n == 47) return "menusence";
        if (n == 36) return {};
        return "hlevel" + std::to_string(n + 1);
    }
    return {};
}

} // namespace tw
