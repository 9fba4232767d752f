#include "app/Application.hpp"

#include "app/Modules.hpp"
#include "app/RenderedLoop.hpp"
#include "editor/EditorMode.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/AssetService.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/render/Window.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/ServicesModule.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/ui/UiSystem.hpp"

#include <iostream>
#include <optional>

namespace tw {

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr long long kDefaultHeadlessFrames = 600;
constexpr long long kDemoFrames = 1300;

// Plays an input timeline: its control events through the input system, its clicks on the user interface.
// The file is read once.
void playTimeline(Runtime& rt, InputTimeline timeline) {
    if (auto* ui = rt.system<UiSystem>()) ui->playClicks(timeline.clicks());
    playInput(rt, std::move(timeline));
}

// Collects what a headless run did, for the summary printed at its end.
class RunReport : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Report; }
    void sceneChanged(Runtime&, Scene& scene) override { scenes.push_back(scene.name()); }
    std::vector<std::string> scenes;
};
} // namespace

Application::Application(const CommandLine& options) : options_(options) {
    setUp();
}
Application::~Application() = default;

std::optional<std::filesystem::path> Application::checkedContentOption(const CommandLine& options) {
    if (!options.contentDir) return std::nullopt;
    const std::filesystem::path dir = *options.contentDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw std::runtime_error("content folder \"" + dir.string() + "\" " +
                                 (std::filesystem::exists(dir, ec) ? "is not a folder" : "does not exist"));
    if (!std::filesystem::is_regular_file(dir / "scenes" / "build.json", ec))
        throw std::runtime_error("content folder \"" + dir.string() + "\" holds no scenes/build.json");
    return dir;
}

void Application::setUp() {
    runtime_ = std::make_unique<Runtime>();
    Runtime& rt = *runtime_;
    const std::filesystem::path root =
        registerAssets(rt, AssetService::locate(checkedContentOption(options_))).contentRoot();
    rt.settings() = ContentLibrary::loadSettings(root);
    registerModules(rt);
    // Nobody listens to a run without a window: it opens no audio device, and its sounds are only traced.
    // The editor rebuilds its scene at every change: it stays silent rather than restart the music each time.
    if (auto* audio = rt.system<AudioSystem>();
        audio &&
        (options_.edit || (!options_.screenshot && (options_.headless || !Window::displayAvailable()))))
        audio->setHeadless(true);
    // Web addresses are only recorded until a window is really open: a run without one (headless,
    // or no display to be had) never starts a browser.
    registerServices(rt, ServiceOptions{false, options_.ads && *options_.ads == "placeholder"});

    auto content = std::make_unique<ContentLibrary>(rt, root);
    content_ = content.get();
    rt.setPrefabSource(content_);
    rt.setSceneProvider(std::move(content));
    if (options_.listScenes) return;

    // Everything that can fail is checked before anything is written: the first scene is built (not
    // started) and the input timeline read, so a failed run leaves no saved key, trace or record file.
    if (rt.sceneProvider()->sceneNames().empty())
        throw std::runtime_error("scenes/build.json lists no scenes");
    int first = 0;
    if (const auto& name = options_.edit ? options_.edit : options_.scene) {
        first = rt.sceneIndex(*name);
        if (first < 0)
            throw std::runtime_error("unknown scene \"" + *name +
                                     "\": not in content/scenes/build.json (see --list-scenes)");
    }
    firstScene_ = rt.sceneProvider()->build(rt, first);
    std::optional<InputTimeline> timeline;
    if (options_.inputFile) timeline = InputTimeline::load(*options_.inputFile);

    if (options_.traceFile) rt.trace().open(*options_.traceFile);
    rt.setTraceVisibility(options_.traceVisibility);
    for (auto& tag : options_.watchTags)
        rt.watchTag(tag);
    if (timeline) playTimeline(rt, std::move(*timeline));
    if (options_.recordFile) recordInputFile(rt, *options_.recordFile);

    if (options_.edit) {
        // Whatever the edited scene does to saved keys stays in memory: the player's saves are not touched.
        registerSave(rt, SaveStore::inMemory());
        EditorMode::Options edit;
        edit.scene = *options_.edit;
        edit.source = root / "scenes" / (*options_.edit + ".scene.json");
        edit.file = options_.editSave ? std::filesystem::path(*options_.editSave) : edit.source;
        edit.replay = root / "replays" / (*options_.edit + ".input.json");
        rt.addSystem<EditorMode>(rt, *content_, std::move(edit));
        return;
    }
    std::string notice;
    std::filesystem::path db =
        options_.saveDb ? std::filesystem::path(*options_.saveDb) : SaveStore::defaultPath();
    registerSave(rt, SaveStore::openFile(db, &notice));
    if (!notice.empty()) std::cerr << "tumblewick: " << notice << "\n";
    for (auto& [k, v] : options_.setSave)
        saveStore(rt).setInt(k, v);
}

