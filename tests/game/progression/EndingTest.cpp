// The end-of-world screen and the page back into the fourth and fifth worlds: which end the saved
// keys call for, the way on, and which later levels the keys open.
#include "game/progression/EndOfWorld.hpp"
#include "game/progression/LaterLevels.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/services/ServicesModule.hpp"
#include "engine/ui/UiButton.hpp"
#include "game/progression/dodestroyonload.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tw;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Supplies empty scenes under given names, so a test can load a level and check which one was
// reached without any level content. The position in the list is the scene index.
class NamedScenes : public SceneProvider {
public:
    explicit NamedScenes(std::vector<std::string> names) : names_(std::move(names)) {}
    const std::vector<std::string>& sceneNames() const override { return names_; }
    // The index is used unchecked, so it must lie within the list of names.
    std::unique_ptr<Scene> build(Runtime& rt, int index) override {
        return std::make_unique<Scene>(rt, names_[static_cast<std::size_t>(index)], index);
    }

private:
    std::vector<std::string> names_;
};

// Builds a runtime with services, scenes and the components under test, and keeps the trace in
// memory so that ads can be counted afterwards.
struct EndingFixture : ::testing::Test {
    Runtime rt;
    EndingFixture() {
        rt.log().setEcho(false);
        rt.trace().captureInMemory();
        registerServices(rt, ServiceOptions{false, false});
        // The two menus come first, at the indices 0 and 1 that the tests pass to setScene. The
        // later level i therefore has index i + 2.
        std::vector<std::string> names{"menutesting", "menusence"};
        for (int i = 0; i < LaterLevels::kLevels; ++i)
            names.push_back(LaterLevels::sceneOf(i));
        rt.setSceneProvider(std::make_unique<NamedScenes>(names));
        rt.registry().add<EndOfWorld>("EndOfWorld");
        rt.registry().add<LaterLevels>("LaterLevels");
        rt.registry().add<dodestroyonload>("dodestroyonload");
    }
    SceneObject& make(const char* name, bool active) {
        SceneObject& o = rt.createObject(name);
        o.setActive(active);
        return o;
    }
    // Each matching event adds 1, as the condition is a bool. The count covers the whole test, not
    // just the last step.
    int interstitials() const {
        int n = 0;
        for (auto& e : rt.trace().events())
            n += e["ev"] == "ad" && e["op"] == "interstitial";
        return n;
    }
};

// The keys saved before the screen opens, and whether they should lead to the end of the game
// instead of the end of the world.
struct EndCase {
    const char* name;
    std::map<std::string, int> keys;
    bool gameEnd;
};

