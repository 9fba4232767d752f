#include "game/progression/dodestroyonload.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

Ref<SceneObject> dodestroyonload::instance;

void dodestroyonload::onStart() {
    if (instance) {
        runtime().removeObject(object());
        return;
    }
    // Only this object survives, not whatever it was placed under: the engine keeps whole root
    // trees, so the survivor becomes a root of its own (where it stands in the world).
    if (object().parent()) object().setParent(nullptr);
    runtime().keepAcrossLoads(object());
    instance = &object();
}

} // namespace tw
