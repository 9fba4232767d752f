#pragma once

#include "engine/core/Ref.hpp"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace tw {

class Component;
class Runtime;
class SceneObject;
struct FieldInfo;

/// The debug inspector (F1): the scene tree with active switches, the selected object's pose and
/// every registered field of its components (basic values editable, written back through the
/// registry), the SaveStore keys, the frame time, and physics shapes and contacts over the scene
/// when the physics provides them. Drawn inside an ImGui frame; off by default.
class DebugOverlay {
public:
    explicit DebugOverlay(Runtime& runtime) : rt_(runtime) {}

    void toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    /// Real time the last frame took, for the frame-time graph.
    void recordFrameTime(double seconds);

    /// Draws the inspector for a viewport of `viewport` drawable pixels.
    void draw(glm::ivec2 viewport);

private:
    void drawTree(SceneObject& o);
    void drawObject(SceneObject& o);
    void drawField(Component& c, const FieldInfo& f, int index);
    void drawSaveStore();
    void drawShapes(glm::ivec2 viewport);

    Runtime& rt_;
    bool visible_ = false;
    bool showShapes_ = true;
    Ref<SceneObject> selected_;
    std::array<float, 120> frameTimes_{};
    std::size_t frameCursor_ = 0;
    std::string fieldError_;
};

} // namespace tw
