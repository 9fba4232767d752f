#pragma once

namespace tw {

class Runtime;

/// Registers the CameraFollow2D component.
void registerCameraFollow(Runtime& runtime);

} // namespace tw
