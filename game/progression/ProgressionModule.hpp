#pragma once

namespace tw {

class Runtime;

/// Registers the progression components: checkpoint and finish flags, the main menu and the scene services.
void registerProgression(Runtime& runtime);

} // namespace tw
