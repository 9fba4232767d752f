/*
 * Reloads the current scene by its own build index, whichever collider enters.
 */
#include "terrain/samples/Fail.hpp"

#include "engine/core/Runtime.hpp"

namespace tw {

void Fail::onTriggerEnter3D(Collider3D&) {
    runtime().requestLoad(runtime().scene().buildIndex());
}

} // namespace tw
