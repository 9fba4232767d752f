#pragma once

namespace tw {

class Runtime;

/// Registers the level manager `GameManger` and the pause panel `UIManager1`.
void registerLevelManager(Runtime& runtime);

} // namespace tw