// The end of the game needs "level47" to be exactly 1. "level35" makes no difference, so replaying
// the fourth world after winning still shows the game's end.
TEST_F(EndingFixture, TheSavedKeysChooseTheEndOfTheWorldOrOfTheGame) {
    const std::vector<EndCase> cases{
        {"nothing saved (the scene opened on its own)", {}, false},
        {"after the fourth world", {{"level35", 1}}, false},
        {"after the fourth world, the fifth begun", {{"level35", 1}, {"level37", 1}, {"level46", 1}}, false},
        {"after the last level", {{"level35", 1}, {"level47", 1}}, true},
        {"the fourth world played again after the game was won", {{"level47", 1}, {"level35", 1}}, true},
        {"a key that is not 1", {{"level47", 2}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt.setScene(std::make_unique<Scene>(rt, "menusence", 1));
        for (const auto& [key, value] : c.keys)
            saveStore(rt).setInt(key, value);
        // Asks the rule directly first; the checks after the frame then show that the component
        // applies it to the objects.
        EXPECT_EQ(EndOfWorld::endingFor(saveStore(rt)) == EndOfWorld::Ending::Game, c.gameEnd);
        // The objects start in the state for the end of the world, so the end of the game has to
        // flip all three of them.
        SceneObject& world = make("worldend", true);
        SceneObject& game = make("gameend", false);
        SceneObject& onward = make("onwardbutton", true);
        auto& end = make("ending", true).addComponent<EndOfWorld>();
        end.worldend = &world;
        end.gameend = &game;
        end.onwardbutton = &onward;
        rt.runFrame(kFrame);
        EXPECT_EQ(world.activeSelf(), !c.gameEnd);
        EXPECT_EQ(game.activeSelf(), c.gameEnd);
        EXPECT_EQ(onward.activeSelf(), !c.gameEnd) << "only the end of the fourth world leads on";
        // The cases share one save store, and a new scene does not empty it. Without the reset,
        // the "level47" of one case would decide the next.
        for (const auto& [key, value] : c.keys)
            saveStore(rt).setInt(key, 0);
    }
}

// None of the three objects is assigned here, so the screen also has to cope with empty
// references.
TEST_F(EndingFixture, TheWayOnShowsAnInterstitialAndLoadsTheFifthWorld) {
    rt.setScene(std::make_unique<Scene>(rt, "menusence", 1));
    auto& end = make("ending", true).addComponent<EndOfWorld>();
    rt.runFrame(kFrame);
    ASSERT_TRUE(ComponentRegistry::call(end, "onward"));
    EXPECT_EQ(interstitials(), 1);
    // The new scene is in place after the next frame, not directly after the call.
    rt.runFrame(kFrame);
    EXPECT_EQ(rt.scene().name(), "hlevel37");
}

// Samples the edges of three runs: 0 to 4 are levels 31 to 35, 5 to 15 are 37 to 47, and 16 to 20
// are 16 to 20. Index 5 follows level 35 because there is no level 36. An index outside the range
// gives empty strings.
TEST(LaterLevels, EachButtonHasItsSceneAndTheKeyOfTheLevelBefore) {
    const std::vector<std::tuple<int, std::string, std::string>> table{
        {0, "hlevel31", "level30"},
        {1, "hlevel32", "level31"},
        {4, "hlevel35", "level34"},
        {5, "hlevel37", "level35"},
        {6, "hlevel38", "level37"},
        {15, "hlevel47", "level46"},
        {16, "clevel16", "level15"},
        {20, "clevel20", "level19"},
        {-1, "", ""},
        {21, "", ""},
    };
    for (const auto& [i, scene, key] : table) {
        EXPECT_EQ(LaterLevels::sceneOf(i), scene) << i;
        EXPECT_EQ(LaterLevels::unlockKey(i), key) << i;
    }
}

TEST_F(EndingFixture, ThePageOpensTheLevelsWhoseLevelBeforeIsDone) {
    rt.setScene(std::make_unique<Scene>(rt, "menutesting", 0));
    // Each key opens the level after it: "level15" opens index 16, "level17" 18, "level30" 0,
    // "level31" 1, "level35" 5 and "level40" 9.
    for (const char* key : {"level15", "level17", "level30", "level31", "level35", "level40"})
        saveStore(rt).setInt(key, 1);
    saveStore(rt).setInt("level36", 1); // there is no level 36: it opens nothing
    SceneObject& entry = make("entry", false);
    SceneObject& page = make("page", false);
    auto& later = make("laterworlds", true).addComponent<LaterLevels>();
    later.entry = &entry;
    later.page = &page;
    std::vector<UiButton*> buttons;
    std::vector<SceneObject*> looks;
    for (int i = 0; i < LaterLevels::kLevels; ++i) {
        auto& b = make(("button" + std::to_string(i)).c_str(), true).addComponent<UiButton>();
        b.setInteractable(true); // placed open, so that locking shows
        SceneObject& look = make(("look" + std::to_string(i)).c_str(), true);
        buttons.push_back(&b);
        looks.push_back(&look);
        // The two lists run in parallel: entry i of both belongs to level i, so they must be
        // filled in the same order.
        later.button.emplace_back(&b);
        later.myojbet.emplace_back(&look);
    }
    rt.runFrame(kFrame);
    EXPECT_TRUE(entry.activeSelf()) << "\"level15\" shows the way to the page";
    const std::set<int> open{0, 1,  5,
                             9, 16, 18}; // hlevel31, hlevel32, hlevel37, hlevel41, clevel16, clevel18
    // Checks the locked levels too, as both the button and its look were placed in the open state.
    for (int i = 0; i < LaterLevels::kLevels; ++i) {
        EXPECT_EQ(buttons[i]->isInteractable(), open.count(i) == 1) << LaterLevels::sceneOf(i);
        EXPECT_EQ(looks[i]->activeSelf(), open.count(i) == 1) << LaterLevels::sceneOf(i);
    }
    ASSERT_TRUE(ComponentRegistry::call(later, "openpage"));
    EXPECT_TRUE(page.activeSelf());
    ASSERT_TRUE(ComponentRegistry::call(later, "closepage"));
    EXPECT_FALSE(page.activeSelf());
}

TEST_F(EndingFixture, WithoutLevel15TheWayToThePageStaysHidden) {
    rt.setScene(std::make_unique<Scene>(rt, "menutesting", 0));
    saveStore(rt).setInt("level14", 1);
    // Starts visible, so the test proves that the component hides it. The page, buttons and looks
    // are left unset.
    SceneObject& entry = make("entry", true);
    auto& later = make("laterworlds", true).addComponent<LaterLevels>();
    later.entry = &entry;
    rt.runFrame(kFrame);
    EXPECT_FALSE(entry.activeSelf());
}

TEST_F(EndingFixture, ALevelOfThePagePlaysTheSurvivingMusicAndSilencesTheMenus) {
    rt.setScene(std::make_unique<Scene>(rt, "menutesting", 0));
    SceneObject& survivor = make("gpmusic", true);
    survivor.setTag("gpmusic");
    survivor.addComponent<dodestroyonload>();
    SceneObject& menumusic = make("menumusic1", true);
    auto& later = make("laterworlds", true).addComponent<LaterLevels>();
    later.menumusic1 = &menumusic;
    rt.runFrame(kFrame);
    // The surviving object is known only after a frame has run, so this must hold before the level
    // call can find its music.
    ASSERT_EQ(dodestroyonload::current(rt), &survivor);
    survivor.setActive(false); // as the menu leaves it
    EXPECT_FALSE(ComponentRegistry::call(later, "level36")) << "there is no level 36";
    ASSERT_TRUE(ComponentRegistry::call(later, "level33"));
    EXPECT_TRUE(survivor.activeSelf());
    EXPECT_FALSE(menumusic.activeSelf());
    // Just one in the whole test, so the refused "level36" showed none before it was turned down.
    EXPECT_EQ(interstitials(), 1);
    rt.runFrame(kFrame);
    EXPECT_EQ(rt.scene().name(), "hlevel33");
}

} // namespace
