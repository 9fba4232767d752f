/*
 * Opens an SDL window with an OpenGL context and owns both, together with a hold on SDL's video
 * subsystem. open() tries context versions in order of preference, making a new window for each,
 * then applies icon, minimum size and swap interval to the one that worked. The destructor undoes
 * whatever was reached, so a half-finished open() cleans up by dropping its pointer. The other
 * methods pass straight to SDL and need a window that opened.
 */
#include "engine/render/Window.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace tw {

namespace {
// GL drivers keep process-wide state that they never free. Unloading them with the last context
// would make it unreachable (leak checkers report it) and reloading them costs time whenever a
// window comes and goes, so the GL libraries that context creation loaded stay for the process.
void keepGlDriversLoaded() {
#if defined(__linux__)
    std::vector<std::string> names;
    // The walk only gathers names; the libraries are reopened afterwards, outside the callback.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const char* n = info->dlpi_name;
            // The main program is listed with an empty name. Returning 0 continues the walk.
            if (!n || !*n) return 0;
            for (const char* key :
                 {"/dri/", "libEGL", "libGLX", "libGL.", "libglapi", "libLLVM", "libgallium"})
                if (std::strstr(n, key)) {
                    static_cast<std::vector<std::string>*>(data)->push_back(n);
                    break;
                }
            return 0;
        },
        &names);
    // RTLD_NOLOAD loads nothing new and only finds what is already there, and RTLD_NODELETE pins
    // it. The handles are not closed, as the libraries are meant to stay.
    for (const auto& n : names)
        dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

bool offscreenDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    const std::string_view name = d ? d : "";
    // No current driver counts as offscreen too.
    return name.empty() || name == "offscreen" || name == "dummy";
}
} // namespace

bool Window::displayAvailable() {
#if defined(__linux__)
    // Without a display server there is nothing to show a window on; asking SDL would only probe
    // its drivers (and print their complaints).
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const std::string_view wanted = driver ? driver : "";
    if (wanted == "offscreen" || wanted == "dummy") return false;
    if (wanted.empty() && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Asked before the subsystem is let go, because afterwards there may be no current driver to
    // name. SDL counts these holds, so a window that is already open keeps its video.
    const bool real = !offscreenDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
    std::unique_ptr<Window> w(new Window());
    // Set right after the subsystem started, so that from here on each return without a window
    // gives the hold back through the destructor.
    w->videoHeld_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    // Desktop 3.3 core comes first and ES 3.0 is the fallback; asking for ES skips the first
    // attempt.
    for (const Attempt a : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                            Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}}) {
        if (options.gles && !a.gles) continue;
        // Attributes are global to SDL and must be set before the window is created. The reset
        // keeps leftovers from a failed attempt or an earlier window out of this one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (!w->window_) continue;
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = a.gles;
            break;
        }
        // This window was created for the attributes that failed, so the next attempt needs its
        // own. Clearing the pointer keeps the destructor from destroying it twice.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        // The message is built before w is destroyed, so SDL's error text is read before the
        // cleanup calls run.
        return fail("no OpenGL 3.3 core or OpenGL ES 3.0 context");
    }
    if (options.minWidth > 0 && options.minHeight > 0)
        SDL_SetWindowMinimumSize(w->window_, options.minWidth, options.minHeight);
    if (!options.icon.empty())
        if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
            SDL_SetWindowIcon(w->window_, icon);
            SDL_FreeSurface(icon);
        }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Has to follow context creation, since that is what loads the drivers.
    keepGlDriversLoaded();
    // The swap interval belongs to the current context, so the context is made current first.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return w;
}

Window::~Window() {
    // Torn down in reverse order of creation: context, window, video. Each step is skipped if
    // open() did not get that far.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoHeld_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    // In pixels: a 1280 by 720 window on a screen scaled by 2 can report 2560 by 1440 here.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

void Window::setFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    // The desktop flag includes SDL's plain fullscreen bit, so either kind of fullscreen gives
    // true.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace tw
