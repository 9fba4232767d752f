#pragma once

#include "app/CommandLine.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tw {

class Runtime;

/// The frame loop with a window: SDL events in, a drawn frame out.
///
/// Live play steps the runtime with the real frame time (clamped) and blends poses between fixed
/// steps; runs with --frames, --seconds or --screenshot step exactly 1/60 s per frame and show each
/// frame as the simulation left it, so that the picture after N frames is the state a headless run
/// of N frames ends in, and they ignore the window's input and focus. A screenshot (--screenshot
/// FILE --at-frame N) is taken after frame N has run, N frames into the run, and ends it.
class RenderedLoop {
public:
    struct Limits {
        std::optional<long long> frames;
        std::optional<std::filesystem::path> screenshot;
        long long screenshotAfter = 1; // frames run before the screenshot
        std::optional<bool> fullscreen;
        std::optional<std::pair<int, int>> size; // the window's, screen coordinates
        bool scripted = false;   // steps of exactly 1/60 s and no window input, even without a frame limit
        bool gles = false;       // only an OpenGL ES 3.0 context will do (the browser's WebGL 2)
        long long drawEvery = 1; // a scripted run draws every Nth frame only (and its last one)
    };

    RenderedLoop(Runtime& runtime, Limits limits);
    ~RenderedLoop();
    RenderedLoop(const RenderedLoop&) = delete;
    RenderedLoop& operator=(const RenderedLoop&) = delete;

    /// Opens the window and the drawing; false with `error` set when there is no display or GL context.
    bool open(std::string* error);
    /// Runs until the window closes, the game quits, the frame limit or the screenshot. Throws
    /// std::runtime_error when the screenshot cannot be written.
    void run();
    /// One turn of run()'s loop: events, a frame, its drawing. False once the loop is over (the
    /// window closed, the game quit, the frame limit or the screenshot); for hosts that call back
    /// once per displayed frame instead of looping (the browser).
    bool step();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tw
