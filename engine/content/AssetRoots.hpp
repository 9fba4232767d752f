#pragma once

#include <filesystem>
#include <vector>

namespace tw {

class Runtime;

/// Folders that asset paths ("art/ball_1.png", "sounds/jump.wav") are looked up in, in order: the
/// build's generated folder (rasterised art, synthesised sounds), the running content library's
/// folder, then the content folder the game was built with.
std::vector<std::filesystem::path> assetSearchRoots(const Runtime& runtime);

} // namespace tw
