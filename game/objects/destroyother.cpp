#include "game/objects/destroyother.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"

namespace tw {

void destroyother::describe(Fields<destroyother>& f) {
    f.field("myobject", &destroyother::myobject).field("dealy", &destroyother::dealy);
}

void destroyother::onTriggerEnter(Collider2D& other) {
    if (other.object().compareTag("p")) start(DelaySomething5());
}

Sequence destroyother::DelaySomething5() {
    co_await wait(dealy);
    // A later entry's wait ends without effect once the target is gone.
    if (myobject) runtime().removeObject(*myobject);
}

} // namespace tw
