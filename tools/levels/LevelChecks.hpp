#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

/// One thing wrong with the content, about one scene.
struct LevelIssue {
    std::string scene;
    std::string problem;
    std::string text() const { return scene + ": " + problem; }
};

/// Checks that keep a content folder's levels playable. Levels are found, never listed by hand: a level
/// is a scene of scenes/build.json whose file holds a `GameManger` (directly or through its prefabs).
class LevelChecks {
public:
    /// Reads scenes/build.json; throws std::runtime_error naming the file when it cannot.
    explicit LevelChecks(std::filesystem::path contentRoot);

    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::string>& sceneList() const { return scenes_; }
    std::vector<std::string> levelScenes() const;

    /// A scene the game can ask for, and what asks for it.
    struct Request {
        std::string scene, by;
    };
    /// Every scene the main menu's level buttons and the next-scene table can load.
    static std::vector<Request> requestedScenes();

    struct FlowResult {
        std::vector<LevelIssue> problems; // requested, not in the list and not a known gap
        std::vector<std::string> closed;  // known gaps that the list now holds
    };
    /// Every requested scene must be in the scene list, unless it is one of `knownGaps`.
    FlowResult checkFlow(const std::vector<std::string>& knownGaps) const;
    /// The "gaps" array of a known-gaps file; throws std::runtime_error naming the file when it cannot.
    static std::vector<std::string> readGaps(const std::filesystem::path& file);

    /// What the game needs of a level scene: the level manager with its level key and interface, the
    /// ball, the finish, both checkpoints with their markers and respawn points, the fade.
    std::vector<LevelIssue> checkScene(const std::string& scene) const;

    /// The level's replay (replays/SCENE.input.json), played headless, completes the level: its key is
    /// written as 1 and the next scene of the table is asked for.
    std::vector<LevelIssue> checkReplay(const std::string& scene) const;

private:
    bool holdsLevelManager(const std::filesystem::path& file, int depth) const;
    std::filesystem::path root_;
    std::vector<std::string> scenes_;
};

} // namespace tw
