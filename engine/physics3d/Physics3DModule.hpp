#pragma once

namespace tw {
class Runtime;
/// Adds the 3D physics world and registers the 3D collider component types.
void registerPhysics3D(Runtime& runtime);
} // namespace tw
