#include "game/progression/myflag.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/GameManger.hpp"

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

void myflag::describe(Fields<myflag>& f) {
    f.field("f1", &myflag::f1)
        .field("f2", &myflag::f2)
        .field("f3", &myflag::f3)
        .field("f4", &myflag::f4)
        .field("f5", &myflag::f5)
        .operation("flaging1", &myflag::flaging1);
}

void myflag::onStart() {
    start(DelaySomething123());
}

void myflag::flaging1() {
    start(DelaySomething1());
}

// Arms the flag 0.1 s after the level starts and, after a death past this checkpoint, puts the ball
// back at "T1" with the stars it had there.
Sequence myflag::DelaySomething123() {
    co_await wait(0.1);
    Runtime& rt = runtime();
    SaveStore& save = saveStore(rt);
    fristtime = true;
    if (save.getInt("checkpointvalue") == 0) {
        SceneObject* marker = rt.findWithTag("cc1");
        if (!marker) co_return;
        marker->setActive(false);
        save.setInt("star", 0);
    }
    // At 2 the second flag restores the stars, and "cc1" stays as the scene placed it.
    if (save.getInt("checkpointvalue") == 1) {
        SceneObject* marker = rt.findWithTag("cc1");
        if (!marker) co_return;
        marker->setActive(true);
        save.setInt("star", save.getInt("counterc1"));
        SceneObject* ball = rt.findWithTag("p");
        SceneObject* respawn = rt.findWithTag("T1");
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

void myflag::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p") || !fristtime) return;
    Runtime& rt = runtime();
    start(DelaySomething1());
    CatControl* cat = ballControl(rt);
    if (!cat) return;
    cat->smileanimation();
    SaveStore& save = saveStore(rt);
    save.setInt("counterc1", save.getInt("star"));
    save.setInt("checkpointvalue", 1);
    GameManger* gm = manager(rt);
    if (!gm) return;
    gm->playcheckpointsound();
    start(DelaySomething77());
}

Sequence myflag::DelaySomething77() {
    fristtime = false;
    GameManger* gm = manager(runtime());
    if (!gm) co_return;
    gm->StarDisplayonly();
    co_await wait(0.8);
    if (CatControl* cat = ballControl(runtime())) cat->smileanimation();
}

Sequence myflag::DelaySomething8() {
    if (GameManger* gm = manager(runtime())) gm->StarDisplayonly();
    co_await wait(0.8);
}

// One frame every 0.05 s; the loop starts itself again, so it runs for the life of the flag.
Sequence myflag::DelaySomething1() {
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
