#pragma once

namespace tw {
class Runtime;
/// Registers the KelTerrain component type and provides the skin-collection library that
/// terrain content loads its collections through.
void registerTerrain(Runtime& runtime);
} // namespace tw
