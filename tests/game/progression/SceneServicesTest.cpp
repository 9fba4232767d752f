// The surviving object, the fade switch, the particle remover, the camera stopper and the
// app-services start-up.
#include "../support/LevelRig.hpp"

#include "engine/anim/ParticleEmitter.hpp"
#include "engine/services/AppServices.hpp"
#include "game/progression/ProgressionModule.hpp"
#include "game/progression/WorldMusic.hpp"
#include "game/progression/camdisable.hpp"
#include "game/progression/dodestroyonload.hpp"
#include "game/progression/fadecontrollerscript.hpp"
#include "game/progression/firebaseintiation.hpp"
#include "game/progression/spcontroller.hpp"

#include <gtest/gtest.h>

using namespace tw;
using tw::test::LevelRig;

namespace {

// The extras hook puts a tagged music object into the scenes it builds, so each load in the loop
// brings a rival to the one already alive. Loading ilevel1 twice in a row covers a reload of the
// same scene as well.
TEST(dodestroyonload, OneMusicObjectSurvivesAnyNumberOfLoads) {
    LevelRig rig;
    registerProgression(rig.rt);
    rig.extras = [](Scene& s) {
        SceneObject& music = s.createObject("music");
        music.setTag("gpmusic");
        music.addComponent<dodestroyonload>();
    };
    rig.start({"menutesting", "ilevel1", "ilevel2"});
    rig.frame();
    SceneObject* first = rig.rt.findWithTag("gpmusic");
    for (const char* next : {"ilevel2", "ilevel1", "ilevel1"}) {
        rig.rt.requestLoad(next);
        rig.frame();
        rig.frame(); // the newcomer starts, sees the survivor and removes itself
        // Comparing the whole list with the first pointer checks count and identity together: two
        // objects fail, and so does a single newcomer that replaced the first. A null first would
        // fail too, since a list holding one null differs from an empty list.
        EXPECT_EQ(rig.rt.scene().findAllWithTag("gpmusic"), std::vector<SceneObject*>{first}) << next;
    }
    EXPECT_EQ(dodestroyonload::current(rig.rt), first);
}

TEST(dodestroyonload, ASurvivorUnderAParentLeavesTheParentBehind) {
    LevelRig rig;
    registerProgression(rig.rt);
    rig.extras = [](Scene& s) {
        SceneObject& holder = s.createObject("holder");
        holder.transform().setPosition({5, 2, 0});
        SceneObject& music = s.createObject("music", &holder);
        music.transform().setLocalPosition({1, 1, 0});
        music.setTag("gpmusic");
        music.addComponent<dodestroyonload>();
    };
    rig.start({"menutesting", "ilevel1", "ilevel2"});
    rig.frame();
    SceneObject* first = rig.rt.findWithTag("gpmusic");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    // The world position must outlive the loss of the parent: holder (5, 2) plus local offset (1,
    // 1) gives (6, 3). Keeping only the local values would leave the object at (1, 1).
    EXPECT_EQ(glm::vec2(first->transform().position()), glm::vec2(6, 3)) << "it stays where it stood";
    for (const char* next : {"ilevel2", "menutesting", "ilevel1"}) {
        rig.rt.requestLoad(next);
        rig.frame();
        rig.frame();
        EXPECT_EQ(rig.rt.scene().findAllWithTag("gpmusic"), std::vector<SceneObject*>{first}) << next;
        // Only the new scene's own holder (a level brings one, the empty menu none).
        std::size_t holders = 0;
        for (auto& o : rig.rt.scene().objects())
            holders += o->name() == "holder";
        // A holder dragged along with the survivor would raise these counts by one, to 1 in the
        // menu and 2 in a level.
        EXPECT_EQ(holders, std::string(next) == "menutesting" ? 0u : 1u) << next;
    }
}

TEST(WorldMusic, EachWorldSwitchesTheSurvivingMusicToItsOwnTune) {
    LevelRig rig;
    registerProgression(rig.rt);
    rig.extras = [](Scene& s) {
        SceneObject& music = s.createObject("music");
        music.setTag("gpmusic");
        auto& source = music.addComponent<AudioSource>();
        source.clip = AudioClipRef{"sounds/jump"};
        source.playOnStart = source.loop = true;
        music.addComponent<dodestroyonload>();
        // Only ilevel2 gets a WorldMusic, so ilevel1 leaves the clip as it finds it. That is why
        // the last row expects sounds/star in ilevel1, although that scene's own music object is
        // built with sounds/jump.
        if (s.name() == "ilevel2")
            s.createObject("world").addComponent<WorldMusic>().clip = AudioClipRef{"sounds/star"};
    };
    rig.start({"menutesting", "ilevel1", "ilevel2"});
    rig.frame();
    SceneObject* survivor = rig.rt.findWithTag("gpmusic");
    ASSERT_NE(survivor, nullptr);
    // This reference is kept across all the loads, so it is valid only while the survivor lives;
    // the identity check in the loop guards that.
    auto& source = *survivor->getComponent<AudioSource>();
    // Levels of one world keep the tune; the next world's level switches the survivor to its own.
    for (auto [scene, clip] : {std::pair{"ilevel1", "sounds/jump"},
                               {"ilevel2", "sounds/star"},
                               {"ilevel2", "sounds/star"},
                               {"ilevel1", "sounds/star"}}) {
        rig.rt.requestLoad(scene);
        for (int i = 0; i < 3; ++i)
            rig.frame();
        EXPECT_EQ(rig.rt.findWithTag("gpmusic"), survivor) << scene;
        EXPECT_EQ(source.clip.path, clip) << scene;
        EXPECT_TRUE(source.isPlaying()) << scene;
    }
}

TEST(fadecontrollerscript, FadeoutSetsTheTriggerOfItsOwnAnimator) {
    Runtime rt;
    SceneObject& fade = rt.createObject("fade");
    auto& animator = fade.addComponent<Animator>();
    auto& f = fade.addComponent<fadecontrollerscript>();
    rt.runFrame(1.0 / 60.0);
    f.fadeout();
    // The trigger is read straight after the call, with no frame in between in which the animator
    // could use it up.
    EXPECT_TRUE(animator.getTrigger("fadeout"));
}

// Frames are 1/60 s, so 0.8 s is 48 frames at normal speed. The first 30 give 0.5 s, the 300 at
// time scale 0 add nothing, 17 more make 47 frames or about 0.783 s, and the last one reaches 48.
TEST(spcontroller, TheEffectGoesAfterEightTenthsOfGameTime) {
    Runtime rt;
    SceneObject& effect = rt.createObject("sparkle");
    auto& particles = effect.addComponent<ParticleEmitter>();
    effect.addComponent<spcontroller>();
    // The Ref turns false once the object is destroyed, whereas the plain references to the object
    // and its emitter must not be used after that.
    Ref<SceneObject> ref(&effect);
    for (int i = 0; i < 30; ++i)
        rt.runFrame(1.0 / 60.0);
    rt.setTimeScale(0.0f);
    for (int i = 0; i < 300; ++i)
        rt.runFrame(1.0 / 60.0);
    ASSERT_TRUE(ref) << "a paused game holds it";
    EXPECT_TRUE(particles.emission);
    rt.setTimeScale(1.0f);
    for (int i = 0; i < 17; ++i)
        rt.runFrame(1.0 / 60.0);
    ASSERT_TRUE(ref);
    rt.runFrame(1.0 / 60.0);
    EXPECT_FALSE(ref);
}

TEST(camdisable, TheViewStopsFollowingWhenTheStopperFirstShows) {
    LevelRig rig;
    registerProgression(rig.rt);
    // The component goes onto an object the level already has under this name; the lookup is not
    // checked for null, so the scene must contain it.
    rig.extras = [](Scene& s) { s.findByName("camdisable")->addComponent<camdisable>(); };
    rig.save().setInt("totallives", 5);
    rig.start();
    rig.run(0.25);
    auto& follow = *rig.rt.findWithTag("MainCamera")->getComponent<CameraFollow2D>();
    EXPECT_TRUE(follow.enabled());
    rig.gm().Die();
    // The two runs bracket the moment the stopper shows: the view still follows 0.75 s after Die()
    // and has stopped by 0.85 s.
    rig.run(0.75);
    EXPECT_TRUE(follow.enabled());
    rig.run(0.1);
    EXPECT_FALSE(follow.enabled());
    // Shown again later, it does not act again.
    follow.setEnabled(true);
    SceneObject& stopper = rig.named("camdisable");
    stopper.setActive(false);
    stopper.setActive(true);
    rig.frame();
    EXPECT_TRUE(follow.enabled());
}

TEST(firebaseintiation, KeepsTheAppOrLogsOneLineWithTheStatus) {
    struct Case {
        int status;
        bool app;
        std::vector<std::string> errors;
    };
    for (const Case& c :
         std::vector<Case>{{0, true, {}}, {3, false, {"Could not resolve all Firebase dependencies: 3"}}}) {
        SCOPED_TRACE(c.status);
        // Each case has a fresh Runtime, so error lines logged in one cannot be counted in the
        // next.
        Runtime rt;
        rt.log().setEcho(false);
        auto& sdk = rt.provide<BuiltinAppServices>(std::make_unique<BuiltinAppServices>(c.status));
        // The services are registered under the AppServices interface before the frame in which
        // the component starts.
        rt.expose<AppServices>(sdk);
        SceneObject& o = rt.createObject("services");
        auto& start = o.addComponent<firebaseintiation>();
        rt.runFrame(1.0 / 60.0);
        sdk.wait();
        EXPECT_EQ(start.appInstance() != nullptr, c.app);
        std::vector<std::string> errors;
        for (auto& line : rt.log().lines())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        // The full list is compared, so status 0 must log no error at all and status 3 exactly
        // one, ending in that number.
        EXPECT_EQ(errors, c.errors);
    }
}

} // namespace
