#pragma once

#include "engine/ui/Rect.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace tw {

class Canvas;
class Scene;
class SceneObject;

/// One laid-out element of a canvas.
struct UiNode {
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    /// Canvas units, y up from the bottom of the screen.
    Rect rect;
    /// Screen pixels per canvas unit.
    float scale = 1.0f;
};

/// Lays out the scene's canvases for a screen: every active element of every top-level canvas,
/// back to front (canvases by sorting order, then scene order; elements depth first in their
/// hierarchy). An object without a UiRect fills its parent's rectangle.
class UiTree {
public:
    static void build(const Scene& scene, glm::ivec2 screen, glm::vec4 insets, std::vector<UiNode>& out);
};

} // namespace tw
