/*
 * Draws one frame of the editor's GUI, with markers over the scene and the tool windows, and
 * passes clicks and typed values on to the edit model. EditorView::draw picks by mode: while
 * editing it wraps the main camera in a Projection for drawOverlays and then calls panels;
 * otherwise it shows a small notice. World positions pass through the Projection before they reach
 * ImGui's background draw list. Edits from the widgets go through EditorMode or its session, while
 * the values on show are read afresh from the document and the live components.
 */
#include "editor/EditorView.hpp"

#include "editor/EditorMode.hpp"
#include "engine/camera/CameraFollow2D.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DebugDraw.hpp"
#include "engine/render/DebugShapeSource.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

namespace tw {

namespace {

ImU32 rgba(float r, float g, float b, float a = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32({r, g, b, a});
}

// World to GUI coordinates through the main camera.
struct Projection {
    // Held by reference, so a Projection must not outlive its camera; draw() builds one just for
    // the drawOverlays call.
    const Camera& camera;
    glm::ivec2 viewport;
    glm::vec2 toGui{1, 1};

    Projection(const Camera& c, glm::ivec2 v) : camera(c), viewport(v) {
        const ImVec2 s = ImGui::GetIO().DisplayFramebufferScale;
        // Camera results are in framebuffer pixels, ImGui works in its own units. With a
        // framebuffer scale of 2 the factor is 0.5, so pixel 400 lands at 200. A scale of zero or
        // less falls back to 1 instead of dividing by zero.
        toGui = {s.x > 0 ? 1.0f / s.x : 1.0f, s.y > 0 ? 1.0f / s.y : 1.0f};
    }
    ImVec2 at(glm::vec2 w) const {
        const glm::vec2 s = camera.worldToScreen({w.x, w.y, 0}, viewport) * toGui;
        return {s.x, s.y};
    }
    float pixels(float world) const {
        // Projecting two points and taking their distance cancels the camera's position, leaving
        // the zoom alone. Used for circle radii and for judging the grid's density.
        return glm::length(camera.worldToScreen({world, 0, 0}, viewport) -
                           camera.worldToScreen({0, 0, 0}, viewport)) *
               toGui.x;
    }
};

// Lets the engine's debug shapes, given in world units, come out as ImGui lines and circles. It
// keeps a reference to the Projection, which must live as long as the drawing does.
class Shapes : public DebugDraw {
public:
    explicit Shapes(const Projection& p) : p_(p) {}
    void line(glm::vec2 a, glm::vec2 b, glm::vec4 c) override {
        ImGui::GetBackgroundDrawList()->AddLine(p_.at(a), p_.at(b), rgba(c.r, c.g, c.b, c.a * 0.8f), 1.5f);
    }
    void circle(glm::vec2 c, float r, glm::vec4 col) override {
        // A segment count of 0 lets ImGui choose one from the radius, so large circles stay round
        // when zoomed in.
        ImGui::GetBackgroundDrawList()->AddCircle(p_.at(c), p_.pixels(r),
                                                  rgba(col.r, col.g, col.b, col.a * 0.8f), 0, 1.5f);
    }

private:
    const Projection& p_;
};

// Matches by registered type name, so the overlays can look for a component without including its
// class.
bool hasComponent(const SceneObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->typeName() == type) return true;
    return false;
}

void label(ImDrawList* dl, ImVec2 at, ImU32 colour, const char* text) {
    const ImVec2 size = ImGui::CalcTextSize(text);
    // Centres the text over the point with 3 units of padding at each side and ends the box 2
    // units above it. Text of 40 by 13 at (100, 50) gets a box from (77, 33) to (123, 48).
    const ImVec2 from{at.x - size.x * 0.5f - 3, at.y - size.y - 4};
    dl->AddRectFilled(from, {from.x + size.x + 6, from.y + size.y + 2}, rgba(0, 0, 0, 0.55f), 3.0f);
    dl->AddText({from.x + 3, from.y + 1}, colour, text);
}

// Everything goes to the background list, behind the ImGui windows, and later calls cover earlier
// ones. The order therefore matters: grid first, then shapes and markers, with the selection,
// control points and armed prefab on top.
void drawOverlays(EditorMode& ed, Runtime& rt, const Projection& p) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const Scene& scene = rt.scene();

