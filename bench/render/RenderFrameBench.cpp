// One rendered frame of a level-sized scene: 500 sprites on three textures in four sorting
// orders, a 400-triangle ground mesh, and a canvas with a dozen images and labels. The CPU
// benchmarks time our own work (gathering, ordering, batching, writing vertices, laying out the
// canvas); the GL one adds the upload and the driver, for comparison.
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FrameBuilder.hpp"
#include "engine/render/GlDevice.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/render/Window.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/UiSystem.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

// Frame size for the two CPU benchmarks; the GL one passes the window's drawable size instead.
constexpr glm::ivec2 kScreen{1280, 720};

// Scene shared by the benchmarks. Each one builds its own Level before its timed loop, so creating
// objects is not part of the figures.
struct Level {
    tw::Runtime rt;
    Level() {
        tw::registerRender(rt);
        tw::registerUi(rt);
        // The fixed seed and the plain % arithmetic give every run the same positions, angles,
        // textures and orders, so figures from different runs compare the same scene.
        std::mt19937 random(1);
        const char* art[] = {"art/star_small.png", "art/ball_1.png", "art/ground_grass.png"};
        tw::SceneObject& cam = rt.createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setLocalPosition({0, 0, -10});
        cam.addComponent<tw::Camera>().size = 8.0f;
        for (int i = 0; i < 500; ++i) {
            tw::SceneObject& o = rt.createObject();
            // x runs from -15.0 to 14.9 and y from -8.0 to 7.9 in steps of 0.1. The braces
            // evaluate left to right, so x takes its random number before y; reordering the draws
            // changes the scene.
            o.transform().setLocalPosition({static_cast<float>(random() % 300) / 10.0f - 15.0f,
                                            static_cast<float>(random() % 160) / 10.0f - 8.0f, 0});
            o.transform().setLocalAngleZ(static_cast<float>(random() % 360));
            auto& s = o.addComponent<tw::SpriteRenderer>();
            s.sprite = tw::Sprite::fromTexture(art[random() % 3], 128);
            s.sortingOrder = static_cast<int>(random() % 4);
        }
        auto mesh = std::make_shared<tw::Mesh>();
        // 201 columns, 0.2 apart, from x = -20 to 20. Each adds its bottom vertex at the even
        // index 2i and its top vertex at 2i + 1, which the triangle indices below rely on.
        for (int i = 0; i <= 200; ++i) {
            const float x = static_cast<float>(i) * 0.2f - 20.0f;
            mesh->vertices.insert(mesh->vertices.end(), {{x, -8, 0}, {x, -5 + std::sin(x), 0}});
            mesh->uv.insert(mesh->uv.end(), {{x / 4, -2}, {x / 4, 0}});
        }
        auto& tris = mesh->submeshes.emplace_back();
        // One quad between columns i and i + 1, as two triangles: i = 0 gives 0, 2, 1 and 1, 2, 3.
        // 200 quads make the 400 triangles.
        for (std::uint32_t i = 0; i < 200; ++i)
            tris.insert(tris.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});
        tw::SceneObject& ground = rt.createObject("Ground");
        ground.addComponent<tw::MeshFilter>().mesh = mesh;
        ground.addComponent<tw::MeshRenderer>().materials = {
            tw::Material::make("Strata/Opaque", "art/ground_dirt.png")};

        tw::SceneObject& canvas = rt.createObject("Canvas");
        canvas.addComponent<tw::Canvas>();
        // The elements hang from one anchor point in a row, with x offsets from 60 to 1050. A step
        // of 90 with a width of 80 leaves gaps of 10.
        for (int i = 0; i < 12; ++i) {
            tw::SceneObject& e = rt.createObject("Element", &canvas);
            auto& r = e.addComponent<tw::UiRect>();
            r.anchorMin = r.anchorMax = {0, 1};
            r.offset = {60.0f + 90.0f * static_cast<float>(i), -60.0f};
            r.size = {80, 80};
            e.addComponent<tw::UiImage>().sprite =
                tw::Sprite::fromTexture(i < 6 ? "art/ui_heart.png" : "art/star_small.png");
        }
        // Runs one frame here so that whatever the runtime does on a scene's first frame stays out
        // of the timed loops.
        rt.runFrame(1.0 / 60.0);
    }
};

void BuildFrame500Sprites(benchmark::State& state) {
    Level level;
    tw::TextureLibrary& textures = *level.rt.service<tw::TextureLibrary>();
    // The builder and the list live across iterations, so after the first one the loop measures
    // refilling them rather than setting them up.
    tw::FrameBuilder builder(textures);
    tw::DrawList list;
    auto* ui = level.rt.system<tw::UiSystem>();
    for (auto _ : state) {
        list.clear();
        builder.buildWorld(level.rt.scene(), kScreen, {}, list);
        // Painted after the world into the same list, so the canvas follows the sprites and the
        // mesh.
        ui->paint(level.rt, list, kScreen);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // Read after the loop, so it describes the last frame built; the scene does not change between
    // iterations.
    state.counters["draw calls"] = static_cast<double>(list.drawCalls());
}
BENCHMARK(BuildFrame500Sprites)->Unit(benchmark::kMicrosecond);

// Live play: poses are kept after each fixed step and blended when drawing.
void BuildFrame500SpritesBlended(benchmark::State& state) {
    Level level;
    tw::TextureLibrary& textures = *level.rt.service<tw::TextureLibrary>();
    // Neither attach nor addLayer is called here, unlike in the GL benchmark.
    auto& render = level.rt.addSystem<tw::RenderSystem>(textures);
    render.setInterpolation(true);
    for (auto _ : state) {
        // One fixed step per rendered frame, so the figure holds both the keeping of poses and the
        // blending.
        render.fixedStep(level.rt, 0.02);
        benchmark::DoNotOptimize(render.renderFrame(level.rt, kScreen).vertices().data());
    }
}
BENCHMARK(BuildFrame500SpritesBlended)->Unit(benchmark::kMicrosecond);

void DrawFrame500SpritesWithGl(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the window opens, because SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Level level;
    tw::TextureLibrary& textures = *level.rt.service<tw::TextureLibrary>();
    tw::WindowOptions options;
    // With vsync on, swap could wait for the display and the loop would time the refresh rate.
    options.vsync = false;
    std::string error;
    auto window = tw::Window::open(options, &error);
    // Without a window the benchmark reports the error and leaves before the device would use the
    // null pointer.
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    tw::GlDevice device(textures, window->gles());
    auto& render = level.rt.addSystem<tw::RenderSystem>(textures);
    render.attach(&device);
    render.addLayer(*level.rt.system<tw::UiSystem>());
    render.renderFrame(level.rt, window->drawableSize()); // first frame uploads the textures
    for (auto _ : state) {
        render.renderFrame(level.rt, window->drawableSize());
        window->swap();
    }
    state.counters["draw calls"] = static_cast<double>(render.stats().drawCalls);
    // Locals are destroyed in reverse order, so the device goes before the level that owns the
    // render system. Detaching first keeps the system from holding a pointer to a dead device.
    render.attach(nullptr);
}
BENCHMARK(DrawFrame500SpritesWithGl)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
