#include "game/progression/dodestroyonload.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

namespace {
// The runtime's one survivor, shared by every object with this component.
struct Survivor {
    Ref<SceneObject> object;
};
} // namespace

SceneObject* dodestroyonload::current(const Runtime& runtime) {
    const Survivor* survivor = runtime.service<Survivor>();
    return survivor ? survivor->object.get() : nullptr;
}

void dodestroyonload::onStart() {
    Runtime& rt = runtime();
    Survivor* survivor = rt.service<Survivor>();
    if (!survivor) survivor = &rt.provide(std::make_unique<Survivor>());
    if (survivor->object) {
        rt.removeObject(object());
        return;
    }
    // Only this object survives, not whatever it was placed under: the engine keeps whole root
    // trees, so the survivor becomes a root of its own (where it stands in the world).
    if (object().parent()) object().setParent(nullptr);
    rt.keepAcrossLoads(object());
    survivor->object = &object();
}

} // namespace tw
