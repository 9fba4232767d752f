/*
 * Lays out the scene's canvases, turns pointer, keyboard, gamepad and scripted input into button
 * clicks and held touch pads, and paints the result. Pointer events and focus commands are only
 * queued when they arrive; frameBegin() runs them. Hit tests, focus and painting share the node
 * list that layout() rebuilds: painting walks it forwards and hit tests walk it backwards, so what
 * is drawn last is hit first. Pointer positions are pixels with y down, while rectangles are
 * canvas units with y up. Hit tests use the screen size that paint() stores.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/ShaderLibrary.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TouchControls.hpp"
#include "engine/ui/UiButton.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiText.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tw {

namespace {
// updatePads() skips a pointer with this id, so it cannot hold a touch pad.
constexpr long kScripted = -2;

// Climbs from a hit object to the nearest enabled button, so a press on a label inside a button
// counts for the button. A disabled button is passed over, and the climb ends at the canvas
// object.
UiButton* buttonOf(SceneObject* o) {
    for (; o; o = o->parent()) {
        if (auto* b = o->getComponent<UiButton>(); b && b->enabled()) return b;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// Empty text catches nothing, while an enabled button catches presses even without an image. A
// button that is not interactable still catches them, so they do not reach what lies beneath.
bool catchesPresses(const SceneObject& o) {
    if (auto* i = o.getComponent<UiImage>(); i && i->enabled() && i->raycastTarget) return true;
    if (auto* t = o.getComponent<UiText>(); t && t->enabled() && t->raycastTarget && !t->text.empty())
        return true;
    if (auto* b = o.getComponent<UiButton>(); b && b->enabled()) return true;
    return false;
}
} // namespace

UiSystem::UiSystem(Runtime& runtime) : rt_(runtime) {}

UiSystem::~UiSystem() {
    // The listener captures `this`, so it must not outlive the system. `listening_` is only
    // compared, and the removal happens only while that input system is still the registered one.
    if (listening_)
        if (InputSystem* in = input(); in == listening_) in->removeChangeListener(listener_);
}

void UiSystem::listenToInput() {
    InputSystem* in = input();
    // Called every frame, so it returns early once it listens to the current input system.
    if (!in || in == listening_) return;
    listening_ = in;
    // A key or gamepad control pressed (other than the keys the pads hold) hides the pads.
    listener_ = in->addChangeListener([this](int, std::string_view control, InputValue value) {
        // Runs before the early return below because noteControl() must also see releases, and
        // must go on working after the pads are hidden.
        noteControl(control, value);
        if (value.isZero() || keysInUse_) return;
        const bool device = control.rfind("<Keyboard>/", 0) == 0 || control.rfind("<Gamepad>/", 0) == 0;
        if (device && std::find(padControls_.begin(), padControls_.end(), control) == padControls_.end()) {
            keysInUse_ = true;
            // Only marks the pads for release; the next frameBegin() sees this flag and calls
            // updatePads().
            padsReleased_ = false;
        }
    });
}

namespace {
struct CommandControl {
    std::string_view control;
    UiSystem::Command command;
};
constexpr CommandControl kCommandControls[] = {
    {"<Keyboard>/upArrow", UiSystem::Command::Up},
    {"<Keyboard>/downArrow", UiSystem::Command::Down},
    {"<Keyboard>/leftArrow", UiSystem::Command::Left},
    {"<Keyboard>/rightArrow", UiSystem::Command::Right},
    {"<Keyboard>/w", UiSystem::Command::Up},
    {"<Keyboard>/s", UiSystem::Command::Down},
    {"<Keyboard>/a", UiSystem::Command::Left},
    {"<Keyboard>/d", UiSystem::Command::Right},
    {"<Gamepad>/dpad/up", UiSystem::Command::Up},
    {"<Gamepad>/dpad/down", UiSystem::Command::Down},
    {"<Gamepad>/dpad/left", UiSystem::Command::Left},
    {"<Gamepad>/dpad/right", UiSystem::Command::Right},
    {"<Keyboard>/tab", UiSystem::Command::Next},
    {"<Keyboard>/enter", UiSystem::Command::Press},
    {"<Keyboard>/numpadEnter", UiSystem::Command::Press},
    {"<Keyboard>/space", UiSystem::Command::Press},
    {"<Gamepad>/buttonSouth", UiSystem::Command::Press},
    {"<Keyboard>/escape", UiSystem::Command::Cancel},
    {"<Gamepad>/buttonEast", UiSystem::Command::Cancel},
};
constexpr float kStickPush = 0.5f; // how far the stick must lean to move the focus
} // namespace

// Translates a control change into at most one queued command; frameBegin() runs the queue.
void UiSystem::noteControl(std::string_view control, InputValue value) {
    if (control == "<Gamepad>/leftStick") {
        // One step per lean: the stick must come back before it moves the focus again.
        glm::ivec2 dir{0};
        if (std::max(std::abs(value.x), std::abs(value.y)) >= kStickPush) {
            // The larger axis decides and a tie goes to the horizontal one: (0.6, 0.3) is Right,
            // while (0.4, 0.4) stays below the threshold and counts as centred.
            if (std::abs(value.x) >= std::abs(value.y))
                dir.x = value.x > 0 ? 1 : -1;
            else
                dir.y = value.y > 0 ? 1 : -1;
        }
        // A swing straight from one direction to another is also a new step: (0.9, 0.1) followed
        // by (0.1, 0.9) queues Right and then Up.
        if (dir != stickDirection_ && dir != glm::ivec2(0))
            commands_.push_back(dir.x > 0   ? Command::Right
                                : dir.x < 0 ? Command::Left
                                : dir.y > 0 ? Command::Up
                                            : Command::Down);
        stickDirection_ = dir;
        return;
    }
    for (const CommandControl& c : kCommandControls) {
        if (c.control != control) continue;
        auto held = std::find(heldCommandControls_.begin(), heldCommandControls_.end(), control);
        if (value.isZero()) {
            // Forgetting the control on release is what lets its next press count again.
            if (held != heldCommandControls_.end()) heldCommandControls_.erase(held);
            return;
        }
        if (held != heldCommandControls_.end()) return; // still held: one command per press
        heldCommandControls_.emplace_back(control);
        // Shift+Tab goes back.
        InputSystem* in = input();
        const bool shift = in && (!in->control("<Keyboard>/leftShift").isZero() ||
                                  !in->control("<Keyboard>/rightShift").isZero());
        commands_.push_back(c.command == Command::Next && shift ? Command::Previous : c.command);
        return;
    }
}

// True when a press at the centre of the button's rectangle would arrive at this button, so one
// whose centre is covered by another panel gets no focus. It needs nodes_ to be laid out already.
bool UiSystem::reachable(const UiNode& n, UiButton& b, glm::vec2& pixel) {
    const glm::vec2 centre = n.rect.center() * n.scale;
    pixel = {centre.x, static_cast<float>(screen_.y) - centre.y};
    return buttonOf(hitTestLaidOut(pixel)) == &b;
}

std::vector<UiSystem::Target> UiSystem::focusTargets() {
    layout();
    std::vector<Target> out;
    for (const UiNode& n : nodes_) {
        UiButton* b = n.object->getComponent<UiButton>();
        if (!b || !b->enabled() || !b->interactable || !b->focusable) continue;
        glm::vec2 pixel;
        if (reachable(n, *b, pixel)) out.push_back({b, pixel});
    }
    return out;
}

// Keeps the focused button while it is still a target, otherwise moves the focus to the first
// target. With no targets `focus_` is left alone, so the old button has the focus again if it is a
// target next time.
UiButton* UiSystem::focused() {
    const std::vector<Target> targets = focusTargets();
    if (targets.empty()) return nullptr;
    for (const Target& t : targets)
        if (t.button == focus_.get()) return t.button;
    focus_.reset(targets.front().button);
    return targets.front().button;
}

void UiSystem::command(Command c) {
    focusShown_ = true;
    if (c == Command::Cancel) {
        layout();
        // Goes backwards so that the topmost cancel button wins when several panels show one.
        // `focusable` is not asked for here.
        for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
            UiButton* b = it->object->getComponent<UiButton>();
            glm::vec2 pixel;
            if (b && b->enabled() && b->cancel && b->interactable && reachable(*it, *b, pixel)) {
                b->click();
                return;
            }
        }
        return;
    }
    const std::vector<Target> targets = focusTargets();
    // focused() builds the same list again from an unchanged scene, so its result is in `targets`
    // and the search below needs no end check.
    UiButton* now = focused();
    if (!now) return;
    if (c == Command::Press) {
        now->click();
        return;
    }
    std::size_t at = 0;
    while (targets[at].button != now)
        ++at;
    if (c == Command::Next || c == Command::Previous) {
        const std::size_t n = targets.size();
        // Adding n - 1 steps back by one and wraps: Previous from index 0 of 3 gives (0 + 2) % 3 =
        // 2.
        focus_.reset(targets[(at + (c == Command::Next ? 1 : n - 1)) % n].button);
        return;
    }
    // The nearest button in the direction asked, leaning on the ones straight ahead.
    const glm::vec2 dir = c == Command::Up     ? glm::vec2(0, -1)
                          : c == Command::Down ? glm::vec2(0, 1)
                          : c == Command::Left ? glm::vec2(-1, 0)
                                               : glm::vec2(1, 0);
    const glm::vec2 from = targets[at].pixel;
    const Target* best = nullptr;
    float bestScore = 0.0f;
    for (const Target& t : targets) {
        const glm::vec2 d = t.pixel - from;
        const float along = glm::dot(d, dir);
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Leaves out the focused button itself, whose distance is 0, and those level with it or
        // behind it.
        if (along <= 1.0f) continue;
        // For Right, a button 100 pixels straight ahead scores 100, while one 60 ahead and 50 to
        // the side scores 60 + 2 * 50 = 160 and loses.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    // With nothing in that direction the focus stays where it is; only Next and Previous wrap
    // around.
    if (best) focus_.reset(best->button);
}

void UiSystem::playClicks(std::vector<InputTimeline::Click> clicks) {
    // A stable sort keeps clicks of the same frame in the order given.
    std::stable_sort(clicks.begin(), clicks.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    scripted_ = std::move(clicks);
    nextScripted_ = 0;
}

void UiSystem::playScriptedClicks() {
    while (nextScripted_ < scripted_.size() && scripted_[nextScripted_].frame <= rt_.frame()) {
        // The click is copied and the index moved on first, so an operation that calls
        // playClicks() can replace the list while this click runs.
        const InputTimeline::Click c = scripted_[nextScripted_++];
        // A click whose frame has already passed is dropped, not made up for later.
        if (c.frame == rt_.frame()) click(c);
    }
}

InputSystem* UiSystem::input() {
    return rt_.service<InputSystem>();
}

// Built anew on each call, because a click may have changed the scene. It refills nodes_, so a
// loop over nodes_ must not call it; such loops use hitTestLaidOut() instead of hitTest().
const std::vector<UiNode>& UiSystem::layout() {
    UiTree::build(rt_.scene(), screen_, insets_, nodes_);
    return nodes_;
}

// Flips y and then divides by the scale: on a screen 1080 high at scale 2, pixel (200, 80) becomes
// (100, 500).
glm::vec2 UiSystem::toCanvas(glm::vec2 pixel, float scale) const {
    return glm::vec2(pixel.x, static_cast<float>(screen_.y) - pixel.y) / scale;
}

SceneObject* UiSystem::hitTest(glm::vec2 pixel) {
    layout();
    return hitTestLaidOut(pixel);
}

SceneObject* UiSystem::hitTestLaidOut(glm::vec2 pixel) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        // The canvas's own object is skipped, so a press that meets no element on it can go on to
        // the nodes below.
        if (!it->rect.contains(toCanvas(pixel, it->scale)) || it->object == &it->canvas->object()) continue;
        if (catchesPresses(*it->object)) return it->object;
    }
    return nullptr;
}

// Only the topmost object that catches presses counts: an image without a button hides a button
// beneath it. The result may be a button that is not interactable, so callers test that.
UiButton* UiSystem::buttonAt(glm::vec2 pixel) {
    return buttonOf(hitTest(pixel));
}

void UiSystem::pointerDown(long id, glm::vec2 pixel) {
    queue_.push_back({PointerEvent::Down, id, pixel});
}
void UiSystem::pointerMove(long id, glm::vec2 pixel) {
    queue_.push_back({PointerEvent::Move, id, pixel});
}
void UiSystem::pointerUp(long id, glm::vec2 pixel) {
    queue_.push_back({PointerEvent::Up, id, pixel});
}

void UiSystem::noteKeyboardOrGamepad() {
    if (keysInUse_) return;
    keysInUse_ = true;
    updatePads();
}

void UiSystem::handle(const PointerEvent& e) {
    switch (e.kind) {
    case PointerEvent::Down: {
        focusShown_ = false;               // pointing again: the focus frame goes
        if (e.id >= 0) keysInUse_ = false; // a finger on the screen: show the pads again
        Pointer& p = pointers_[e.id];
        p.pixel = e.pixel;
        p.pressed.reset();
        // Must follow the storing of the pixel and come before the test of p.onPad, which it sets.
        // A touch that begins on a pad presses no button under it.
        updatePads();
        if (p.onPad) break;
        if (UiButton* b = buttonAt(e.pixel); b && b->interactable) {
            p.pressed.reset(b);
            b->setPressed(true);
        }
        break;
    }
    case PointerEvent::Move: {
        auto it = pointers_.find(e.id);
        if (it == pointers_.end()) break;
        it->second.pixel = e.pixel;
        // Dragging off the button only drops the pressed tint; the press is remembered, and coming
        // back shows it again.
        if (UiButton* b = it->second.pressed.get()) b->setPressed(buttonAt(e.pixel) == b);
        updatePads();
        break;
    }
    case PointerEvent::Up: {
        auto it = pointers_.find(e.id);
        if (it == pointers_.end()) break;
        Ref<UiButton> pressed = it->second.pressed;
        // Erased before updatePads() so that the lifted finger no longer holds a pad; the pressed
        // button was copied out first.
        pointers_.erase(it);
        updatePads();
        if (UiButton* b = pressed.get()) {
            b->setPressed(false);
            // A click needs the release over the button that was pressed. It comes last because
            // its operations may remove the button.
            if (buttonAt(e.pixel) == b) b->click();
        }
        break;
    }
    }
}

// Works out the pads' state afresh from all pointers, so a pad held by two fingers is released
// only when both have left it.
void UiSystem::updatePads() {
    layout();
    // With keys in use, `held` stays false below and setHeld() releases the pads, so frameBegin()
    // need not ask for it again.
    padsReleased_ = keysInUse_;
    padControls_.clear();
    for (auto& [id, p] : pointers_)
        p.onPad = false;
    for (const UiNode& n : nodes_) {
        auto* pads = n.object->getComponent<TouchControls>();
        if (!pads || !pads->enabled()) continue;
        std::array<bool, 3> held{};
        if (!keysInUse_)
            for (auto& [id, p] : pointers_) {
                if (id == kScripted) continue;
                const glm::vec2 at = toCanvas(p.pixel, n.scale);
                for (int pad = 0; pad < 3; ++pad)
                    if (pads->hitRect(static_cast<TouchControls::Pad>(pad), n.rect).contains(at)) {
                        held[static_cast<std::size_t>(pad)] = true;
                        p.onPad = true;
                    }
            }
        pads->setHeld(held, input());
        for (int pad = 0; pad < 3; ++pad)
            if (held[static_cast<std::size_t>(pad)])
                padControls_.push_back(pads->control(static_cast<TouchControls::Pad>(pad)));
    }
}

// Takes the id with or without '#'. The button must be on the object itself, and there is no hit
// test, so a covered button can be clicked too.
bool UiSystem::clickObject(std::string_view id) {
    if (!id.empty() && id.front() == '#') id.remove_prefix(1);
    SceneObject* o = rt_.scene().findById(id);
    if (!o || o->removalPending()) {
        rt_.log().error("Scripted click: no object \"#" + std::string(id) + "\" in the scene");
        return false;
    }
    UiButton* b = o->getComponent<UiButton>();
    return b && b->click();
}

bool UiSystem::clickAt(glm::vec2 referencePoint) {
    // Scales each axis by itself: a point halfway across the reference lands halfway across the
    // current screen.
    const glm::vec2 pixel = referencePoint * glm::vec2(screen_) / kClickReference;
    UiButton* b = buttonAt(pixel);
    return b && b->interactable && b->click();
}

bool UiSystem::click(const InputTimeline::Click& c) {
    // A target takes precedence over a point when the click has both.
    if (!c.target.empty()) return clickObject(c.target);
    if (c.point) return clickAt({c.point->x, c.point->y});
    return false;
}

void UiSystem::frameBegin(Runtime&) {
    listenToInput();
    if (keysInUse_ && !padsReleased_) updatePads();
    playScriptedClicks();
    // The queue is moved out before it runs, so commands queued by these clicks wait for the next
    // frame; the pointer queue below is treated the same way.
    auto commands = std::move(commands_);
    commands_.clear();
    for (Command c : commands)
        command(c);
    auto events = std::move(queue_);
    queue_.clear();
    for (const PointerEvent& e : events)
        handle(e);
}

void UiSystem::sceneChanged(Runtime&, Scene&) {
    // Presses do not carry over into another scene; fingers still down start afresh.
    for (auto& [id, p] : pointers_)
        p.pressed.reset();
    // The next focused() call picks the first target of the new scene.
    focus_.reset();
}

namespace {

struct Painter {
    DrawList& list;
    TextureLibrary& textures;
    float scale;

    void quad(int shader, TextureId tex, const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
        const Rect p = r.scaled(scale);
        list.addQuad(shader, tex,
                     {glm::vec3(p.min.x, p.min.y, 0), glm::vec3(p.max.x, p.min.y, 0),
                      glm::vec3(p.max.x, p.max.y, 0), glm::vec3(p.min.x, p.max.y, 0)},
                     {glm::vec2(uv0.x, uv0.y), glm::vec2(uv1.x, uv0.y), glm::vec2(uv1.x, uv1.y),
                      glm::vec2(uv0.x, uv1.y)},
                     DrawList::pack(color));
    }

    /// The texture and texture coordinates (v up) of a sprite, and its size in pixels.
    TextureId sprite(const Sprite& s, glm::vec2& uv0, glm::vec2& uv1, glm::vec2& pixels) {
        uv0 = {0, 0};
        uv1 = {1, 1};
        pixels = {1, 1};
        if (s.empty()) return TextureLibrary::kWhite;
        const TextureId id = textures.id(s.texture);
        // The lower limit of 1 keeps the divisions below from dividing by zero.
        const glm::vec2 t = glm::max(glm::vec2(textures.size(id)), glm::vec2(1.0f));
        const glm::vec2 halfTexel = 0.5f / t; // textures repeat: keep the edges from the far side
        if (s.wholeTexture()) {
            pixels = t;
            uv0 = halfTexel;
            uv1 = glm::vec2(1.0f) - halfTexel;
            return id;
        }
        // `rect` counts y from the top while v goes up, hence the flip: in a 100 by 100 texture,
        // rect (20, 10, 30, 40) gives u 0.2 to 0.5 and v 0.5 to 0.9, before the half texel is
        // taken off each side.
        uv0 = glm::vec2(s.rect.x / t.x, 1.0f - (s.rect.y + s.rect.w) / t.y) + halfTexel;
        uv1 = glm::vec2((s.rect.x + s.rect.z) / t.x, 1.0f - s.rect.y / t.y) - halfTexel;
        pixels = {s.rect.z, s.rect.w};
        return id;
    }

    void image(const UiImage& img, Rect r, glm::vec4 tint) {
        glm::vec2 uv0, uv1, px;
        const TextureId tex = sprite(img.sprite, uv0, uv1, px);
        if (img.cover && !img.sprite.empty()) {
            // The part of the sprite with the rectangle's proportions, centred.
            const glm::vec2 size = r.size();
            const float k = std::max(size.x / px.x, size.y / px.y);
            // A 100 by 100 sprite over a 200 by 100 rectangle has k = 2 and `shown` (1, 0.5): the
            // full width and the middle half of the height.
            const glm::vec2 shown = glm::clamp(size / (px * k), glm::vec2(0.0f), glm::vec2(1.0f));
            const glm::vec2 mid = (uv0 + uv1) * 0.5f, half = (uv1 - uv0) * 0.5f * shown;
            uv0 = mid - half;
            uv1 = mid + half;
        } else if (img.preserveAspect && !img.sprite.empty()) {
            const glm::vec2 size = r.size();
            // The smaller ratio fits the whole sprite: 100 by 100 in a 200 by 100 rectangle gives
            // k = 1 and leaves 50 free on each side.
            const float k = std::min(size.x / px.x, size.y / px.y);
            r = Rect::around(r.center(), px * k);
        }
        if (img.imageType == UiImageType::Filled) {
            const float f = img.fill();
            if (f <= 0.0f) return;
            // Rectangle and texture are cut by the same share, so the image is uncovered and not
            // squeezed. This follows the fitting above, so the share is of the width actually
            // drawn.
            r.max.x = r.min.x + (r.max.x - r.min.x) * f;
            uv1.x = uv0.x + (uv1.x - uv0.x) * f;
        }
        quad(ShaderLibrary::kUi, tex, r, uv0, uv1, img.color * tint);
    }
};

} // namespace

void UiSystem::paint(Runtime& rt, DrawList& list, glm::ivec2 viewport) {
    TextureLibrary* textures = rt.service<TextureLibrary>();
    RenderSystem* render = rt.system<RenderSystem>();
    if (!textures) return;
    screen_ = viewport;
    layout();
    if (nodes_.empty()) return;
    list.beginPass(glm::ortho(0.0f, static_cast<float>(viewport.x), 0.0f, static_cast<float>(viewport.y)));
    // Must run before the loop, since focused() lays out nodes_ again.
    if (focusShown_) focused(); // the focus follows panels that came and went
    std::optional<UiNode> focusNode;
    for (const UiNode& n : nodes_) {
        Painter p{list, *textures, n.scale};
        SceneObject& o = *n.object;
        if (auto* img = o.getComponent<UiImage>(); img && img->enabled()) {
            const UiButton* b = o.getComponent<UiButton>();
            p.image(*img, n.rect, b && b->enabled() ? b->tint() : glm::vec4(1.0f));
        }
        if (auto* text = o.getComponent<UiText>(); text && text->enabled() && render && !text->text.empty()) {
            // Text is rendered at its final pixel size and measured back in canvas units: font
            // size 30 at scale 1.5 is rendered at 45, and a result 90 pixels wide takes up 60
            // units.
            const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * n.scale));
            if (const TextCache::Text* t = render->text().get(text->text, pixelSize)) {
                const glm::vec2 size = glm::vec2(t->size) / n.scale;
                const float y = n.rect.center().y - size.y * 0.5f;
                float x = n.rect.min.x;
                if (text->alignment == TextAlignment::Center)
                    x = n.rect.center().x - size.x * 0.5f;
                else if (text->alignment == TextAlignment::Right)
                    x = n.rect.max.x - size.x;
                // Whole pixels keep the glyphs sharp.
                const glm::vec2 at = glm::round(glm::vec2(x, y) * n.scale) / n.scale;
                p.quad(ShaderLibrary::kUi, t->texture, {at, at + size}, {0, 0}, {1, 1}, text->color);
            }
        }
        if (focusShown_ && focus_ && &focus_->object() == &o) focusNode = n;
        if (auto* pads = o.getComponent<TouchControls>(); pads && pads->enabled() && !keysInUse_) {
            for (int i = 0; i < 3; ++i) {
                const auto pad = static_cast<TouchControls::Pad>(i);
                glm::vec2 uv0, uv1, px;
                const TextureId tex = p.sprite(pads->sprite(pad), uv0, uv1, px);
                // A held pad is drawn stronger: opacity 0.45 becomes 0.81, and from about 0.56
                // upwards the limit of 1 applies.
                const float alpha = std::min(1.0f, pads->opacity * (pads->held(pad) ? 1.8f : 1.0f));
                p.quad(ShaderLibrary::kUi, tex, pads->padRect(pad, n.rect), uv0, uv1, {1, 1, 1, alpha});
            }
        }
    }
    if (focusNode) {
        // A bright frame with a dark edge just outside the focused button, over everything else: it
        // reads on light and dark backgrounds alike.
        Painter p{list, *textures, focusNode->scale};
        auto frame = [&](float gap, float width, glm::vec4 colour) {
            const Rect r{focusNode->rect.min - glm::vec2(gap), focusNode->rect.max + glm::vec2(gap)};
            const glm::vec2 z{0.0f}, one{1.0f};
            const TextureId white = TextureLibrary::kWhite;
            p.quad(ShaderLibrary::kUi, white, {r.min, {r.max.x, r.min.y + width}}, z, one, colour);
            p.quad(ShaderLibrary::kUi, white, {{r.min.x, r.max.y - width}, r.max}, z, one, colour);
            p.quad(ShaderLibrary::kUi, white, {r.min, {r.min.x + width, r.max.y}}, z, one, colour);
            p.quad(ShaderLibrary::kUi, white, {{r.max.x - width, r.min.y}, r.max}, z, one, colour);
        };
        frame(10.0f, 12.0f, {0.16f, 0.1f, 0.05f, 0.85f});
        frame(8.0f, 8.0f, {1.0f, 0.86f, 0.2f, 1.0f});
    }
}

} // namespace tw
