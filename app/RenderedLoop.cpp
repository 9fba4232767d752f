/*
 * Runs the game in a window. open() builds the window, the graphics device, the render system and
 * the input bridge; step() then handles waiting events, advances the runtime by one frame, draws
 * it and swaps, and run() repeats that until step() returns false. step() relies on what open()
 * created, so open() must have returned true first. A scripted run takes fixed time steps and
 * keeps live input from the game, while an ordinary run follows the real clock.
 */
#include "app/RenderedLoop.hpp"

#include "app/PhysicsShapes.hpp"
#include "app/ScreenshotFolder.hpp"

#include "editor/EditorMode.hpp"
#include "editor/EditorView.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/SdlInput.hpp"
#include "engine/render/GlDevice.hpp"
#include "engine/render/PngWriter.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/DebugOverlay.hpp"
#include "engine/ui/ImGuiLayer.hpp"
#include "engine/ui/UiSystem.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>

namespace tw {

namespace {
// Used in place of measured time in scripted runs, so 600 frames are 10 s of game time however
// long they take to compute.
constexpr double kScriptedFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1; // a stall (a dragged window, a debugger) is not played back in one go
} // namespace

// State shared by open(), step() and the event handler. The render system and the user interface
// are registered with the runtime and only pointed to here; the objects held by unique_ptr belong
// to the loop.
struct RenderedLoop::Impl {
    Runtime& rt;
    Limits limits;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<ImGuiLayer> gui;
    std::unique_ptr<DebugOverlay> inspector;
    // Stays null when the runtime offers no InputSystem, so it is tested before use.
    std::unique_ptr<SdlInput> sdlInput;
    RenderSystem* render = nullptr;
    UiSystem* ui = nullptr;
    bool scripted = false;
    bool closed = false;
    // Remembers the last state reported, so that a repeated window event does not notify the
    // runtime twice.
    bool focused = true;
    // F12 only sets this; step() takes the picture once a frame has been drawn.
    bool screenshotNow = false;
    bool started = false;
    // Tells step() whether the requested screenshot was written before the run ended.
    bool shot = false;
    Uint64 last = 0;
    double lastFrameSeconds = 0.0;

    Impl(Runtime& runtime, Limits l) : rt(runtime), limits(std::move(l)) {
        // A frame limit or a requested screenshot makes a run scripted by itself, even a limit of
        // 0. This reads the member, because the parameter has already been moved from.
        scripted = limits.scripted || limits.frames.has_value() || limits.screenshot.has_value();
    }

    // The render system stays with the runtime, so it must let go of the device and the interface
    // layer before they become unusable to it. The window goes last, because the device and the
    // panels work in its OpenGL context. After a failed open() render is null and the first two
    // steps are skipped.
    ~Impl() {
        if (render) render->attach(nullptr);
        if (render && ui) render->removeLayer(*ui);
        sdlInput.reset();
        inspector.reset();
        gui.reset();
        device.reset();
        window.reset();
    }

    // Mouse positions come in window units, which differ from pixels on high-density displays:
    // with a 1280x720 window and a 2560x1440 drawable, (100, 50) becomes (200, 100). The lower
    // bound of 1 avoids dividing by zero.
    glm::vec2 toDrawable(float x, float y) const {
        const glm::vec2 w = glm::vec2(window->size()), d = glm::vec2(window->drawableSize());
        return {x * d.x / std::max(1.0f, w.x), y * d.y / std::max(1.0f, w.y)};
    }

