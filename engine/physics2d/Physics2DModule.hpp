#pragma once

namespace tw {

class Runtime;

/// Adds the 2D physics world to the runtime, registers the body and collider component types and lets
/// `pose` trace events report body velocities.
void registerPhysics2D(Runtime& runtime);

} // namespace tw
