/*
 * Adds the world as a runtime system, which colliders look up when enabled, and registers the
 * component types under the names used to refer to them.
 */
#include "engine/physics3d/Physics3DModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics3d/BoxTrigger3D.hpp"
#include "engine/physics3d/CharacterMover3D.hpp"
#include "engine/physics3d/MeshCollider3D.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

namespace tw {

void registerPhysics3D(Runtime& runtime) {
    runtime.addSystem<Physics3DWorld>();
    runtime.registry().add<MeshCollider3D>("MeshCollider3D");
    runtime.registry().add<BoxTrigger3D>("BoxTrigger3D");
    runtime.registry().add<CharacterMover3D>("CharacterMover3D");
}

} // namespace tw
