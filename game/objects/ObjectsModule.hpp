#pragma once

namespace tw {

class Runtime;

/// Registers the level objects: pickups and trigger zones.
void registerObjects(Runtime& runtime);

} // namespace tw