    // Passes an event down in a fixed order: quit, focus, function keys, debug panels, SdlInput,
    // and last the user interface. Each stage may end the journey, so moving one changes who gets
    // to see an event.
    void handle(const SDL_Event& e) {
        if (e.type == SDL_QUIT) {
            closed = true;
            return;
        }
        // Scripted runs ignore focus changes, so that switching windows on the desktop cannot
        // alter their outcome.
        if (e.type == SDL_WINDOWEVENT && !scripted) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
                focused = false;
                rt.notifyFocus(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
                focused = true;
                rt.notifyFocus(true);
            }
        }
        // Key repeats are ignored, so holding F11 does not keep switching the screen mode.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            switch (e.key.keysym.scancode) {
            case SDL_SCANCODE_F11:
                window->toggleFullscreen();
                return;
            case SDL_SCANCODE_F12:
                screenshotNow = true;
                return;
            case SDL_SCANCODE_F1:
                inspector->toggle();
                return;
            case SDL_SCANCODE_F2:
                if (!scripted) openEditor();
                return;
            default:
                break;
            }
        }
        gui->handle(e);
        if (scripted) return; // scripted runs are a pure function of their inputs
        const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                             e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
        const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
        // A button released over a panel still ends a drag that began outside it.
        if ((pointer && gui->wantsPointer() && e.type != SDL_MOUSEBUTTONUP) || (keys && gui->wantsKeyboard()))
            return;
        // Comes before the editor check: in edit mode SdlInput still receives mouse events, and
        // only the user interface below is cut off.
        if (sdlInput) sdlInput->handle(e);
        // While a scene is edited the mouse belongs to the editor, not to the level's buttons.
        if (EditorMode* editor = rt.system<EditorMode>();
            editor && editor->mode() == EditorMode::Mode::Edit && pointer)
            return;
        const glm::vec2 screen = glm::vec2(window->drawableSize());
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event marked with this id. Touches arrive
            // below as finger events, so without the test one tap would count twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                ui->pointerDown(UiSystem::kMouse,
                                toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                ui->pointerUp(UiSystem::kMouse,
                              toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                ui->pointerMove(UiSystem::kMouse,
                                toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // Finger ids are 64 bits wide; the mask keeps the low 31, which fit a long on any
            // platform and are never negative. Down, move and up must use the same mask to be
            // matched. Finger positions run from 0 to 1, so 0.5 on a 1920-pixel width is 960.
            ui->pointerDown(static_cast<long>(e.tfinger.fingerId & 0x7fffffff),
                            {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_FINGERMOTION:
            ui->pointerMove(static_cast<long>(e.tfinger.fingerId & 0x7fffffff),
                            {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_FINGERUP:
            ui->pointerUp(static_cast<long>(e.tfinger.fingerId & 0x7fffffff),
                          {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            // Axis values run from -32768 to 32767. A stick that rests slightly off centre, say at
            // 800, is not taken as use of the gamepad, while -15000 is.
            if (e.type != SDL_CONTROLLERAXISMOTION || std::abs(e.caxis.value) > 12000)
                ui->noteKeyboardOrGamepad();
            break;
        default:
            break;
        }
    }

    // F2 in a running game: the current scene opens in the editor (its saved keys stay the game's).
    void openEditor() {
        // There is one editor per runtime, so a second F2 does nothing.
        if (rt.system<EditorMode>()) return;
        // The editor needs the content folder for its file paths, which only a ContentLibrary
        // supplies here; with another scene provider F2 has no effect.
        auto* content = dynamic_cast<ContentLibrary*>(rt.sceneProvider());
        if (!content) return;
        EditorMode::Options options;
        options.scene = rt.scene().name();
        options.file = content->root() / "scenes" / (options.scene + ".scene.json");
        options.replay = content->root() / "replays" / (options.scene + ".input.json");
        try {
            auto& editor = rt.addSystem<EditorMode>(rt, *content, std::move(options));
            editor.setViewport(window->size(), window->drawableSize());
            editor.rebuild();
        } catch (const std::exception& failure) {
            // Logged rather than passed on, because an exception leaving the event handler would
            // end the running game.
            rt.log().error(std::string("editor: ") + failure.what());
        }
    }

    // The panels are drawn after the scene so that they lie on top. The early return for an empty
    // window comes before beginFrame(), which keeps it paired with endFrame().
    void drawFrame() {
        const glm::ivec2 size = window->drawableSize();
        if (size.x <= 0 || size.y <= 0) return; // minimised
        ui->setScreenSize(size);
        render->renderFrame(rt, size);
        gui->beginFrame();
        ImGuiLayer::drawComponents(rt.scene());
        inspector->draw(size);
        if (EditorMode* editor = rt.system<EditorMode>()) EditorView::draw(*editor, rt, size);
        gui->endFrame();
    }

    // Needs a frame just drawn and not yet swapped, since OpenGL does not promise the back
    // buffer's contents after a swap. A write failure throws: it ends a screenshot run, while
    // step() catches it for F12.
    void shoot(const std::filesystem::path& file) {
        std::string error;
        if (!PngWriter::write(device->readPixels(window->drawableSize()), file, &error))
            throw std::runtime_error("cannot write screenshot " + file.string() + ": " + error);
    }
};

RenderedLoop::RenderedLoop(Runtime& runtime, Limits limits)
    : impl_(std::make_unique<Impl>(runtime, std::move(limits))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
RenderedLoop::~RenderedLoop() = default;

// The window comes first, as the device needs its OpenGL context. The failures that return false
// happen before the render system is added to the runtime, and they close the window again, so the
// caller can go on without one.
bool RenderedLoop::open(std::string* error) {
    Impl& m = *impl_;
    WindowOptions options;
    options.fullscreen = m.limits.fullscreen.value_or(false);
    options.vsync = !m.scripted; // scripted runs go as fast as they can
    options.gles = m.limits.gles;
    // Below this the smallest labels of the interface get too small to read.
    options.minWidth = 640;
    options.minHeight = 480;
    // Asking for 320x200 lowers the minimum to 320x200; asking for 1280x720 leaves it at 640x480.
    if (m.limits.size) {
        options.width = m.limits.size->first;
        options.height = m.limits.size->second;
        // A smaller size asked for on purpose (a test's screenshot) is kept.
        options.minWidth = std::min(options.minWidth, options.width);
        options.minHeight = std::min(options.minHeight, options.height);
    }
    TextureLibrary* textures = m.rt.service<TextureLibrary>();
    if (textures)
        if (auto icon = textures->resolve("art/app_icon.png")) options.icon = icon->string();
    m.window = Window::open(options, error);
    if (!m.window) return false;
    m.ui = m.rt.system<UiSystem>();
    if (!textures || !m.ui) {
        if (error) *error = "rendering or the user interface is not registered";
        m.window.reset();
        return false;
    }
    try {
        m.device = std::make_unique<GlDevice>(*textures, m.window->gles());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        m.window.reset();
        return false;
    }
    // Added last, after every module's system: its poses are taken after each physics step.
    m.render = &m.rt.addSystem<RenderSystem>(*textures, &m.rt.log());
    m.render->attach(m.device.get());
    m.render->addLayer(*m.ui);
    m.render->setInterpolation(!m.scripted);
    m.gui = std::make_unique<ImGuiLayer>(m.window->handle(), m.window->glContext(), m.window->gles());
    m.inspector = std::make_unique<DebugOverlay>(m.rt);
    // A source that is already registered is kept.
    if (!m.rt.service<DebugShapeSource>())
        m.rt.provide<DebugShapeSource>(std::make_unique<PhysicsShapes>(m.rt));
    if (InputSystem* input = m.rt.service<InputSystem>()) {
        m.sdlInput = std::make_unique<SdlInput>(*input);
        // The player's own controller mappings come on top of SDL's; a bad line is skipped.
        if (std::string note = SdlInput::addMappingsFromFile(SdlInput::userMappingFile()); !note.empty())
            m.rt.log().info(note);
        const glm::ivec2 s = m.window->size();
        m.sdlInput->setWindowSize(s.x, s.y);
    }
    return true;
}

// Frames drawn before a screenshot, so that anything drawing keeps from frame to frame has settled.
constexpr int kShotWarmFrames = 3;

void RenderedLoop::run() {
    // The work is done in the condition: step() returns false once the run is over.
    while (step()) {
    }
}

// Runs one frame and returns whether to go on. A frame that is not drawn still counts and returns
// true.
bool RenderedLoop::step() {
    Impl& m = *impl_;
    Runtime& rt = m.rt;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // The clock starts with the first step, so time spent between open() and here does not enter
    // the first frame.
    if (!m.started) {
        m.started = true;
        m.last = SDL_GetPerformanceCounter();
        // Covers a shot at frame 0, which shows the scene before any time has passed.
        if (m.limits.screenshot && m.limits.screenshotAfter <= rt.frame()) {
            m.drawFrame();
            m.shoot(*m.limits.screenshot);
            m.shot = true;
            return false;
        }
    }
    // An early end is an error if a picture is still owed: a limit of 10 frames with a shot at
    // frame 50 throws instead of exiting without a file.
    auto finish = [&] {
        if (m.limits.screenshot && !m.shot)
            throw std::runtime_error("the run ended after " + std::to_string(rt.frame()) +
                                     " frames, before the screenshot at frame " +
                                     std::to_string(m.limits.screenshotAfter));
        return false;
    };
    if (m.closed || rt.quitRequested()) return finish();
    if (m.limits.frames && rt.frame() >= *m.limits.frames) return finish();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        m.handle(e);
    // Checked again after polling, so that closing the window does not simulate one more frame.
    if (m.closed) return finish();
    // The window may have been resized or switched to fullscreen since the last step.
    if (m.sdlInput) {
        const glm::ivec2 s = m.window->size();
        m.sdlInput->setWindowSize(s.x, s.y);
    }
    if (EditorMode* editor = rt.system<EditorMode>())
        editor->setViewport(m.window->size(), m.window->drawableSize());

    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - m.last) / frequency;
    m.last = now;
    m.inspector->recordFrameTime(m.lastFrameSeconds);
    // A stall of 0.25 s advances an ordinary run by 0.1 s only.
    rt.runFrame(m.scripted ? kScriptedFrame : std::clamp(real, 0.0, kLongestFrame));
    // A screenshot run only needs the frames just before its shot drawn: drawing every frame of a
    // long level in a software renderer costs far more than simulating it.
    bool draw = !m.limits.screenshot || rt.frame() + kShotWarmFrames >= m.limits.screenshotAfter;
    // With drawEvery at 10, frames 10, 20 and so on are drawn; the frame that reaches the limit is
    // exempt, so a run to 25 still draws its last one.
    if (m.scripted && m.limits.drawEvery > 1 && rt.frame() % m.limits.drawEvery != 0 &&
        !(m.limits.frames && rt.frame() >= *m.limits.frames))
        draw = false;
    // Leaves before drawing, pacing and swapping. With a shot at frame 50 drawing starts at 47,
    // which gives three frames before it.
    if (!draw) return true;
    m.drawFrame();
    // Covers simulation and drawing but not the swap, so waiting for vsync is left out. The
    // inspector receives it in the next step.
    m.lastFrameSeconds = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;

    if (m.limits.screenshot && rt.frame() >= m.limits.screenshotAfter) {
        m.shoot(*m.limits.screenshot);
        m.shot = true;
        return false;
    }
    if (m.screenshotNow) {
        // Cleared before the attempt, so a failed shot is not tried again on the next frame.
        m.screenshotNow = false;
        const std::filesystem::path file = ScreenshotFolder::find() / ScreenshotFolder::fileName(rt.frame());
        try {
            m.shoot(file);
            rt.log().info("Screenshot saved to " + file.string());
        } catch (const std::exception& failure) {
            rt.log().error(failure.what()); // a failed shot does not end the game
        }
    }
    // Without vsync nothing paces a scripted run: frames would queue in the driver faster than it
    // draws them.
    if (m.scripted) m.device->pace();
    // Comes after both kinds of screenshot, which read the frame before it is handed over.
    m.window->swap();
    return true;
}

} // namespace tw
