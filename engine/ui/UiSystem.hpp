#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/render/RenderLayer.hpp"
#include "engine/ui/UiTree.hpp"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class InputSystem;
class Runtime;
class UiButton;

/// Runs the canvases: lays them out for the screen, turns pointer presses into button clicks and
/// held touch pads, plays scripted clicks, and paints the canvases over the world when rendering.
/// Everything but painting works headless, on a virtual screen of 1280 × 720 pixels.
///
/// Pointer positions are screen pixels from the top left. Pointer events are queued and handled
/// at the start of the next frame, in order; scripted clicks are handled at once.
///
/// Keyboard and gamepad: one focusable, interactable button that shows (not covered by another
/// element) has the focus, drawn as a frame around it once a key or pad has been used. The arrow
/// keys, W/A/S/D, the d-pad and the left stick move it to the nearest such button in that
/// direction, Tab and Shift+Tab along the layout order; Return, space and the south button press
/// it; Escape and the east button press the topmost cancel button that shows (UiButton::cancel).
class UiSystem : public System, public RenderLayer {
public:
    SystemPhase phase() const override { return SystemPhase::Interface; }
    enum class Command { Up, Down, Left, Right, Next, Previous, Press, Cancel };
    /// Scripted click points are given on a 1280 × 720 screen and scaled to the real one.
    static constexpr glm::vec2 kClickReference{1280.0f, 720.0f};
    /// Pointer id of the mouse; touches use their finger ids (0 and up).
    static constexpr long kMouse = -1;

    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void setScreenSize(glm::ivec2 pixels) { screen_ = pixels; }
    glm::ivec2 screenSize() const { return screen_; }
    /// Insets of the device's safe area (left, bottom, right, top), pixels.
    void setSafeInsets(glm::vec4 pixels) { insets_ = pixels; }

    void pointerDown(long id, glm::vec2 pixel);
    void pointerMove(long id, glm::vec2 pixel);
    void pointerUp(long id, glm::vec2 pixel);

    /// Clicks the button on the object with content id `id` ("#id" or "id"); false when there is
    /// none, it is inactive or not interactable. A missing object is logged.
    bool clickObject(std::string_view id);
    /// Presses and releases at a point of the 1280 × 720 click reference screen (top left origin);
    /// true when that clicked a button.
    bool clickAt(glm::vec2 referencePoint);
    /// A click of an input timeline (--input): by object id or at a reference point.
    bool click(const InputTimeline::Click& click);
    /// Plays the clicks of an input timeline (--input): each at the start of its frame.
    void playClicks(std::vector<InputTimeline::Click> clicks);

    /// Carries out a keyboard or gamepad command at once (the input listener queues them for the
    /// start of the next frame).
    void command(Command c);
    /// The button with the focus now, or null when no button can take it.
    UiButton* focused();
    /// Whether the focus frame is drawn: after a command, until the next pointer press.
    bool focusShown() const { return focusShown_; }

    /// A key or gamepad control was used: touch pads hide until the next touch.
    void noteKeyboardOrGamepad();
    bool touchControlsShown() const { return !keysInUse_; }

    /// The topmost element that catches presses at `pixel`, or null.
    SceneObject* hitTest(glm::vec2 pixel);
    /// The layout of the current scene for the current screen (rebuilt by each call).
    const std::vector<UiNode>& layout();

    void frameBegin(Runtime& rt) override;
    void sceneChanged(Runtime& rt, Scene& scene) override;
    void paint(Runtime& rt, DrawList& list, glm::ivec2 viewport) override;

private:
    struct PointerEvent {
        enum Kind { Down, Move, Up } kind;
        long id;
        glm::vec2 pixel;
    };
    struct Pointer {
        glm::vec2 pixel{0.0f};
        Ref<UiButton> pressed;
        bool onPad = false;
    };
    struct Target {
        UiButton* button;
        glm::vec2 pixel; // centre, screen pixels from the top left
    };
    void handle(const PointerEvent& e);
    /// Buttons that can take the focus, in layout order.
    std::vector<Target> focusTargets();
    bool reachable(const UiNode& n, UiButton& b, glm::vec2& pixel);
    SceneObject* hitTestLaidOut(glm::vec2 pixel) const;
    void noteControl(std::string_view control, InputValue value);
    UiButton* buttonAt(glm::vec2 pixel);
    void updatePads();
    glm::vec2 toCanvas(glm::vec2 pixel, float scale) const;
    InputSystem* input();
    void listenToInput();
    void playScriptedClicks();

    Runtime& rt_;
    glm::ivec2 screen_{1280, 720};
    glm::vec4 insets_{0.0f};
    std::vector<PointerEvent> queue_;
    std::map<long, Pointer> pointers_;
    std::vector<UiNode> nodes_;
    bool keysInUse_ = false;
    bool padsReleased_ = true;
    std::vector<std::string> padControls_; // what the pads hold now
    InputSystem* listening_ = nullptr;
    std::size_t listener_ = 0;
    std::vector<Command> commands_;
    std::vector<std::string> heldCommandControls_;
    glm::ivec2 stickDirection_{0};
    Ref<UiButton> focus_;
    bool focusShown_ = false;
    std::vector<InputTimeline::Click> scripted_;
    std::size_t nextScripted_ = 0;
};

} // namespace tw
