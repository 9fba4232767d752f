#pragma once

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace tw {

class Scene;

/// The immediate-mode GUI (Dear ImGui) on an SDL window with a GL context: feeds it the window's
/// events, starts and ends its frames, and lets components draw in it through onGui(). One per
/// process (the GUI library keeps one current context).
class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, void* glContext, bool gles);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    /// Passes an event to the GUI.
    void handle(const SDL_Event& event);
    /// The GUI has the pointer or the keyboard: the game should not act on them.
    bool wantsPointer() const;
    bool wantsKeyboard() const;

    void beginFrame();
    /// Draws the frame's GUI over what is already drawn.
    void endFrame();

    /// Calls onGui() of every active, enabled component of the scene.
    static void drawComponents(const Scene& scene);
    /// The loaded font closest to `pixels` (DejaVu Sans at 18 and 72 pixels); scale the rest with
    /// ImGui::SetWindowFontScale(pixels / font->FontSize).
    static ImFont* fontFor(float pixels);

private:
    bool ready_ = false;
};

} // namespace tw
