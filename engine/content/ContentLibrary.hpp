#pragma once

#include "engine/content/AssetService.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/PrefabRef.hpp"
#include "engine/core/ProjectSettings.hpp"
#include "engine/core/SceneProvider.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class Runtime;
class Scene;

/// Reads content from a content folder: the scene list (scenes/build.json), scene files
/// (scenes/NAME.scene.json), prefabs and project settings (settings.json). Every error names the
/// file, the JSON path and the problem; nothing is changed in the running game by a failed load.
class ContentLibrary : public SceneProvider, public PrefabSource {
public:
    /// Reads the scene list; throws ContentError when it is missing or malformed.
    ContentLibrary(Runtime& runtime, std::filesystem::path contentRoot);
    ~ContentLibrary() override;

    const std::filesystem::path& root() const { return files_.contentRoot(); }
    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<Scene> build(Runtime& runtime, int index) override;
    bool isHelperScene(int index) const override;
    const SceneObject& prefabRoot(const std::string& path) override;

    /// Builds a scene from any scene file (tests and tools); `name` and `index` label it.
    std::unique_ptr<Scene> buildFromFile(const std::filesystem::path& file, std::string name, int index);
    /// Builds from JSON text; `label` names it in errors.
    std::unique_ptr<Scene> buildFromJson(const nlohmann::json& doc, const std::string& label,
                                         std::string name, int index);

    /// Reads settings.json into a ProjectSettings (defaults when the file does not exist).
    static ProjectSettings loadSettings(const std::filesystem::path& contentRoot);

    /// Parses a JSON file, turning parse errors into ContentError.
    static nlohmann::json readJson(const std::filesystem::path& file, const std::string& label);
    /// Parses JSON text; `label` names it in the ContentError a parse error becomes.
    static nlohmann::json parseJson(const std::string& text, const std::string& label);

private:
    struct Template;
    Runtime& runtime_;
    AssetService files_; // scenes and prefabs: the content folder only
    std::vector<std::string> names_;
    std::vector<bool> helpers_; // by build index: listed under "helpers" in build.json
    std::map<std::string, std::unique_ptr<Template>> prefabs_;
};

} // namespace tw
