// The whole run from the first screen, played headless by scripted clicks and keys on the shipped
// content: menu, ball, level, deaths and back to the menu; and the default headless demo.
#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "app/Modules.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/ui/UiButton.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/player/CatControl.hpp"
#include "game/progression/menumanger.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace tw::test {
namespace {

struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        dir =
            std::filesystem::temp_directory_path() / ("tw-menurun-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

// Follows the run: the scenes entered and, on the first visit of the first level, which skin the ball shows.
class RunProbe : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Report; }
    void sceneChanged(Runtime&, Scene& scene) override {
        scenes.push_back(scene.name());
        framesInScene = 0;
    }
    void frameEnd(Runtime& rt) override {
        if (rt.scene().name() != "ilevel1" || ++framesInScene != 10 || !skins.empty()) return;
        SceneObject* ball = rt.findWithTag("p");
        CatControl* cat = ball ? ball->getComponent<CatControl>() : nullptr;
        if (!cat) return;
        for (auto* skin : {&cat->player1, &cat->player2, &cat->player3, &cat->player4})
            skins.push_back(*skin && (*skin)->activeSelf());
    }
    std::vector<std::string> scenes;
    std::vector<bool> skins;
    int framesInScene = 0;
};

struct ShippedContent {
    Runtime rt;
    ShippedContent() {
        rt.log().setEcho(false);
        rt.settings() = ContentLibrary::loadSettings(TW_CONTENT_DIR);
        registerModules(rt);
        auto lib = std::make_unique<ContentLibrary>(rt, TW_CONTENT_DIR);
        rt.setPrefabSource(lib.get());
        rt.setSceneProvider(std::move(lib));
    }
};

// The shipped menu's buttons call what the menu expects of them: button k plays the level after the
// one whose key is "level" k, its unlocked look sits on it, and each ball button calls hideall first.
TEST(MenuScene, TheShippedButtonsAreWiredToTheirOperations) {
    ShippedContent content;
    Runtime& rt = content.rt;
    ASSERT_EQ(rt.sceneIndex("menutesting"), 0);
    rt.loadSceneNow(0);
    SceneObject* holder = rt.scene().findById("menu");
    ASSERT_NE(holder, nullptr);
    auto* menu = holder->getComponent<menumanger>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->button.size(), 31u);
    ASSERT_EQ(menu->myojbet.size(), 31u);
    auto ops = [&](const UiButton& b) {
        std::vector<std::string> out;
        for (auto& c : b.onClick) {
            EXPECT_EQ(c.target.get(), static_cast<Component*>(menu));
            out.push_back(c.operation);
        }
        return out;
    };
    for (std::size_t k = 0; k < 31; ++k) {
        SCOPED_TRACE("button " + std::to_string(k));
        ASSERT_TRUE(menu->button[k] && menu->myojbet[k]);
        EXPECT_EQ(menu->myojbet[k]->parent(), &menu->button[k]->object());
        // Only the first level is open as placed.
        EXPECT_EQ(menu->button[k]->isInteractable(), k == 0);
        EXPECT_EQ(menu->myojbet[k]->activeSelf(), k == 0);
        const std::vector<std::string> expected =
            k < 30 ? std::vector<std::string>{"level" + std::to_string(k + 1)} : std::vector<std::string>{};
        EXPECT_EQ(ops(*menu->button[k]), expected);
    }
    const Ref<SceneObject>* markers[] = {&menu->o1, &menu->o2, &menu->o3, &menu->o4};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("ball " + std::to_string(k));
        SceneObject* ball = rt.scene().findById("ball" + std::to_string(k));
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(ball->getComponent<UiButton>(), nullptr);
        EXPECT_EQ(ops(*ball->getComponent<UiButton>()),
                  (std::vector<std::string>{"hideall", "my" + std::to_string(k)}));
        EXPECT_TRUE(*markers[k - 1]);
    }
    for (auto [id, op] : std::vector<std::pair<std::string, std::string>>{
             {"playbutton", "playbuttonfun"},
             {"nextbutton", "charatolevels"},
             {"charabackbutton", "backfromcharaselection"},
             {"levelbackbutton", "backfromlevelseletiontocharaselection"},
             {"ppbutton", "pp"},
             {"ratebutton", "myreview"},
             {"moregames1", "chatp1"},
             {"moregames2", "chatp2"},
             {"moregames3", "chatp3"},
             {"quitbutton", "quit"}}) {
        SceneObject* b = rt.scene().findById(id);
        ASSERT_TRUE(b && b->getComponent<UiButton>()) << id;
        EXPECT_EQ(ops(*b->getComponent<UiButton>()), std::vector<std::string>{op}) << id;
    }
    // The panels as the menu opens: the start screen alone; the music objects assigned.
    EXPECT_TRUE(menu->startmenu->activeSelf());
    for (auto* hidden :
         {&menu->charaterselection, &menu->levelselection, &menu->loading, &menu->object1, &menu->object2})
        EXPECT_FALSE((*hidden)->activeSelf());
    EXPECT_TRUE(menu->gameplaymusic && menu->gameplaymusic->compareTag("gpmusic"));
    EXPECT_TRUE(menu->menumusic1);
}

