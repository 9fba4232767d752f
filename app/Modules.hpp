#pragma once

namespace tw {
class Runtime;
/// Registers every module's component types and subsystems with the runtime.
void registerModules(Runtime& runtime);
} // namespace tw
