#pragma once

#include <filesystem>

namespace tw {

/// Where an installed game keeps its files: the executable in <prefix>/bin and everything it reads
/// (scenes, prefabs, art, sounds, input, skins, settings) in <prefix>/share/tumblewick. The data
/// folder is found from the executable's own location, so the game runs from any working directory
/// and from any prefix it was installed or unpacked to.
class InstallLayout {
public:
    /// The folder that holds the running executable; empty when the system cannot tell.
    static std::filesystem::path executableDir();
    /// <prefix>/share/tumblewick for an executable in <prefix>/bin, when that folder holds a scene
    /// list (scenes/build.json); empty otherwise (a build-tree executable, for instance).
    static std::filesystem::path installedDataDir();
    /// The same lookup for an executable in `binDir` (tests use it on made-up trees).
    static std::filesystem::path dataDirFor(const std::filesystem::path& binDir);
};

} // namespace tw
