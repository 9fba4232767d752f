// The main menu: a new run at every entry, unlock rules, panel transitions, ball codes, level
// loading, web pages and quit. The menu is built in code with the fields the scene gives it.
#include "game/progression/menumanger.hpp"

#include "engine/audio/AudioModule.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/ServicesModule.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/ui/UiButton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>

using namespace tw;

namespace {

// Every wait in the tests is counted in steps of this length, so a time check can bracket a moment
// no more finely than one sixtieth of a second.
constexpr double kFrame = 1.0 / 60.0;

// Lists scene names and builds empty scenes, so that level loads can be requested and followed.
class NamedScenes : public SceneProvider {
public:
    explicit NamedScenes(std::vector<std::string> names) : names_(std::move(names)) {}
    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<Scene> build(Runtime& rt, int index) override {
        // The index is used unchecked, so it must be a position in names_, and the scene gets the
        // name stored there.
        return std::make_unique<Scene>(rt, names_[static_cast<std::size_t>(index)], index);
    }

private:
    std::vector<std::string> names_;
};

// The menu comes first, so it has index 0, the same index the fixture passes when it creates
// "menutesting" itself, and level k lands at index k: 31 names in all.
std::vector<std::string> allLevelScenes() {
    std::vector<std::string> names{"menutesting"};
    for (int k = 1; k <= 30; ++k)
        names.push_back(menumanger::levelScene(k));
    return names;
}

// Holds a runtime without sound output and a menu scene that build() fills. The raw pointers own
// nothing: they refer to objects in the current scene, so after a scene change they must not be
// used until build() has assigned them again. A test usually writes its saved keys, calls build(),
// then runs one frame so that the menu's start-up takes effect before anything is checked.
struct MenuFixture : ::testing::Test {
    Runtime rt;
    menumanger* menu = nullptr;
    SceneObject* startmenu = nullptr;
    SceneObject* charaterselection = nullptr;
    SceneObject* levelselection = nullptr;
    SceneObject* loading = nullptr;
    SceneObject* object1 = nullptr;
    SceneObject* object2 = nullptr;
    SceneObject* markers[4] = {};
    SceneObject* gameplaymusic = nullptr;
    SceneObject* menumusic1 = nullptr;
    std::vector<UiButton*> buttons;
    std::vector<SceneObject*> looks;

    MenuFixture() {
        // Echo is off, but the lines are still kept, and errors() reads them back from the log.
        rt.log().setEcho(false);
        // adOps() and urlsOpened() find their events in this captured trace, so capturing starts
        // before any service or menu exists.
        rt.trace().captureInMemory();
        registerAudio(rt);
        // The audio system is looked up here, so registerAudio() has to come first.
        rt.system<AudioSystem>()->setHeadless(true);
        registerServices(rt, ServiceOptions{false, false});
        rt.setSceneProvider(std::make_unique<NamedScenes>(allLevelScenes()));
        rt.registry().add<menumanger>("menumanger");
        rt.setScene(std::make_unique<Scene>(rt, "menutesting", 0));
    }

    /// A new menu scene (the menu entered again).
    void reenter() {
        rt.setScene(std::make_unique<Scene>(rt, "menutesting", 0));
        // build() appends to both lists. Without clearing them, buttons[k] and looks[k] would
        // still refer to the objects of the scene just replaced.
        buttons.clear();
        looks.clear();
    }

    SceneObject& make(const char* name, bool active) {
        SceneObject& o = rt.createObject(name);
        o.setActive(active);
        return o;
    }

