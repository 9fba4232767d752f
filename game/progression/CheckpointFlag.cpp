#include "game/progression/CheckpointFlag.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/GameManger.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

namespace {
GameManger* manager(Runtime& rt) {
    SceneObject* o = rt.findWithTag("GameManger");
    return o ? o->getComponent<GameManger>() : nullptr;
}
CatControl* ballControl(Runtime& rt) {
    SceneObject* o = rt.findWithTag("p");
    return o ? o->getComponent<CatControl>() : nullptr;
}
} // namespace

void CheckpointFlag::onStart() {
    start(DelaySomething123());
}

void CheckpointFlag::flaging1() {
    start(DelaySomething1());
}

// Arms the flag 0.1 s after the level starts. Before this checkpoint is reached its marker is hidden;
// after a death past it, the ball goes back to the respawn point with the stars it had there.
Sequence CheckpointFlag::DelaySomething123() {
    co_await wait(0.1);
    Runtime& rt = runtime();
    SaveStore& save = saveStore(rt);
    fristtime = true;
    // An earlier flag looks after "star" while its own checkpoint is the one reached.
    if (const int reached = save.getInt(savekeys::checkpointvalue); reached >= 0 && reached < rules_.number) {
        SceneObject* marker = rt.findWithTag(rules_.marker);
        if (!marker) co_return;
        marker->setActive(false);
        if (rules_.resetsStars && save.getInt(savekeys::checkpointvalue) == 0) save.setInt(savekeys::star, 0);
    }
    // At a later checkpoint the later flag restores the stars, and the marker stays as the scene placed it.
    if (save.getInt(savekeys::checkpointvalue) == rules_.number) {
        SceneObject* marker = rt.findWithTag(rules_.marker);
        if (!marker) co_return;
        marker->setActive(true);
        save.setInt(savekeys::star, save.getInt(rules_.counter));
        SceneObject* ball = rt.findWithTag("p");
        SceneObject* respawn = rt.findWithTag(rules_.respawn);
        if (!ball || !respawn) co_return;
        ball->transform().setPosition(respawn->transform().position());
        CatControl* cat = ball->getComponent<CatControl>();
        if (!cat) co_return;
        cat->smileanimation();
        flaging1();
        GameManger* gm = manager(rt);
        if (!gm) co_return;
        gm->playcheckpointsound();
        start(DelaySomething8());
    }
}

void CheckpointFlag::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p") || !fristtime) return;
    Runtime& rt = runtime();
    start(DelaySomething1());
    CatControl* cat = ballControl(rt);
    if (!cat) return;
    cat->smileanimation();
    SaveStore& save = saveStore(rt);
    save.setInt(rules_.counter, save.getInt(savekeys::star));
    save.setInt(savekeys::checkpointvalue, rules_.number);
    GameManger* gm = manager(rt);
    if (!gm) return;
    gm->playcheckpointsound();
    start(DelaySomething77());
}

Sequence CheckpointFlag::DelaySomething77() {
    fristtime = false;
    GameManger* gm = manager(runtime());
    if (!gm) co_return;
    gm->StarDisplayonly();
    co_await wait(0.8);
    if (!rules_.smilesAfterTouch) co_return;
    if (CatControl* cat = ballControl(runtime())) cat->smileanimation();
}

Sequence CheckpointFlag::DelaySomething8() {
    if (GameManger* gm = manager(runtime())) gm->StarDisplayonly();
    co_await wait(0.8);
}

// One frame every 0.05 s; the loop starts itself again, so it runs for the life of the flag.
Sequence CheckpointFlag::DelaySomething1() {
    Ref<SceneObject>* frames[] = {&f1, &f2, &f3, &f4, &f5};
    for (int i = 0; i < 5; ++i) {
        co_await wait(0.05);
        SceneObject* from = frames[i]->get();
        SceneObject* to = frames[(i + 1) % 5]->get();
        if (!from) co_return;
        from->setActive(false);
        if (!to) co_return;
        to->setActive(true);
    }
    start(DelaySomething1());
}

} // namespace tw
