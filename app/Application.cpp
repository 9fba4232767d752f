#include "app/Application.hpp"

#include "app/Modules.hpp"
#include "app/RenderedLoop.hpp"
#include "engine/content/AssetService.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/render/Window.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/ServicesModule.hpp"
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
void playTimeline(Runtime& rt, const std::filesystem::path& file) {
    InputTimeline timeline = InputTimeline::load(file);
    if (auto* ui = rt.system<UiSystem>()) ui->playClicks(timeline.clicks());
    playInput(rt, std::move(timeline));
}

// Collects what a headless run did, for the summary printed at its end.
class RunReport : public System {
public:
    void sceneChanged(Runtime&, Scene& scene) override { scenes.push_back(scene.name()); }
    std::vector<std::string> scenes;
};
} // namespace

Application::Application(const CommandLine& options) : options_(options) {
    setUp();
}
Application::~Application() = default;

void Application::setUp() {
    runtime_ = std::make_unique<Runtime>();
    Runtime& rt = *runtime_;
    const std::optional<std::filesystem::path> contentOption =
        options_.contentDir ? std::optional<std::filesystem::path>(*options_.contentDir) : std::nullopt;
    const std::filesystem::path contentRoot =
        registerAssets(rt, AssetService::locate(contentOption)).contentRoot();
    rt.settings() = ContentLibrary::loadSettings(contentRoot);
    registerModules(rt);
    // Headless runs record web addresses instead of opening a browser.
    registerServices(rt, ServiceOptions{!options_.headless, options_.ads && *options_.ads == "placeholder"});

    auto content = std::make_unique<ContentLibrary>(rt, contentRoot);
    content_ = content.get();
    rt.setPrefabSource(content_);
    rt.setSceneProvider(std::move(content));

    if (options_.traceFile) rt.trace().open(*options_.traceFile);
    for (auto& tag : options_.watchTags)
        rt.watchTag(tag);
    if (options_.inputFile) playTimeline(rt, *options_.inputFile);
    if (options_.recordFile) recordInputFile(rt, *options_.recordFile);

    std::string notice;
    std::filesystem::path db =
        options_.saveDb ? std::filesystem::path(*options_.saveDb) : SaveStore::defaultPath();
    registerSave(rt, SaveStore::openFile(db, &notice));
    if (!notice.empty()) std::cerr << "tumblewick: " << notice << "\n";
    for (auto& [k, v] : options_.setSave)
        saveStore(rt).setInt(k, v);
}

int Application::run(std::ostream& out) {
    Runtime& rt = *runtime_;
    if (options_.listScenes) {
        const auto& names = rt.sceneProvider()->sceneNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            out << i << " " << names[i] << "\n";
        return 0;
    }
    auto& report = rt.addSystem<RunReport>();

    int first = 0;
    if (options_.scene) {
        first = rt.sceneIndex(*options_.scene);
        if (first < 0)
            throw std::runtime_error("unknown scene \"" + *options_.scene +
                                     "\": not in content/scenes/build.json (see --list-scenes)");
    }
    if (rt.sceneProvider()->sceneNames().empty())
        throw std::runtime_error("scenes/build.json lists no scenes");
    rt.loadSceneNow(first);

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
        RenderedLoop loop(rt, limits);
        std::string why;
        if (loop.open(&why)) {
            rendered = true;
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
            playTimeline(rt, demo);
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
        out << all.dump() << "\n";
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