    // The scene as the menu finds it: the start screen up, the buttons 14 … 18 placed unlocked so that
    // locking them shows, all others locked (index 0 too, so that touching it shows).
    void build(std::size_t entries = 31) {
        // A caller that wants saved keys to count must write them before the first frame after
        // this call. Calling it a second time in one fixture needs reenter() first, because the
        // button lists grow from whatever they hold.
        startmenu = &make("startmenu", true);
        charaterselection = &make("charaterselection", false);
        levelselection = &make("levelselection", false);
        loading = &make("loading", false);
        object1 = &make("object1", false);
        object2 = &make("object2", false);
        for (int i = 0; i < 4; ++i)
            markers[i] = &make(("o" + std::to_string(i + 1)).c_str(), i == 0);
        gameplaymusic = &make("gameplaymusic", false);
        menumusic1 = &make("menumusic1", true);
        SceneObject& m = make("menu", true);
        menu = &m.addComponent<menumanger>();
        menu->startmenu = startmenu;
        menu->charaterselection = charaterselection;
        menu->levelselection = levelselection;
        menu->loading = loading;
        menu->object1 = object1;
        menu->object2 = object2;
        menu->o1 = markers[0];
        menu->o2 = markers[1];
        menu->o3 = markers[2];
        menu->o4 = markers[3];
        menu->gameplaymusic = gameplaymusic;
        menu->menumusic1 = menumusic1;
        // Entry k of button and entry k of myojbet belong together, so both are added in the same
        // pass. The default of 31 entries gives indexes 0 to 30; a smaller count leaves the
        // highest indexes missing from both lists.
        for (std::size_t k = 0; k < entries; ++k) {
            const bool placedOpen = k >= 14 && k <= 18;
            SceneObject& b = make(("button" + std::to_string(k)).c_str(), true);
            auto& ui = b.addComponent<UiButton>();
            ui.setInteractable(placedOpen);
            SceneObject& look = make(("myojbet" + std::to_string(k)).c_str(), placedOpen);
            buttons.push_back(&ui);
            looks.push_back(&look);
            menu->button.emplace_back(&ui);
            menu->myojbet.emplace_back(&look);
        }
    }

    // Rounds to the nearest whole frame. Adding 0.5 before the cast keeps a quotient that falls
    // just under a whole number from losing a frame: 0.95 s gives 57 frames and 0.1 s gives 6.
    void runSeconds(double s) {
        for (int f = 0, n = static_cast<int>(s / kFrame + 0.5); f < n; ++f)
            rt.runFrame(kFrame);
    }

