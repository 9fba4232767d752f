// The game in a web browser. The page (shell.html) turns its address's parameters into the same
// command line the desktop game takes, mounts the browser's storage for the save file and packs the
// content into the virtual file system; this file runs the frames as the browser calls for them.

#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "app/RenderedLoop.hpp"
#include "engine/content/AssetService.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

extern "C" void tw_web_link_runtime(); // library_web.js

namespace {

// Where the page's packer puts the content folder (with the art and sounds made at build time).
constexpr const char* kContentRoot = "/content/";

struct WebGame {
    tw::CommandLine options;
    std::unique_ptr<tw::Application> app;
    std::unique_ptr<tw::RenderedLoop> loop;
    long long stepsPerCall = 1;
};

WebGame* game = nullptr;

void tell(const char* hook, const std::string& text) {
    EM_ASM(
        {
            if (Module[UTF8ToString($0)]) Module[UTF8ToString($0)](UTF8ToString($1));
        },
        hook, text.c_str());
}

void fail(const std::string& message) {
    std::cerr << "tumblewick: error: " << message << "\n";
    tell("twFailed", message);
}

void end(WebGame& g) {
    emscripten_cancel_main_loop();
    tw::Runtime& rt = g.app->runtime();
    rt.trace().flush();
    if (g.options.printSave) {
        nlohmann::json all = nlohmann::json::object();
        for (auto& [k, v] : tw::saveStore(rt).all())
            all[k] = v;
        std::cout << all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    }
    std::cout << "Tumblewick web run: " << rt.frame() << " frames, " << rt.time() << " s of game time"
              << std::endl;
    tell("twEnded", std::to_string(rt.frame()));
}

void frame() {
    WebGame& g = *game;
    try {
        bool going = true;
        for (long long i = 0; i < g.stepsPerCall && going; ++i)
            going = g.loop->step();
        // Trace lines reach the console as each frame ends, not when a buffer fills.
        g.app->runtime().trace().flush();
        if (!going) end(g);
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        fail(e.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    tw_web_link_runtime();
    try {
        auto g = std::make_unique<WebGame>();
        std::vector<std::string> args(argv + 1, argv + argc);
        // --draw-every N (the page's ?draw-every=N): a scripted run steps N frames per call and
        // draws the last of them, for long replays checked by their trace.
        long long drawEvery = 1;
        if (auto it = std::find(args.begin(), args.end(), "--draw-every"); it != args.end()) {
            if (it + 1 == args.end()) throw tw::UsageError("--draw-every needs a number");
            try {
                drawEvery = std::stoll(*(it + 1));
            } catch (const std::exception&) {
                throw tw::UsageError("--draw-every needs a number, not \"" + *(it + 1) + "\"");
            }
            if (drawEvery < 1 || drawEvery > 600) throw tw::UsageError("--draw-every is 1 to 600");
            args.erase(it, it + 2);
        }
        g->options = tw::CommandLine::parse(args);
        // An input file named by the page's address is a path inside the content folder, never beyond.
        if (g->options.inputFile) {
            if (auto why = tw::AssetService::confine(*g->options.inputFile))
                throw tw::UsageError("input: " + *why);
            g->options.inputFile = kContentRoot + *g->options.inputFile;
        }
        g->options.headless = false;
        g->app = std::make_unique<tw::Application>(g->options);
        g->app->start();

        tw::RenderedLoop::Limits limits;
        limits.frames = g->options.frames;
        // A scripted run steps exactly 1/60 s a frame, as on the desktop, so that it plays the same.
        limits.scripted = g->options.inputFile.has_value() || g->options.frames.has_value();
        limits.gles = true;
        if (limits.scripted) {
            limits.drawEvery = drawEvery;
            g->stepsPerCall = drawEvery;
        }
        limits.size = std::pair{1280, 720}; // the page then sizes the canvas to the window
        g->loop = std::make_unique<tw::RenderedLoop>(g->app->runtime(), limits);
        std::string why;
        if (!g->loop->open(&why)) throw std::runtime_error("no WebGL 2 drawing: " + why);
        game = g.release();
        tell("twStarted", "");
        // Scripted runs go as fast as the page can draw; live play follows the display's frames.
        emscripten_set_main_loop(frame, 0, 0);
        if (limits.scripted) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
        return 0;
    } catch (const tw::UsageError& e) {
        fail(e.what());
        return 2;
    } catch (const std::exception& e) {
        fail(e.what());
        return 2;
    }
}
