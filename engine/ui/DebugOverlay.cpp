/*
 * Builds the inspector window anew each frame from the live scene, keeping only the selection, the
 * frame times and the last field error between frames. A click in the object tree sets the
 * selection, and the object panel then shows that object's pose, fields and operations. Field
 * edits travel as JSON: a component's field is written to a value, the value picks the widget, and
 * a change is read back through the same field. Physics shapes go to the background draw list,
 * projected through the main camera.
 */
#include "engine/ui/DebugOverlay.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DebugDraw.hpp"
#include "engine/render/DebugShapeSource.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <numbers>

namespace tw {

namespace {

/// Resolves references typed into the inspector against the running scene.
class SceneFields : public FieldContext {
public:
    explicit SceneFields(Runtime& rt) : rt_(rt) {}
    SceneObject* resolveObject(std::string_view id) override {
        // An id wins over a name, so an object whose name equals another's id is not found by that
        // name.
        if (SceneObject* o = rt_.scene().findById(id)) return o;
        return rt_.scene().findByName(id);
    }
    int layerIndex(std::string_view name) override { return rt_.settings().layerIndex(name); }
    Runtime* runtime() override { return &rt_; }

private:
    Runtime& rt_;
};

/// Draws world-space shapes into the background of the GUI, through the main camera.
class GuiShapes : public DebugDraw {
public:
    GuiShapes(const Camera& camera, glm::ivec2 viewport) : camera_(camera), viewport_(viewport) {
        // The camera projects to drawable pixels, while the GUI draws in its own units. On a
        // display with a framebuffer scale of 2 the factor is 0.5, so pixel 800 becomes 400; a
        // scale of zero falls back to 1.
        const ImVec2 s = ImGui::GetIO().DisplayFramebufferScale;
        toGui_ = {s.x > 0 ? 1.0f / s.x : 1.0f, s.y > 0 ? 1.0f / s.y : 1.0f};
    }
    void line(glm::vec2 a, glm::vec2 b, glm::vec4 color) override {
        ImGui::GetBackgroundDrawList()->AddLine(at(a), at(b), pack(color), 1.5f);
    }
    void circle(glm::vec2 c, float r, glm::vec4 color) override {
        const ImVec2 p = at(c);
        // The radius on screen is the distance between the projected centre and a point r to its
        // right, so it follows the camera's zoom.
        const float pixels = glm::length(camera_.worldToScreen({c.x + r, c.y, 0}, viewport_) -
                                         camera_.worldToScreen({c.x, c.y, 0}, viewport_)) *
                             toGui_.x;
        // Zero segments lets ImGui choose the number from the radius.
        ImGui::GetBackgroundDrawList()->AddCircle(p, pixels, pack(color), 0, 1.5f);
    }

private:
    ImVec2 at(glm::vec2 w) const {
        const glm::vec2 s = camera_.worldToScreen({w.x, w.y, 0}, viewport_) * toGui_;
        return {s.x, s.y};
    }
    static ImU32 pack(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }
    const Camera& camera_;
    glm::ivec2 viewport_;
    glm::vec2 toGui_{1.0f};
};

bool isNumberArray(const nlohmann::json& j, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    return std::all_of(j.begin(), j.end(), [](const nlohmann::json& x) { return x.is_number(); });
}

// The first letter is left out so that both "color" and "tintColor" match without a
// case-insensitive search.
bool looksLikeColour(std::string_view name) {
    return name.find("olor") != std::string_view::npos || name.find("olour") != std::string_view::npos;
}

} // namespace

// The times form a ring: after the write the cursor stands on the oldest entry, which the next
// call overwrites. After index 119 it returns to 0.
void DebugOverlay::recordFrameTime(double seconds) {
    frameTimes_[frameCursor_] = static_cast<float>(seconds * 1000.0);
    frameCursor_ = (frameCursor_ + 1) % frameTimes_.size();
}

void DebugOverlay::draw(glm::ivec2 viewport) {
    if (!visible_) return;
    // Drawn before the window begins, so the shapes stay visible while the window is collapsed.
    if (showShapes_) drawShapes(viewport);
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, 640}, ImGuiCond_FirstUseEver);
    // The close button clears visible_. Begin returns false when the window is collapsed, and End
    // is still required then.
    if (!ImGui::Begin("DebugOverlay (F1)", &visible_)) {
        ImGui::End();
        return;
    }
    float sum = 0.0f, worst = 0.0f;
    for (float t : frameTimes_) {
        sum += t;
        worst = std::max(worst, t);
    }
    ImGui::Text("Frame %lld  %.2f ms (worst %.2f)  scene \"%s\"", rt_.frame(), sum / frameTimes_.size(),
                worst, rt_.scene().name().c_str());
    // The cursor is passed as the offset of the first value, so the graph runs from oldest to
    // newest. Its top is at least 33 ms, which keeps small variations from filling the height.
    ImGui::PlotLines("##frames", frameTimes_.data(), static_cast<int>(frameTimes_.size()),
                     static_cast<int>(frameCursor_), nullptr, 0.0f, std::max(33.0f, worst), ImVec2(-1, 40));
    ImGui::Text("time %.2f s  time scale %.2f", rt_.time(), rt_.timeScale());
    if (rt_.service<DebugShapeSource>()) ImGui::Checkbox("Physics shapes", &showShapes_);

    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("tree", ImVec2(0, 220), true);
        const auto& objects = rt_.scene().objects();
        // Starts only from objects without a parent; drawTree reaches the others through their
        // parents, so each appears once under its own.
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (!objects[i]->parent()) drawTree(*objects[i]);
        ImGui::EndChild();
    }
    // The reference is looked up each frame, and the panel is left out when nothing is selected or
    // the object is gone.
    if (SceneObject* o = selected_.get();
        o && ImGui::CollapsingHeader("Object", ImGuiTreeNodeFlags_DefaultOpen))
        drawObject(*o);
    if (ImGui::CollapsingHeader("SaveStore")) drawSaveStore();
    ImGui::End();
}