void Application::start() {
    if (!firstScene_) return;
    if (auto* editor = runtime_->system<EditorMode>()) {
        firstScene_.reset();
        editor->rebuild();
        return;
    }
    runtime_->setScene(std::move(firstScene_));
}

int Application::run(std::ostream& out) {
    Runtime& rt = *runtime_;
    if (options_.listScenes) {
        // The game's scenes first, then the helpers (samples and test grounds), each as "INDEX NAME".
        const SceneProvider& scenes = *rt.sceneProvider();
        const auto& names = scenes.sceneNames();
        for (bool helpers : {false, true}) {
            bool headed = false;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (scenes.isHelperScene(static_cast<int>(i)) != helpers) continue;
                if (helpers && !headed)
                    out << "# helper scenes: samples and test grounds that no menu leads to\n";
                headed = true;
                out << i << " " << names[i] << "\n";
            }
        }
        return 0;
    }
    auto& report = rt.addSystem<RunReport>();
    start();

    std::optional<long long> limit = options_.frames;
    if (options_.seconds) limit = static_cast<long long>(*options_.seconds / kHeadlessFrame + 0.5);

    // A window where there is a display (a screenshot needs one even where there is none to see).
    bool rendered = false;
    if (options_.screenshot || (!options_.headless && Window::displayAvailable())) {
        RenderedLoop::Limits limits;
        limits.frames = limit;
        if (options_.screenshot) {
            limits.screenshot = *options_.screenshot;
            limits.screenshotAfter = options_.atFrame.value_or(1);
        }
        limits.fullscreen = options_.fullscreen;
        limits.size = options_.windowSize;
        RenderedLoop loop(rt, limits);
        std::string why;
        if (loop.open(&why)) {
            rendered = true;
            if (UrlOpener* urls = rt.service<UrlOpener>()) urls->setLaunch(true);
            loop.run();
        } else if (options_.screenshot) {
            throw std::runtime_error("--screenshot needs a window with OpenGL: " + why);
        } else {
            std::cerr << "tumblewick: no window (" << why << "), running headless\n";
        }
    }
    if (!rendered) {
        long long frameLimit = limit.value_or(kDefaultHeadlessFrames);
        // Unscripted, a headless run that opens on the main menu plays the demo: menu, first level, its
        // finish.
        const auto demo = assets(rt).contentFile("replays/demo.input.json");
        if (!options_.inputFile && rt.scene().name() == "menutesting" && std::filesystem::exists(demo)) {
            playTimeline(rt, InputTimeline::load(demo));
            frameLimit = limit.value_or(kDemoFrames);
        }
        while (!rt.quitRequested() && rt.frame() < frameLimit)
            rt.runFrame(kHeadlessFrame);
    }
    rt.trace().flush();

    if (options_.printSave) {
        nlohmann::json all = nlohmann::json::object();
        for (auto& [k, v] : saveStore(rt).all())
            all[k] = v;
        // Keys are written by content and --set-save: print one that is not UTF-8 with
        // replacement characters rather than fail a finished run.
        out << all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else {
        out << (rendered ? "Tumblewick run: " : "Tumblewick headless run: ") << rt.frame() << " frames, "
            << rt.time() << " s of game time\n";
        out << "Scenes:";
        for (auto& s : report.scenes)
            out << " " << s;
        out << "\nLast scene objects: " << rt.scene().objects().size() << "\n";
    }
    return 0;
}

} // namespace tw
