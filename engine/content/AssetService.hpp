#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Runtime;

/// Where the game's content is, and the one place that turns an asset path ("art/ball_1.png",
/// "sounds/jump", "scenes/build.json") into a file.
///
/// Asset paths are relative and stay inside the content folder: a path that is absolute or climbs out
/// with ".." is refused everywhere (confine() says why; resolve() finds nothing for it). Assets made at
/// build time (rasterised art, synthesised sounds) are looked up in the generated folders first, then
/// in the content folder.
class AssetService {
public:
    AssetService() = default;
    /// `content` holds scenes, prefabs, settings and source assets; `generated` holds assets made
    /// from them, searched first.
    AssetService(std::filesystem::path content, std::vector<std::filesystem::path> generated = {});

    /// Finds the content for a program: `contentOption` (--content) when given; else, for an installed
    /// program, <exe dir>/../share/tumblewick (InstallLayout; it also holds the generated assets); else the
    /// build tree the program was built in, named by "tumblewick-content.txt" in the executable's
    /// folder or a folder above it. With `contentOption` the generated assets still come from the install
    /// or the build tree. An empty executable path means the running program's own.
    static AssetService locate(const std::optional<std::filesystem::path>& contentOption = std::nullopt,
                               std::filesystem::path executable = {});
    /// The running program's executable, or an empty path when it cannot be told.
    static std::filesystem::path currentExecutable();

    const std::filesystem::path& contentRoot() const { return content_; }
    const std::vector<std::filesystem::path>& generatedRoots() const { return generated_; }
    /// Every folder searched for assets, in order: the generated ones, then the content folder.
    std::vector<std::filesystem::path> roots() const;

    /// Why `path` may not be used as an asset path (absolute, or leaving the content folder), or
    /// nothing when it is fine. An empty path is fine (it names no asset).
    static std::optional<std::string> confine(std::string_view path);

    /// The file an asset path names, trying each of `extensions` (".wav") in turn when the path has
    /// none; nothing when no root holds it or the path is not confined.
    std::optional<std::filesystem::path> resolve(std::string_view path,
                                                 const std::vector<std::string>& extensions = {}) const;
    /// A content file (scene, prefab, settings) by its path under the content folder; the path is not
    /// checked for existence. Throws std::invalid_argument for a path that is not confined.
    std::filesystem::path contentFile(std::string_view path) const;

private:
    std::filesystem::path content_;
    std::vector<std::filesystem::path> generated_;
};

/// Makes `assets` the runtime's asset service (replacing the one before in place, so that libraries
/// holding it see the change).
AssetService& registerAssets(Runtime& runtime, AssetService assets);

/// The runtime's asset service; one located from the running program is registered on first use.
AssetService& assets(Runtime& runtime);

} // namespace tw