void DebugOverlay::drawTree(SceneObject& o) {
    // The object's address makes the fixed labels "##active" and "node" unique for each row, even
    // among objects with equal names.
    ImGui::PushID(&o);
    bool active = o.activeSelf();
    if (ImGui::Checkbox("##active", &active)) o.setActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    const std::string label = (o.name().empty() ? std::string("(unnamed)") : o.name()) +
                              (o.tag() != "Untagged" ? "  [" + o.tag() + "]" : std::string());
    // The name is passed as text and not as the id, so renaming an object does not fold its node,
    // and a percent sign in it is harmless.
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", label.c_str());
    // A click on the arrow only opens or closes the node; it leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_.reset(&o);
    if (open) {
        const auto children = o.children(); // a handler may re-parent while we draw
        for (SceneObject* child : children)
            drawTree(*child);
        // TreePop belongs to an open node only; calling it for a closed one would unbalance the
        // stack.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DebugOverlay::drawObject(SceneObject& o) {
    ImGui::Text("%s  id \"%s\"  tag \"%s\"  layer %d", o.name().c_str(), o.id().c_str(), o.tag().c_str(),
                o.layer());
    Transform& t = o.transform();
    // Each pose widget edits a local copy, and the setter runs only when the widget reports a
    // change. DragFloat3 takes the address of x and uses the three floats that follow one another
    // there.
    glm::vec3 p = t.localPosition();
    if (ImGui::DragFloat3("position", &p.x, 0.01f)) t.setLocalPosition(p);
    float angle = glm::degrees(glm::eulerAngles(t.localRotation()).z);
    if (ImGui::DragFloat("rotation z", &angle, 0.5f)) t.setLocalAngleZ(angle);
    glm::vec3 s = t.localScale();
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.setLocalScale(s);
    // The message set by drawField stays here until a later field edit succeeds.
    if (!fieldError_.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", fieldError_.c_str());
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        // The index tells apart two components of the same type, whose headers and fields carry
        // the same labels.
        ImGui::PushID(static_cast<int>(i));
        bool enabled = c.enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) c.setEnabled(enabled);
        ImGui::SameLine();
        const std::string name =
            c.typeName().empty() ? std::string("(unregistered component)") : std::string(c.typeName());
        if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            if (const TypeInfo* info = c.typeInfo()) {
                for (std::size_t f = 0; f < info->fields.size(); ++f)
                    drawField(c, info->fields[f], static_cast<int>(f));
                // Each operation becomes a button that calls it by name, the same way a click
                // binding does.
                for (const auto& [op, fn] : info->operations)
                    if (ImGui::SmallButton(op.c_str())) ComponentRegistry::call(c, op);
            }
        ImGui::PopID();
    }
}