TEST(MenuScene, TheEndOfAWorldLeadsBackToTheMenu) {
    ShippedContent content;
    Runtime& rt = content.rt;
    rt.loadSceneNow(rt.sceneIndex("menusence"));
    rt.runFrame(1.0 / 60.0);
    ASSERT_TRUE(rt.system<UiSystem>()->clickObject("#menubutton"));
    rt.runFrame(1.0 / 60.0);
    EXPECT_EQ(rt.scene().name(), "menutesting");
    for (auto& line : rt.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Back on the menu after a level, a level chosen in the first second still loads: the buttons play the
// run's surviving music, as the menu's own copy is gone by then.
TEST(MenuScene, ALevelChosenJustAfterReturningToTheMenuLoads) {
    ShippedContent content;
    Runtime& rt = content.rt;
    auto menuNow = [&] { return rt.scene().findById("menu")->getComponent<menumanger>(); };
    rt.loadSceneNow(rt.sceneIndex("menutesting"));
    rt.runFrame(1.0 / 60.0);
    SceneObject* music = menuNow()->gameplaymusic.get();
    ComponentRegistry::call(*menuNow(),
                            "level1"); // the first visit: its own music object is the run's survivor
    rt.runFrame(1.0 / 60.0);
    ASSERT_EQ(rt.scene().name(), "ilevel1");
    for (int i = 0; i < 30; ++i)
        rt.runFrame(1.0 / 60.0);
    for (int frames : {1, 30}) {
        SCOPED_TRACE(frames);
        rt.requestLoad("menutesting");
        rt.runFrame(1.0 / 60.0);
        ASSERT_EQ(rt.scene().name(), "menutesting");
        for (int i = 0; i < frames; ++i)
            rt.runFrame(1.0 / 60.0);
        EXPECT_EQ(menuNow()->gameplaymusic.get(), music);
        ComponentRegistry::call(*menuNow(), "level2");
        rt.runFrame(1.0 / 60.0);
        EXPECT_EQ(rt.scene().name(), "ilevel2");
        EXPECT_TRUE(music->activeSelf());
    }
    for (auto& line : rt.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(MenuRun, BallThreeThenFiveDeathsInTheFirstLevelEndBackOnTheMenuWithANewRun) {
    Scratch s;
    // Play, the third ball, on to the levels, level 1; then hold right: the ball rolls into the pit every
    // time.
    std::ofstream(s.path("run.json")) << R"({"events": [
        {"frame": 10, "click": "#playbutton"}, {"frame": 220, "click": "#ball3"}, {"frame": 230, "click": "#nextbutton"},
        {"frame": 420, "click": "#levelbutton1"}, {"frame": 480, "control": "<Keyboard>/rightArrow", "value": 1}]})";
    Application app(CommandLine::parse(
        {"--headless", "--frames", "2400", "--input", s.path("run.json"), "--save-db", s.path("save.db")}));
    Runtime& rt = app.runtime();
    rt.log().setEcho(false);
    auto& probe = rt.addSystem<RunProbe>();
    std::ostringstream out;
    ASSERT_EQ(app.run(out), 0);

    const std::vector<std::string> expected{"menutesting", "ilevel1", "ilevel1",    "ilevel1",
                                            "ilevel1",     "ilevel1", "menutesting"};
    EXPECT_EQ(probe.scenes, expected);
    EXPECT_NE(out.str().find("Scenes: menutesting ilevel1 ilevel1 ilevel1 ilevel1 ilevel1 menutesting\n"),
              std::string::npos)
        << out.str();
    // The third ball writes code 2, which the ball shows as its fourth skin slot.
    EXPECT_EQ(probe.skins, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(saveStore(rt).getInt("totallives"), 5);
    EXPECT_EQ(saveStore(rt).getInt("selection"), 1);
    EXPECT_EQ(saveStore(rt).getInt("level1"), 0);

    // One in-level music object survived the whole run; the menu found it again and silenced it.
    EXPECT_EQ(rt.scene().findAllWithTag("gpmusic").size(), 0u); // only active objects are found
    int music = 0;
    for (auto& o : rt.scene().objects())
        music += o->compareTag("gpmusic") ? 1 : 0;
    EXPECT_EQ(music, 1);
    for (auto& line : rt.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Follows a keyboard run: scenes, pauses and the ball's way in the level.
class KeyProbe : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Report; }
    void sceneChanged(Runtime&, Scene& scene) override { scenes.push_back(scene.name()); }
    void frameEnd(Runtime& rt) override {
        if (rt.scene().name() != "ilevel1") return;
        if (rt.timeScale() != lastScale) scales.push_back(rt.timeScale());
        lastScale = rt.timeScale();
        if (SceneObject* ball = rt.findWithTag("p")) {
            const float x = ball->transform().position2D().x;
            if (!firstX) firstX = x;
            lastX = x;
        }
        if (UiButton* b = rt.system<UiSystem>()->focused(); b && rt.timeScale() == 0.0f)
            pausedFocus = b->object().id();
    }
    std::vector<std::string> scenes;
    std::vector<float> scales;
    float lastScale = 1.0f;
    std::optional<float> firstX;
    float lastX = 0.0f;
    std::string pausedFocus;
};

TEST(MenuRun, TheKeyboardAloneLeadsFromTheStartScreenIntoLevelOneAndPausesWithEscape) {
    Scratch s;
    // Return on Play; on the ball selection right to the second ball and Return, down and right to
    // Next and Return; Return on level 1; in the level hold right, Escape pauses, Escape resumes.
    const std::string timeline = R"({"events": [
        {"frame": 10, "control": "<Keyboard>/enter", "value": 1}, {"frame": 12, "control": "<Keyboard>/enter", "value": 0},
        {"frame": 230, "control": "<Keyboard>/rightArrow", "value": 1}, {"frame": 232, "control": "<Keyboard>/rightArrow", "value": 0},
        {"frame": 236, "control": "<Keyboard>/space", "value": 1}, {"frame": 238, "control": "<Keyboard>/space", "value": 0},
        {"frame": 242, "control": "<Keyboard>/downArrow", "value": 1}, {"frame": 244, "control": "<Keyboard>/downArrow", "value": 0},
        {"frame": 248, "control": "<Keyboard>/rightArrow", "value": 1}, {"frame": 250, "control": "<Keyboard>/rightArrow", "value": 0},
        {"frame": 254, "control": "<Keyboard>/enter", "value": 1}, {"frame": 256, "control": "<Keyboard>/enter", "value": 0},
        {"frame": 450, "control": "<Keyboard>/enter", "value": 1}, {"frame": 452, "control": "<Keyboard>/enter", "value": 0},
        {"frame": 520, "control": "<Keyboard>/rightArrow", "value": 1},
        {"frame": 600, "control": "<Keyboard>/escape", "value": 1}, {"frame": 602, "control": "<Keyboard>/escape", "value": 0},
        {"frame": 640, "control": "<Keyboard>/escape", "value": 1}, {"frame": 642, "control": "<Keyboard>/escape", "value": 0},
        {"frame": 700, "control": "<Keyboard>/rightArrow", "value": 0}]})";
    ASSERT_EQ(timeline.find("click"), std::string::npos);
    std::ofstream(s.path("keys.json")) << timeline;
    Application app(CommandLine::parse(
        {"--headless", "--frames", "720", "--input", s.path("keys.json"), "--save-db", s.path("save.db")}));
    Runtime& rt = app.runtime();
    rt.log().setEcho(false);
    auto& probe = rt.addSystem<KeyProbe>();
    std::ostringstream out;
    ASSERT_EQ(app.run(out), 0);

    EXPECT_EQ(probe.scenes, (std::vector<std::string>{"menutesting", "ilevel1"}));
    EXPECT_EQ(saveStore(rt).getInt("selection"), 3) << "the second ball";
    EXPECT_EQ(probe.scales, (std::vector<float>{0.0f, 1.0f})) << "Escape paused, Escape resumed";
    EXPECT_EQ(probe.pausedFocus, "gm/ui/resumebutton") << "the pause menu takes the focus";
    ASSERT_TRUE(probe.firstX);
    EXPECT_GT(probe.lastX, *probe.firstX + 2.0f) << "the ball rolled with the right arrow";
    for (auto& line : rt.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(MenuRun, TheDefaultHeadlessDemoFinishesTheFirstLevel) {
    Scratch s;
    Application app(CommandLine::parse({"--headless", "--save-db", s.path("save.db")}));
    app.runtime().log().setEcho(false);
    std::ostringstream out;
    ASSERT_EQ(app.run(out), 0);
    EXPECT_NE(out.str().find("Scenes: menutesting ilevel1 ilevel2\n"), std::string::npos) << out.str();
    EXPECT_EQ(saveStore(app.runtime()).getInt("level1"), 1);
    EXPECT_EQ(saveStore(app.runtime()).getInt("selection"), 2);
}

} // namespace
} // namespace tw::test
