#pragma once

namespace tw {

class Runtime;

/// Registers the player ball's components (`CatControl`).
void registerPlayer(Runtime& runtime);

} // namespace tw
