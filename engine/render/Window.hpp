#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace tw {

struct WindowOptions {
    std::string title = "Tumblewick";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Ask for OpenGL ES 3.0 only (to check the shaders as phones and browsers compile them).
    bool gles = false;
    /// The window's icon (a PNG); none when empty or unreadable.
    std::string icon;
    /// The window cannot be made smaller than this (screen coordinates; 0 = no limit).
    int minWidth = 0;
    int minHeight = 0;
};

/// A resizable SDL window with an OpenGL 3.3 core context (or OpenGL ES 3.0 where only that is
/// offered), made current on creation. Drawing happens at the drawable size, which is larger
/// than the window size on HiDPI screens.
class Window {
public:
    /// Opens a window; null with `error` set when video or a GL context is not available.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
    /// Whether SDL's video driver shows windows to someone (not the offscreen or dummy driver).
    static bool displayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    /// True for an OpenGL ES context (shaders use the GLSL ES header).
    bool gles() const { return gles_; }
    /// Size in screen coordinates and in pixels.
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    unsigned id() const;

    /// Desktop fullscreen on the window's own display, or back to a window.
    void setFullscreen(bool fullscreen);
    bool fullscreen() const;
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    void swap();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool videoHeld_ = false;
};

} // namespace tw