// Picks a widget by the JSON type of the field's current value, which is fetched again on each
// draw. Types without a widget are shown as dimmed text and cannot be edited.
void DebugOverlay::drawField(Component& c, const FieldInfo& f, int index) {
    ImGui::PushID(index);
    const nlohmann::json value = f.write(c);
    nlohmann::json edited;
    bool changed = false;
    const char* label = f.name.c_str();
    if (value.is_boolean()) {
        bool b = value.get<bool>();
        if ((changed = ImGui::Checkbox(label, &b))) edited = b;
    } else if (value.is_number_integer()) {
        int v = value.get<int>();
        if ((changed = ImGui::InputInt(label, &v))) edited = v;
    } else if (value.is_number()) {
        float v = value.get<float>();
        if ((changed = ImGui::DragFloat(label, &v, 0.01f))) edited = v;
    } else if (value.is_string()) {
        std::string v = value.get<std::string>();
        // The change is reported on Enter only, so half-typed text, such as part of an object id,
        // is never read into the field.
        if ((changed = ImGui::InputText(label, &v, ImGuiInputTextFlags_EnterReturnsTrue))) edited = v;
    } else if (isNumberArray(value, 2) || isNumberArray(value, 3) || isNumberArray(value, 4)) {
        std::array<float, 4> v{};
        for (std::size_t i = 0; i < value.size(); ++i)
            v[i] = value[i].get<float>();
        if (value.size() == 4 && looksLikeColour(f.name))
            changed = ImGui::ColorEdit4(label, v.data());
        else if (value.size() == 2)
            changed = ImGui::DragFloat2(label, v.data(), 0.01f);
        else if (value.size() == 3)
            changed = ImGui::DragFloat3(label, v.data(), 0.01f);
        else
            changed = ImGui::DragFloat4(label, v.data(), 0.01f);
        // Only as many numbers as the field had go back: a two-number field uses v[0] and v[1],
        // and the unused zeros are dropped.
        if (changed) edited = std::vector<float>(v.begin(), v.begin() + static_cast<long>(value.size()));
    } else {
        std::string text = value.dump();
        // The cut text is 77 characters plus three dots, 80 in all.
        if (text.size() > 80) text = text.substr(0, 77) + "...";
        ImGui::TextDisabled("%s: %s", label, text.c_str());
    }
    if (changed) {
        // Reading may refuse the value by throwing. The exception is caught here so that the frame
        // can finish and PopID below still runs.
        SceneFields ctx(rt_);
        try {
            f.read(c, edited, ctx);
            fieldError_.clear();
        } catch (const std::exception& e) {
            fieldError_ = f.name + ": " + e.what();
        }
    }
    ImGui::PopID();
}

void DebugOverlay::drawSaveStore() {
    // Unlike a window, a table is ended only if BeginTable returned true.
    if (!ImGui::BeginTable("keys", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) return;
    for (const auto& [key, value] : saveStore(rt_).all()) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(key.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::Text("%d", value);
    }
    ImGui::EndTable();
}

void DebugOverlay::drawShapes(glm::ivec2 viewport) {
    DebugShapeSource* source = rt_.service<DebugShapeSource>();
    const Camera* camera = Camera::main(rt_.scene());
    // Without a shape source or a main camera there is nothing to draw or no way to project it.
    if (!source || !camera) return;
    GuiShapes shapes(*camera, viewport);
    source->drawDebugShapes(shapes);
}

} // namespace tw
