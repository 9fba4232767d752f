#pragma once

#include <glm/glm.hpp>

namespace tw {

class EditorMode;
class Runtime;

/// Draws the editor inside an ImGui frame: what matters to a designer over the scene (movement
/// paths and trigger zones from the physics shapes, death zones, checkpoints, the start and the
/// finish, the camera's bounds, the selected terrain's control points, the replay's path, the grid)
/// and the panels (tools and status, the palette of prefabs, the inspector of the selected object).
class EditorView {
public:
    static void draw(EditorMode& editor, Runtime& runtime, glm::ivec2 viewport);
};

} // namespace tw