    // Returns the operations in the order they were traced, so front() is the earliest and back()
    // the latest. Both need a list that is not empty.
    std::vector<std::string> adOps() const {
        std::vector<std::string> ops;
        for (auto& e : rt.trace().events())
            if (e["ev"] == "ad") ops.push_back(e["op"]);
        return ops;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : rt.log().lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Counts each marker's own active flag. The ball test uses the count to show that no second
    // marker stays on beside the expected one.
    int shownMarkers() const {
        int n = 0;
        for (auto* m : markers)
            n += m->activeSelf() ? 1 : 0;
        return n;
    }
};

// ---- start-up ---------------------------------------------------------------------------------

struct StartCase {
    const char* name;
    // Written after the leftovers of the previous run, just before the menu is built.
    std::map<std::string, int> keys;
    std::set<int> open; // indexes 1 … 30 expected interactable with their look shown
    // When true, the level selection, object1 and object2 are expected on and the start screen
    // off; when false, the reverse.
    bool onLevelSelection;
};

// Both ends are included, and the numbers are added to the set passed in, so calls can be nested:
// range(19, 30, range(1, 13)) gives 1 to 13 and 19 to 30, without 14 to 18.
std::set<int> range(int a, int b, std::set<int> s = {}) {
    for (int k = a; k <= b; ++k)
        s.insert(k);
    return s;
}

TEST_F(MenuFixture, StartUpResetsTheRunAndUnlocksByTheSavedLevels) {
    const std::set<int> placed = range(14, 18);
    std::map<std::string, int> all;
    // Starts at 0 on purpose: even with a "level0" key saved, button 0 has to stay locked, which
    // is checked separately below.
    for (int k = 0; k <= 30; ++k)
        all["level" + std::to_string(k)] = 1;
    // Key "levelK" opens index K, except from 14 to 18, which start open here. "level14" locks all
    // five and opens the menu on the level selection, and keys 15 to 18 do not undo that.
    // "level16" alone locks only index 16, leaving 14, 15, 17 and 18, while "level15" alone
    // changes nothing. Only the value 1 counts: 2 and -1 leave the placed state as it is.
    const std::vector<StartCase> cases{
        {"fresh install", {}, placed, false},
        {"levels 1-13",
         {{"level1", 1},
          {"level2", 1},
          {"level3", 1},
          {"level4", 1},
          {"level5", 1},
          {"level6", 1},
          {"level7", 1},
          {"level8", 1},
          {"level9", 1},
          {"level10", 1},
          {"level11", 1},
          {"level12", 1},
          {"level13", 1}},
         range(1, 18),
         false},
        {"level14", {{"level14", 1}}, {}, true},
        {"level14 with 15-18",
         {{"level14", 1}, {"level15", 1}, {"level16", 1}, {"level17", 1}, {"level18", 1}},
         {},
         true},
        {"level15 alone", {{"level15", 1}}, placed, false},
        {"level16 alone", {{"level16", 1}}, {14, 15, 17, 18}, false},
        {"level30", {{"level30", 1}}, range(14, 18, {30}), false},
        {"a value other than 1", {{"level3", 2}, {"level16", -1}}, placed, false},
        {"everything", all, range(19, 30, range(1, 13)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scene and store, with a previous run's keys left behind.
        registerSave(rt, SaveStore::inMemory());
        reenter();
        // Each leftover differs from the value expected after start-up, for example 0 lives
        // against 5 and selection 2 against 1, so a reset that did not happen would show.
        for (auto [key, value] : std::map<std::string, int>{{"star", 9},
                                                            {"counterc1", 4},
                                                            {"counterc2", 6},
                                                            {"checkpointvalue", 2},
                                                            {"totallives", 0},
                                                            {"selection", 2}})
            saveStore(rt).setInt(key, value);
        for (auto& [key, value] : c.keys)
            saveStore(rt).setInt(key, value);
        // Stands for a run that was left while paused; the start-up has to let the sound go on.
        rt.system<AudioSystem>()->listener().setPaused(true);
        build();
        rt.runFrame(kFrame);

        for (auto [key, value] : std::map<std::string, int>{{"star", 0},
                                                            {"counterc1", 0},
                                                            {"counterc2", 0},
                                                            {"checkpointvalue", 0},
                                                            {"totallives", 5},
                                                            {"selection", 1}})
            EXPECT_EQ(saveStore(rt).getInt(key), value) << key;
        EXPECT_FALSE(rt.system<AudioSystem>()->listener().paused());
        for (int k = 1; k <= 30; ++k) {
            const bool open = c.open.count(k) > 0;
            EXPECT_EQ(buttons[static_cast<std::size_t>(k)]->isInteractable(), open) << "button " << k;
            EXPECT_EQ(looks[static_cast<std::size_t>(k)]->activeSelf(), open) << "myojbet " << k;
        }
        // Index 0 keeps what the scene gives it.
        EXPECT_FALSE(buttons[0]->isInteractable());
        EXPECT_FALSE(looks[0]->activeSelf());
        EXPECT_EQ(levelselection->activeSelf(), c.onLevelSelection);
        EXPECT_EQ(startmenu->activeSelf(), !c.onLevelSelection);
        EXPECT_EQ(object1->activeSelf(), c.onLevelSelection);
        EXPECT_EQ(object2->activeSelf(), c.onLevelSelection);
        // Stops the test on an empty list, because front() on the next line would be undefined
        // there.
        ASSERT_FALSE(adOps().empty());
        EXPECT_EQ(adOps().front(), "hide_banners");
    }
}

TEST_F(MenuFixture, AShortButtonListEndsTheStartUpBeforeTheLaterUnlocksAndTheMusicLookUp) {
    saveStore(rt).setInt("level5", 1);
    // Index 25 does not exist in a list of 20, while index 5 does, so one saved key is handled and
    // the other meets the missing entry.
    saveStore(rt).setInt("level25", 1);
    build(20); // indexes 0 … 19 only
    SceneObject& survivor = make("gpmusic", true);
    survivor.setTag("gpmusic");
    // Goes past the one-second mark at which the tagged music would otherwise be taken over, so
    // finding it untouched afterwards means the take-over never began.
    runSeconds(1.5);
    EXPECT_TRUE(buttons[5]->isInteractable()); // the steps before the missing entry ran
    EXPECT_EQ(saveStore(rt).getInt("totallives"), 5);
    EXPECT_EQ(menu->gameplaymusic.get(), gameplaymusic); // DelaySomething10 never started
    EXPECT_TRUE(survivor.activeSelf());
}

// ---- music ------------------------------------------------------------------------------------

TEST_F(MenuFixture, ALevelChosenInTheFirstSecondPlaysTheMusicObjectOfTheScene) {
    build();
    SceneObject& survivor = make("gpmusic", true);
    survivor.setTag("gpmusic");
    // Half a second is 30 frames, before the take-over at one second, so the menu's field still
    // refers to the scene's own music object.
    runSeconds(0.5);
    ASSERT_TRUE(ComponentRegistry::call(*menu, "level1"));
    EXPECT_TRUE(gameplaymusic->activeSelf());
    EXPECT_FALSE(menumusic1->activeSelf());
    // The load is only requested at this point. No frame has run since the call, so the menu scene
    // and the pointers into it are still there to be checked.
    EXPECT_TRUE(rt.loadPending());
    EXPECT_EQ(adOps().back(), "interstitial");
}

TEST_F(MenuFixture, AfterOneSecondTheSurvivingMusicIsTakenOverAndSilenced) {
    build();
    SceneObject& survivor = make("gpmusic", true);
    survivor.setTag("gpmusic");
    // 57 frames reach 0.95 s, and the 6 frames of the next wait reach 1.05 s, so the two checks
    // close in on the one-second mark from both sides.
    runSeconds(0.95);
    EXPECT_TRUE(survivor.activeSelf());
    runSeconds(0.1);
    EXPECT_FALSE(survivor.activeSelf());
    // The field now refers to the survivor, which is why the level operation below switches that
    // object on and leaves the scene's own one off.
    EXPECT_EQ(menu->gameplaymusic.get(), &survivor);
    ASSERT_TRUE(ComponentRegistry::call(*menu, "level2"));
    EXPECT_TRUE(survivor.activeSelf());
    EXPECT_FALSE(gameplaymusic->activeSelf());
    // This frame carries out the requested load. The checks on the music objects come before it
    // because they belong to the menu scene.
    rt.runFrame(kFrame);
    EXPECT_EQ(rt.scene().name(), "ilevel2");
}

// ---- panels -----------------------------------------------------------------------------------

TEST_F(MenuFixture, PlayShowsTheLoadingScreenForThreePointThreeSecondsThenTheBallSelection) {
    build();
    rt.runFrame(kFrame);
    menu->playbuttonfun();
    EXPECT_FALSE(startmenu->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    // The whole list is compared: the first entry comes from the start-up frame and the other two
    // from the play button, with nothing in between.
    EXPECT_EQ(adOps(),
              (std::vector<std::string>{"hide_banners", "rectangle_bottom_left", "rectangle_bottom_right"}));
    // 195 frames make 3.25 s, and the 6 that follow make 3.35 s, so the change of panels has to
    // fall between the two.
    runSeconds(3.25);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(charaterselection->activeSelf());
    runSeconds(0.1);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(charaterselection->activeSelf());
    EXPECT_EQ(adOps().back(), "hide_banners");
}

TEST_F(MenuFixture, OnToTheLevelsTheBallSelectionGoesAtOnceAndTheLevelsComeAfterThreeSeconds) {
    build();
    rt.runFrame(kFrame);
    // Puts the panels by hand into the state the play button would lead to, so the test does not
    // have to sit through that loading screen first.
    startmenu->setActive(false);
    charaterselection->setActive(true);
    menu->charatolevels();
    EXPECT_FALSE(charaterselection->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(adOps().back(), "rectangle_bottom_right");
    // 2.95 s, then 3.05 s after the next wait, which brackets the three seconds.
    runSeconds(2.95);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(levelselection->activeSelf());
    runSeconds(0.1);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(levelselection->activeSelf());
    EXPECT_EQ(adOps().back(), "hide_banners");

    // The two ways back switch panels directly: no frame runs between the calls and the checks, so
    // a delay here would fail the test.
    menu->backfromlevelseletiontocharaselection();
    EXPECT_TRUE(charaterselection->activeSelf());
    EXPECT_FALSE(levelselection->activeSelf());
    menu->backfromcharaselection();
    EXPECT_TRUE(startmenu->activeSelf());
    EXPECT_FALSE(charaterselection->activeSelf());
}

TEST_F(MenuFixture, APausedGameHoldsTheLoadingScreen) {
    build();
    rt.runFrame(kFrame);
    menu->playbuttonfun();
    // Set before any frame runs after the button, so none of the wait has passed yet. The five
    // seconds are longer than the whole 3.3 s wait, which would be over if it counted unscaled
    // time.
    rt.setTimeScale(0.0f);
    runSeconds(5.0);
    EXPECT_TRUE(loading->activeSelf());
    rt.setTimeScale(1.0f);
    // Enough for the full wait counted from the start, since the paused frames added nothing to
    // it.
    runSeconds(3.4);
    EXPECT_TRUE(charaterselection->activeSelf());
}

// ---- balls ------------------------------------------------------------------------------------

TEST_F(MenuFixture, EachBallWritesItsCodeAndLeavesExactlyItsMarkerShown) {
    build();
    rt.runFrame(kFrame);
    // The saved code is not always the number in the operation's name: "my2" saves 3 with the
    // second marker, and "my3" saves 2 with the third. The marker here is an index into markers,
    // so 1 means o2.
    struct Pick {
        const char* op;
        int code;
        int marker;
    };
    // The ball buttons call hideall and then their own operation.
    for (const Pick& p :
         std::vector<Pick>{{"my2", 3, 1}, {"my3", 2, 2}, {"my1", 1, 0}, {"my4", 4, 3}, {"my3", 2, 2}}) {
        SCOPED_TRACE(p.op);
        ASSERT_TRUE(ComponentRegistry::call(*menu, "hideall"));
        ASSERT_TRUE(ComponentRegistry::call(*menu, p.op));
        EXPECT_EQ(saveStore(rt).getInt("selection"), p.code);
        EXPECT_EQ(shownMarkers(), 1);
        EXPECT_TRUE(markers[p.marker]->activeSelf());
    }
    menu->hideall();
    EXPECT_EQ(shownMarkers(), 0);
}

// ---- levels -----------------------------------------------------------------------------------

TEST_F(MenuFixture, EveryLevelOperationLoadsItsScene) {
    // The names are spelled out here because the loop below cannot catch a wrong one: its scene
    // list and its expected value both come from levelScene(). The prefix changes after 14 and
    // after 20, and from 15 to 20 the number in the name is ten lower, so 15 gives "slevel5". Past
    // 30 the result is empty.
    EXPECT_EQ(menumanger::levelScene(1), "ilevel1");
    EXPECT_EQ(menumanger::levelScene(14), "ilevel14");
    EXPECT_EQ(menumanger::levelScene(15), "slevel5");
    EXPECT_EQ(menumanger::levelScene(20), "slevel10");
    EXPECT_EQ(menumanger::levelScene(21), "clevel21");
    EXPECT_EQ(menumanger::levelScene(30), "clevel30");
    EXPECT_EQ(menumanger::levelScene(31), "");
    for (int k = 1; k <= 30; ++k) {
        // The pass before ended inside a level scene, so each pass needs a menu scene of its own.
        reenter();
        build();
        rt.runFrame(kFrame);
        // Operations are reached by name, as the buttons call them.
        ASSERT_TRUE(ComponentRegistry::call(*menu, "level" + std::to_string(k)));
        // The call only requests the load; this frame replaces the menu scene, after which menu
        // must not be used until the next build().
        rt.runFrame(kFrame);
        EXPECT_EQ(rt.scene().name(), menumanger::levelScene(k));
    }
}

TEST_F(MenuFixture, ALevelThatIsNotInTheSceneListIsLoggedAndTheMenuStays) {
    // The provider now knows only two scenes, so "level7" is still a valid operation but its scene
    // cannot be found.
    rt.setSceneProvider(std::make_unique<NamedScenes>(std::vector<std::string>{"menutesting", "ilevel1"}));
    build();
    rt.runFrame(kFrame);
    ASSERT_TRUE(ComponentRegistry::call(*menu, "level7"));
    EXPECT_FALSE(rt.loadPending());
    ASSERT_EQ(errors().size(), 1u);
    // The quotes are part of the search, so the message must contain exactly this name and not
    // merely a longer one that includes it.
    EXPECT_NE(errors()[0].find("\"ilevel7\""), std::string::npos) << errors()[0];
    // Twelve more frames give a load that was started by mistake the time to show itself.
    runSeconds(0.2);
    EXPECT_EQ(rt.scene().name(), "menutesting");
    EXPECT_TRUE(menu->object().activeSelf());
}

// ---- web pages and quit -----------------------------------------------------------------------

std::vector<std::string> urlsOpened(const Runtime& rt) {
    // Collects the addresses asked for, not those really opened: an address that the opener
    // refuses is traced as well.
    std::vector<std::string> urls;
    for (auto& e : rt.trace().events())
        if (e["ev"] == "url_open") urls.push_back(e["url"]);
    return urls;
}

TEST_F(MenuFixture, TheFivePagesOpenTheShippedAddresses) {
    // Loads the real content settings before the pages are opened, so the test covers the
    // addresses delivered with the game.
    rt.settings() = ContentLibrary::loadSettings(TW_CONTENT_DIR);
    build();
    rt.runFrame(kFrame);
    menu->pp();
    menu->myreview();
    menu->chatp1();
    menu->chatp2();
    menu->chatp3();
    const auto urls = urlsOpened(rt);
    ASSERT_EQ(urls.size(), 5u);
    EXPECT_EQ(urls[0], rt.settings().string(menumanger::kPrivacyPolicySetting));
    EXPECT_EQ(urls[1], rt.settings().string(menumanger::kStorePageSetting));
    for (auto& u : urls)
        EXPECT_EQ(u.rfind("https://tumblewick.example/", 0), 0u) << u;
    // A set drops duplicates, so a size of 5 means that no two pages share an address.
    EXPECT_EQ(std::set<std::string>(urls.begin(), urls.end()).size(), 5u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MenuFixture, OnlyWebAddressesReachTheOpenerAndAsASingleArgument) {
    // The random number keeps runs that go on at the same time from writing into the same
    // directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tw-menu-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "fake-open";
    const auto out = dir / "args";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" << out.string() << "'\n";
    chmod(script.c_str(), 0755);
    // A shell given this text would end the command at the semicolon, run touch with ${IFS} acting
    // as the space, and run id in the backquotes. Passed on as one plain argument, it arrives
    // unchanged and the file "pwned" is never created.
    const std::string tricky =
        "https://tumblewick.example/rate?x=1;touch${IFS}" + (dir / "pwned").string() + "&y=`id`";
    // Two of the four entries are web addresses. The other two use the file and javascript schemes
    // and have to be refused.
    rt.settings().strings = {{"privacyPolicyUrl", "file:///etc/passwd"},
                             {"storePageUrl", tricky},
                             {"moreGamesUrl1", "javascript:alert(1)"},
                             {"moreGamesUrl2", "https://tumblewick.example/store/pebble-drift"}};
    // Kept so that the fixture's own opener can be put back: the one exposed below lives only
    // until the end of the inner block.
    UrlOpener* shipped = rt.service<UrlOpener>();
    {
        UrlOpener opener(rt, script.string(), true); // waits for its children when it goes
        rt.expose<UrlOpener>(opener);
        build();
        rt.runFrame(kFrame);
        menu->pp();
        menu->myreview();
        menu->chatp1();
        menu->chatp2();
        menu->chatp3(); // no setting: refused too
        // All five requests are traced although only two start the script. The three errors come
        // from the two other schemes and the missing setting.
        EXPECT_EQ(urlsOpened(rt).size(), 5u);
        EXPECT_EQ(errors().size(), 3u);
    }
    rt.expose<UrlOpener>(*shipped);
    // Read only after the inner block has ended, when the opener has waited for its children and
    // the script's output is complete.
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    std::vector<std::string> expected{"1", "1", "https://tumblewick.example/store/pebble-drift", tricky};
    // The two launches may run side by side and write in either order, so both lists are sorted
    // before they are compared.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    std::filesystem::remove_all(dir);
}

TEST_F(MenuFixture, QuitAsksTheApplicationToEnd) {
    build();
    rt.runFrame(kFrame);
    EXPECT_FALSE(rt.quitRequested());
    // Only the request is checked; the runtime keeps existing, and ending the program is left to
    // whoever reads the flag.
    menu->quit();
    EXPECT_TRUE(rt.quitRequested());
}

} // namespace

TEST(menumangerOperations, TheLevelButtonsCallLevel1ToLevel30ByName) {
    // Uses a registry of its own, as the operations are a property of the registered type and need
    // neither a scene nor a menu object.
    ComponentRegistry registry;
    const TypeInfo& info = registry.add<menumanger>("menumanger");
    int levels = 0;
    for (const auto& [name, op] : info.operations)
        if (name.rfind("level", 0) == 0) ++levels;
    // The count and the look-ups below work together: with exactly 30 names that begin with
    // "level" and each of level1 to level30 present, there can be no extra one.
    EXPECT_EQ(levels, 30);
    for (int k = 1; k <= 30; ++k)
        EXPECT_TRUE(info.operations.count("level" + std::to_string(k))) << k;
}
