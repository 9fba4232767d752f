/*
 * Animates by a chain of sequences: each waits, switches the frame and starts its successor. A
 * missing frame object ends the chain, because the next step starts only when showOnly succeeds.
 */
#include "game/progression/forflag.hpp"

#include "engine/core/ComponentRegistry.hpp"

namespace tw {

void forflag::describe(Fields<forflag>& f) {
    f.field("o1", &forflag::o1)
        .field("o2", &forflag::o2)
        .field("o3", &forflag::o3)
        .field("o4", &forflag::o4)
        .field("o5", &forflag::o5);
}

void forflag::onStart() {
    start(DelaySomething1());
}

bool forflag::showOnly(int shown) {
    const Ref<SceneObject>* frames[] = {&o1, &o2, &o3, &o4, &o5};
    // Frames count from 1 but the array from 0: shown = 3 picks frames[2], which is o3.
    SceneObject* own = frames[shown - 1]->get();
    if (!own) return false;
    own->setActive(true);
    for (int i = 0; i < 5; ++i) {
        if (i == shown - 1) continue;
        SceneObject* other = frames[i]->get();
        // Frames handled earlier stay switched: with o3 missing, showOnly(1) has shown o1 and
        // hidden o2, but o4 and o5 are untouched.
        if (!other) return false;
        other->setActive(false);
    }
    return true;
}

// The five steps chain into each other and the fifth starts the first again: a 0.5 s cycle.
Sequence forflag::DelaySomething1() {
    co_await wait(0.1);
    if (showOnly(1)) start(DelaySomething2());
}

Sequence forflag::DelaySomething2() {
    co_await wait(0.1);
    if (showOnly(2)) start(DelaySomething3());
}

Sequence forflag::DelaySomething3() {
    co_await wait(0.1);
    if (showOnly(3)) start(DelaySomething4());
}

Sequence forflag::DelaySomething4() {
    co_await wait(0.1);
    if (showOnly(4)) start(DelaySomething5());
}

Sequence forflag::DelaySomething5() {
    co_await wait(0.1);
    if (showOnly(5)) start(DelaySomething1());
}

} // namespace tw
