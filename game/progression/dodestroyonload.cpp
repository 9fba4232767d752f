#include "game/progression/dodestroyonload.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

Ref<SceneObject> dodestroyonload::instance;

void dodestroyonload::onStart() {
    runtime().keepAcrossLoads(object());
    if (!instance)
        instance = &object();
    else
        runtime().removeObject(object());
}

} // namespace tw
