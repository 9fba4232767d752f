#include "game/progression/myflag1.hpp"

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

void myflag1::describe(Fields<myflag1>& f) {
    f.field("f1", &myflag1::f1)
        .field("f2", &myflag1::f2)
        .field("f3", &myflag1::f3)
        .field("f4", &myflag1::f4)
        .field("f5", &myflag1::f5)
        .operation("flaging1", &myflag1::flaging1);
}

void myflag1::onStart() {
    start(DelaySomething123());
}

void myflag1::flaging1() {
    start(DelaySomething1());
}

// Arms the flag 0.1 s after the level starts and, after a death past this checkpoint, puts the ball
// back at "T2" with the stars it had there.
Sequence myflag1::DelaySomething123() {
    co_await wait(0.1);
    Runtime& rt = runtime();
    SaveStore& save = saveStore(rt);
    fristtime = true;
    // The first flag looks after "star" for checkpoints 0 and 1.
    const int reached = save.getInt("checkpointvalue");
    if (reached == 0 || reached == 1) {
        SceneObject* marker = rt.findWithTag("cc2");
        if (!marker) co_return;
        marker->setActive(false);
    }
    if (save.getInt("checkpointvalue") == 2) {
        SceneObject* marker = rt.findWithTag("cc2");
        if (!marker) co_return;
        marker->setActive(true);
        save.setInt("star", save.getInt("counterc2"));
        SceneObject* ball = rt.findWithTag("p");
        SceneObject* respawn = rt.findWithTag("T2");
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

void myflag1::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p") || !fristtime) return;
    Runtime& rt = runtime();
    start(DelaySomething1());
    CatControl* cat = ballControl(rt);
    if (!cat) return;
    cat->smileanimation();
    SaveStore& save = saveStore(rt);
    save.setInt("counterc2", save.getInt("star"));
    save.setInt("checkpointvalue", 2);
    GameManger* gm = manager(rt);
    if (!gm) return;
    gm->playcheckpointsound();
    start(DelaySomething77());
}

Sequence myflag1::DelaySomething77() {
    fristtime = false;
    GameManger* gm = manager(runtime());
    if (!gm) co_return;
    gm->StarDisplayonly();
    co_await wait(0.8);
}

Sequence myflag1::DelaySomething8() {
    if (GameManger* gm = manager(runtime())) gm->StarDisplayonly();
    co_await wait(0.8);
}

// One frame every 0.05 s; the loop starts itself again, so it runs for the life of the flag.
Sequence myflag1::DelaySomething1() {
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
