#include "game/objects/playerparent.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"

namespace tw {

void playerparent::describe(Fields<playerparent>& f) {
    f.field("p", &playerparent::p).field("pt", &playerparent::pt);
}

void playerparent::onStart() {
    start(DelaySomething2());
}

Sequence playerparent::DelaySomething2() {
    co_await wait(1.0);
    p = runtime().findWithTag("p");
    if (p) pt = p;
}

// No side of the contact is tested: touching the platform from below or the side carries the ball too.
void playerparent::onCollisionBegin(Collider2D& other) {
    if (other.object().compareTag("p") && pt) pt->setParent(&object(), true);
}

void playerparent::onCollisionEnd(Collider2D& other) {
    if (other.object().compareTag("p") && pt) pt->setParent(nullptr, true);
}

} // namespace tw
