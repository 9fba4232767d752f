#pragma once

#include "editor/EditorSession.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class ContentLibrary;
class Runtime;
class SceneObject;
class ScriptedInput;

/// The level editor: the scene being edited stands still under a camera the designer moves, and
/// the mouse and keys change its file through an EditorSession. Every change rebuilds the scene
/// from the document, so what is shown is always what the file will hold. F5 plays the scene from
/// its start (Shift+F5 from where the ball was when play last stopped) and F5 again comes back to
/// the document as it was before play.
///
/// Input comes from the input system's devices (mouse position and buttons, scroll, keys), so a
/// scripted input file drives the editor exactly as a person does, with or without a window.
class EditorMode : public System {
public:
    struct Options {
        std::string scene;                           // the scene's name in the scene list
        std::filesystem::path source;                // the scene file read
        std::filesystem::path file;                  // where Ctrl+S writes (the scene's own file by default)
        std::optional<std::filesystem::path> replay; // a timeline whose path is shown (F6)
    };

    /// Reads the scene file; throws ContentError naming it when it is malformed.
    EditorMode(Runtime& runtime, ContentLibrary& content, Options options);
    ~EditorMode() override;

    SystemPhase phase() const override { return SystemPhase::Gameplay; }
    void frameBegin(Runtime&) override;
    void frameEnd(Runtime&) override;

    /// Builds the document's scene and shows it: called once at the start, then after every change.
    void rebuild();

    // --- what the view draws and the inspector edits ---
    enum class Mode { Edit, Play };
    Mode mode() const { return mode_; }
    EditorSession& session() { return session_; }
    const Options& options() const { return options_; }
    /// The selected entry, if any.
    std::optional<std::size_t> selected() const { return selected_; }
    void select(std::optional<std::size_t> entry) { selected_ = entry; }
    /// The live object an entry made (null when it made none or the build failed).
    SceneObject* objectOf(std::size_t entry) const;
    /// The selected terrain's control points in world space (empty when no terrain is selected).
    std::vector<glm::vec2> controlPoints() const;
    std::optional<std::size_t> hoveredPoint() const { return hoveredPoint_; }
    glm::vec2 mouseWorld() const { return mouseWorld_; }
    bool snapping() const { return snap_; }
    float grid() const { return grid_; }
    /// The prefabs the palette offers (content paths), and the one armed for the next click.
    const std::vector<std::string>& palette() const { return palette_; }
    std::optional<std::size_t> armed() const { return armed_; }
    void arm(std::optional<std::size_t> entry) { armed_ = entry; }
    /// The ball's path through the level from the replay, once shown (F6).
    const std::vector<glm::vec2>& solverPath() const { return solverPath_; }
    const std::string& status() const { return status_; }
    /// Sets a field of the selected entry's component from the inspector (one undo step).
    void editField(const std::string& type, const std::string& field, const nlohmann::json& value);
    void editPosition(glm::vec2 p);
    void save();
    void play(bool fromBall);
    void stopPlay();
    void setViewport(glm::ivec2 window, glm::ivec2 drawable);
    glm::ivec2 viewport() const { return drawable_; }

private:
    struct Keys;
    void handleInput();
    void placeCamera();
    void loadSolverPath();
    void tracePath();
    /// Says what changed: in the status line and as an `editor` trace event.
    void note(const std::string& action, const std::string& what);
    std::optional<std::size_t> pick(glm::vec2 world) const;
    bool pressed(const char* control) const;
    glm::vec2 snapped(glm::vec2 p) const;
    std::optional<std::size_t> terrainSelected() const;
    std::vector<glm::vec2> localOutline(std::size_t entry) const;
    void setOutline(std::size_t entry, const std::vector<glm::vec2>& local);
    void cycleSkin();

    Runtime& rt_;
    ContentLibrary& content_;
    Options options_;
    EditorSession session_;
    Mode mode_ = Mode::Edit;
    long builtVersion_ = -1;
    std::vector<Ref<SceneObject>> objects_; // by entry
    std::optional<std::size_t> selected_, hoveredPoint_, armed_;
    std::vector<std::string> palette_;
    std::vector<glm::vec2> solverPath_;
    std::optional<glm::vec2> ballAtStop_;
    std::string status_;

    glm::vec2 camCentre_{0, 0};
    float camSize_ = 8.0f;
    bool cameraPlaced_ = false;
    glm::ivec2 window_{1280, 720}, drawable_{1280, 720};
    glm::vec2 mouseWorld_{0, 0}, mousePixels_{0, 0}, lastPixels_{0, 0};
    bool snap_ = true;
    float grid_ = 0.5f;

    enum class Drag { None, Object, Point, Pan };
    Drag drag_ = Drag::None;
    glm::vec2 dragOffset_{0, 0};
    glm::vec2 pressPixels_{0, 0};
    bool moved_ = false;
    std::size_t dragPoint_ = 0;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<ScriptedInput> pathInput_; // feeds the replay while its path is traced
    int pathFrame_ = 0;
};

} // namespace tw
