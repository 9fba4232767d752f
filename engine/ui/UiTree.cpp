/*
 * Flattens the scene's canvases into one list of laid-out nodes. The build step picks active
 * canvases that have no canvas above them and sorts them; visit then walks down from each, handing
 * every child its parent's rectangle. A parent is pushed before its children, which keeps the list
 * back to front.
 */
#include "engine/ui/UiTree.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"

#include <algorithm>

namespace tw {

namespace {

bool insideCanvas(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

void visit(SceneObject& o, const Rect& parent, const Canvas& canvas, float scale, std::vector<UiNode>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.activeSelf() || o.removalPending()) return;
    const UiRect* r = o.getComponent<UiRect>();
    const Rect rect = r && r->enabled() ? r->place(parent) : parent;
    out.push_back({&o, &canvas, rect, scale});
    for (SceneObject* child : o.children())
        visit(*child, rect, canvas, scale, out);
}

} // namespace

void UiTree::build(const Scene& scene, glm::ivec2 screen, glm::vec4 insets, std::vector<UiNode>& out) {
    out.clear();
    std::vector<std::pair<Canvas*, std::size_t>> canvases;
    for (std::size_t i = 0; i < scene.objects().size(); ++i) {
        SceneObject& o = *scene.objects()[i];
        // A nested canvas is reached by visit through its outer one; listing it here too would add
        // its elements twice.
        if (Canvas* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled() && !insideCanvas(o))
            canvases.emplace_back(c, i);
    }
    // Stable, so equal orders keep scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder < b.first->sortingOrder;
    });
    for (auto& [canvas, index] : canvases) {
        SceneObject& root = canvas->object();
        if (root.removalPending()) continue;
        const Rect area = canvas->area(screen, insets);
        const float scale = canvas->scaleFor(screen);
        out.push_back({&root, canvas, area, scale});
        for (SceneObject* child : root.children())
            visit(*child, area, *canvas, scale, out);
    }
}

} // namespace tw
