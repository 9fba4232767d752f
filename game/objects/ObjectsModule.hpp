#pragma once

namespace tw {

class Runtime;

/// Registers the level objects: pickups and trigger zones, enemies, launch pads, switches and doors,
/// paths and moving platforms.
void registerObjects(Runtime& runtime);

} // namespace tw