    // The grid, when it is fine enough to help and coarse enough to see.
    if (ed.snapping() && p.pixels(ed.grid()) >= 8.0f) {
        const glm::vec2 c = p.camera.object().transform().position2D();
        // The casts keep the aspect ratio fractional; integer division would turn 1920 by 1080
        // into 1.
        const glm::vec2 half =
            p.camera.halfExtents(static_cast<float>(p.viewport.x) / static_cast<float>(p.viewport.y));
        // Between 8 and 16 units of spacing just every fourth line is drawn. A grid of 0.5 at 20
        // units per world unit is 10 wide on screen, so lines are placed every 2 world units, 40
        // apart.
        const float g = ed.grid() * (p.pixels(ed.grid()) < 16.0f ? 4.0f : 1.0f);
        // Starting from a multiple of g pins the lines to the world instead of the view. With the
        // centre at 10, a half width of 4.3 and g of 2, they run from 4, just outside the view, to
        // 14.
        for (float x = std::floor((c.x - half.x) / g) * g; x <= c.x + half.x; x += g)
            dl->AddLine(p.at({x, c.y - half.y}), p.at({x, c.y + half.y}), rgba(1, 1, 1, 0.07f));
        for (float y = std::floor((c.y - half.y) / g) * g; y <= c.y + half.y; y += g)
            dl->AddLine(p.at({c.x - half.x, y}), p.at({c.x + half.x, y}), rgba(1, 1, 1, 0.07f));
    }

    // Colliders, trigger zones (yellow) and movement paths, as the physics and components draw them.
    if (DebugShapeSource* shapes = rt.service<DebugShapeSource>()) {
        Shapes draw(p);
        shapes->drawDebugShapes(draw);
    }

    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        const glm::vec2 at = o->transform().position2D();
        if (hasComponent(*o, "Threelifeminus")) {
            // Death zones: filled red over their box.
            if (const auto* box = o->getComponent<BoxCollider2D>()) {
                // The box's corners in world units: position (10, 2), offset (0, 1) and size (4,
                // 2) give (8, 2) and (12, 4).
                const glm::vec2 lo = at + box->offset() - box->size() * 0.5f,
                                hi = at + box->offset() + box->size() * 0.5f;
                // Low x goes with high y because ImGui takes the upper left corner first and its y
                // axis points down.
                dl->AddRectFilled(p.at({lo.x, hi.y}), p.at({hi.x, lo.y}), rgba(0.9f, 0.1f, 0.1f, 0.3f));
            }
            // Placed at the object's own position and outside the box test, so a death object
            // without a box collider is still marked.
            label(dl, p.at(at), rgba(1, 0.5f, 0.5f), "death");
        }
        if (hasComponent(*o, "myflag"))
            label(dl, p.at(at + glm::vec2(0, 2.5f)), rgba(0.6f, 1, 0.6f), "checkpoint 1 / respawn");
        if (hasComponent(*o, "myflag1"))
            label(dl, p.at(at + glm::vec2(0, 2.5f)), rgba(0.6f, 1, 0.6f), "checkpoint 2 / respawn");
        if (hasComponent(*o, "mylevelcontrol"))
            label(dl, p.at(at + glm::vec2(0, 2.5f)), rgba(1, 0.9f, 0.4f), "finish");
        if (o->tag() == "p") label(dl, p.at(at + glm::vec2(0, 1.0f)), rgba(1, 1, 1), "start");
        if (const auto* follow = o->getComponent<CameraFollow2D>(); follow && follow->useBounds) {
            // The camera's centre stays in these bounds: the area a player can ever see is wider by
            // half the level camera's view.
            const glm::vec2 half{follow->boundsMin.x, follow->boundsMin.y};
            (void)half;
            dl->AddRect(p.at({follow->boundsMin.x, follow->boundsMax.y}),
                        p.at({follow->boundsMax.x, follow->boundsMin.y}), rgba(0.4f, 0.8f, 1.0f, 0.9f), 0, 0,
                        2.0f);
            label(dl, p.at({follow->boundsMin.x + 3, follow->boundsMax.y}), rgba(0.4f, 0.8f, 1.0f),
                  "camera bounds");
        }
    }

    // The replay's path.
    const auto& path = ed.solverPath();
    // Starts at 1 because each step joins a point to the one before it; an empty or one-point path
    // draws nothing.
    for (std::size_t k = 1; k < path.size(); ++k)
        dl->AddLine(p.at(path[k - 1]), p.at(path[k]), rgba(1.0f, 0.3f, 0.9f, 0.9f), 2.5f);

    // The selection, and a selected terrain's outline and control points.
    if (const auto sel = ed.selected())
        if (const SceneObject* o = ed.objectOf(*sel)) {
            const ImVec2 c = p.at(o->transform().position2D());
            // A fixed 28 by 28 square in GUI units, so the selection stays visible at any zoom.
            dl->AddRect({c.x - 14, c.y - 14}, {c.x + 14, c.y + 14}, rgba(1, 0.6f, 0.1f), 3.0f, 0, 2.5f);
        }
    const std::vector<glm::vec2> points = ed.controlPoints();
    // The modulo joins the last point back to the first, closing the outline. With no points the
    // loop body is not entered, so there is no modulo by zero.
    for (std::size_t k = 0; k < points.size(); ++k)
        dl->AddLine(p.at(points[k]), p.at(points[(k + 1) % points.size()]), rgba(1, 0.6f, 0.1f, 0.9f), 2.0f);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const bool hot = ed.hoveredPoint() == k;
        dl->AddCircleFilled(p.at(points[k]), hot ? 7.0f : 5.0f, hot ? rgba(1, 1, 0.3f) : rgba(1, 0.6f, 0.1f));
        dl->AddCircle(p.at(points[k]), hot ? 7.0f : 5.0f, rgba(0, 0, 0, 0.8f));
    }
    // The prefab that the next click places, under the mouse.
    if (const auto armed = ed.armed()) {
        const ImVec2 m = p.at(ed.mouseWorld());
        dl->AddCircle(m, 10.0f, rgba(0.3f, 1, 1), 0, 2.0f);
        std::string name = ed.palette()[*armed];
        // The shown name drops the entry's first 8 and last 12 characters, so an entry of 26
        // characters shows 6. Entries need at least 20 characters for this length to hold.
        name = name.substr(8, name.size() - 8 - 12);
        label(dl, {m.x, m.y - 12}, rgba(0.3f, 1, 1), name.c_str());
    }
}

// One registered field, edited through the document (one undo step per edit).
void fieldRow(EditorMode& ed, const Component& c, const FieldInfo& f, int index) {
    // ImGui derives a widget's identity from its label and the id stack, so the index keeps rows
    // with equal names apart. Each path below must reach the PopID at the end.
    ImGui::PushID(index);
    const nlohmann::json value = f.write(c);
    const std::string type(c.typeName());
    const char* name = f.name.c_str();
    // The JSON kind of the value picks the widget. Integers are tested before is_number, which
    // they satisfy too, so that they keep a whole-number input.
    if (value.is_boolean()) {
        bool b = value.get<bool>();
        if (ImGui::Checkbox(name, &b)) ed.editField(type, f.name, b);
    } else if (value.is_number_integer()) {
        int v = value.get<int>();
        // Enter confirms the input. Without that flag each keystroke would reach editField and
        // become an undo step of its own.
        if (ImGui::InputInt(name, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
            ed.editField(type, f.name, v);
    } else if (value.is_number()) {
        float v = value.get<float>();
        // The typed number is rounded to three decimals by SceneDocument::number, so 1.23456 is
        // stored as 1.235 and 2.0 as 2.
        if (ImGui::InputFloat(name, &v, 0, 0, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue))
            ed.editField(type, f.name, SceneDocument::number(v));
    } else if (value.is_string()) {
        std::string v = value.get<std::string>();
        if (ImGui::InputText(name, &v, ImGuiInputTextFlags_EnterReturnsTrue)) ed.editField(type, f.name, v);
    } else if (value.is_array() && value.size() >= 2 && value.size() <= 4 && value[0].is_number() &&
               value[1].is_number()) {
        float v[4] = {};
        for (std::size_t i = 0; i < value.size(); ++i)
            v[i] = value[i].get<float>();
        const int n = static_cast<int>(value.size());
        if (ImGui::InputScalarN(name, ImGuiDataType_Float, v, n, nullptr, nullptr, "%.3f",
                                ImGuiInputTextFlags_EnterReturnsTrue)) {
            // SceneDocument::number returns the order-keeping JSON type and the field value is the
            // plain one, so each number crosses over as text.
            nlohmann::json out = nlohmann::json::array();
            for (int i = 0; i < n; ++i)
                out.push_back(nlohmann::json::parse(SceneDocument::number(v[i]).dump()));
            ed.editField(type, f.name, out);
        }
    } else {
        // Lists, references and meshes: shown (shortened), edited in the file.
        std::string text = value.dump();
        // 41 characters plus the three dots make exactly the limit of 44.
        if (text.size() > 44) text = text.substr(0, 41) + "...";
        ImGui::TextDisabled("%s: %s", name, text.c_str());
    }
    ImGui::PopID();
}

void panels(EditorMode& ed) {
    EditorSession& s = ed.session();
    // FirstUseEver applies the position just until ImGui has one of its own for the window, so a
    // window the user moved stays where it was put.
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({330, 0}, ImGuiCond_FirstUseEver);
    // Begin returns false for a collapsed window, but End is still required, which is why it
    // stands outside the if.
    if (ImGui::Begin("Editor")) {
        ImGui::Text("%s%s", ed.options().scene.c_str(), s.unsaved() ? "  (unsaved)" : "");
        ImGui::TextDisabled("%s", ed.options().file.filename().string().c_str());
        if (ImGui::Button("Save")) ed.save();
        ImGui::SameLine();
        // Greys the button out when there is nothing to undo. BeginDisabled and EndDisabled must
        // be paired even when the condition is false.
        ImGui::BeginDisabled(!s.canUndo());
        if (ImGui::Button("Undo")) s.undo();
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::BeginDisabled(!s.canRedo());
        if (ImGui::Button("Redo")) s.redo();
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (ImGui::Button("Play")) ed.play(false);
        ImGui::SameLine();
        if (ImGui::Button("Play from ball")) ed.play(true);
        ImGui::Text("snap %s (G), grid %.2f", ed.snapping() ? "on" : "off", ed.grid());
        if (!ed.status().empty()) ImGui::TextWrapped("%s", ed.status().c_str());
        if (ImGui::CollapsingHeader("Keys")) {
            ImGui::TextUnformatted(
                "left drag: move / drag a point      right or middle drag: pan\n"
                "wheel: zoom                          1-9 or palette: place a prefab\n"
                "I: insert a point on the nearest edge of the selected terrain\n"
                "Delete: the point under the mouse, else the selected object\n"
                "K: next skin of the selected terrain G: grid snap\n"
                "Ctrl+Z / Ctrl+Y (Ctrl+Shift+Z): undo / redo   Ctrl+S: save\n"
                "F5: play from the start, Shift+F5 from where the ball stopped; F5 again: back\n"
                "F6: trace the replay's path through the level");
        }
    }
    ImGui::End();

    ImGui::SetNextWindowPos({10, 260}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({200, 360}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Palette")) {
        for (std::size_t k = 0; k < ed.palette().size(); ++k) {
            std::string name = ed.palette()[k];
            name = name.substr(8, name.size() - 8 - 12);
            // The first nine entries carry the number of the key that places them; index 0 shows
            // 1.
            if (k < 9) name = std::to_string(k + 1) + "  " + name;
            if (ImGui::Selectable(name.c_str(), ed.armed() == k))
                ed.arm(ed.armed() == k ? std::nullopt : std::optional<std::size_t>(k));
        }
    }
    ImGui::End();

    const auto sel = ed.selected();
    // The Undo and Redo buttons above may have changed the number of objects within this frame, so
    // the index is checked before entry(), which throws past the end. Returning here is fine for
    // ImGui because no window is open.
    if (!sel || *sel >= s.document().size()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // 380 from the right edge with a width of 370 leaves the same margin of 10 as the other
    // windows.
    ImGui::SetNextWindowPos({display.x - 380, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({370, 300}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        const auto& entry = s.document().entry(*sel);
        ImGui::Text("id \"%s\"", s.id(*sel).c_str());
        // The key is looked up with contains first, since reading a missing key from a const JSON
        // object is not allowed.
        if (entry.contains("prefab") && entry["prefab"].is_string())
            ImGui::TextDisabled("prefab %s", entry["prefab"].get<std::string>().c_str());
        glm::vec2 pos = s.position(*sel);
        // InputFloat2 writes two consecutive floats, and x and y of the vector are adjacent.
        if (ImGui::InputFloat2("position", &pos.x, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue))
            ed.editPosition(pos);
        const std::vector<glm::vec2> points = ed.controlPoints();
        if (!points.empty()) ImGui::Text("terrain: %zu control points (K: next skin)", points.size());
        if (const SceneObject* o = ed.objectOf(*sel))
            for (std::size_t i = 0; i < o->components().size(); ++i) {
                const Component& c = *o->components()[i];
                const TypeInfo* info = c.typeInfo();
                // A component without type information has no field list to show. Skipping it
                // before PushID keeps the id stack balanced.
                if (!info) continue;
                // Field rows are numbered from 0 in each component, so the component's index is
                // needed as well to tell them apart.
                ImGui::PushID(static_cast<int>(i));
                if (ImGui::CollapsingHeader(info->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                    for (std::size_t f = 0; f < info->fields.size(); ++f)
                        fieldRow(ed, c, info->fields[f], static_cast<int>(f));
                ImGui::PopID();
            }
    }
    ImGui::End();
}

} // namespace

void EditorView::draw(EditorMode& editor, Runtime& runtime, glm::ivec2 viewport) {
    if (editor.mode() == EditorMode::Mode::Edit) {
        // Without a main camera there is nothing to project with, so the overlays are left out,
        // while the panels stay usable for saving and undo.
        if (const Camera* camera = Camera::main(runtime.scene()))
            drawOverlays(editor, runtime, Projection(*camera, viewport));
        panels(editor);
        return;
    }
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
    ImGui::Begin("Playing", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoDecoration);
    ImGui::TextUnformatted("Playing: F5 returns to the editor");
    ImGui::End();
}

} // namespace tw
