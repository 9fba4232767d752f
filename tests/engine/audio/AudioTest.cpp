/*
 * Plays real clips through AudioSource components and checks the result from three sides: the
 * voices AudioSystem counts, the channel state SDL_mixer reports, and the "sound" events in the
 * runtime's trace. Time passes only through frames(), so the checks depend on clip lengths
 * measured against 60 Hz frames. The listener belongs to the audio system, and its volume and
 * pause act on all sources at once.
 */
#include "engine/audio/AudioModule.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

using namespace tw;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const AudioClipRef kJump{"sounds/jump.wav"}; // 0.18 s
const AudioClipRef kStar{"sounds/star"};     // 0.4 s, found without its extension
const AudioClipRef kMusic{"sounds/menu_music.wav"};

// The audio module must be registered before the system can be looked up, and the trace must be
// captured in memory before anything plays, or sounds() would have no events to read.
struct AudioTest : ::testing::Test {
    Runtime rt;
    AudioSystem* audio = nullptr;
    AudioTest() {
        registerAudio(rt);
        audio = rt.system<AudioSystem>();
        rt.trace().captureInMemory();
    }
    AudioSource& source(const std::string& name) { return rt.createObject(name).addComponent<AudioSource>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.runFrame(kFrame);
    }
    // Filters the trace down to "sound" events and returns (clip, source object) pairs in the
    // order they were logged. The clip appears by its bare name, so "sounds/jump.wav" is compared
    // as "jump".
    std::vector<std::pair<std::string, std::string>> sounds() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : rt.trace().events())
            if (e["ev"] == "sound") out.emplace_back(e["clip"], e["source"]);
        return out;
    }
};

TEST_F(AudioTest, EveryShippedSoundIsThereAndDecodes) {
    ASSERT_TRUE(audio->openDevice()) << "the dummy driver is always there";
    for (const char* name : {"jump", "push", "die", "star", "complete", "checkpoint", "defeat", "button",
                             "menu_music", "level_music"}) {
        SCOPED_TRACE(name);
        const AudioClipRef clip{std::string("sounds/") + name + ".wav"};
        ASSERT_TRUE(audio->resolve(clip).has_value());
        // Checking the length as well as the path makes sure the file decodes to something
        // audible, not just that it exists.
        EXPECT_GT(audio->clipLength(clip), 0.04);
    }
    EXPECT_GT(audio->clipLength(kMusic), 3.0) << "music loops are a few seconds long";
}

TEST_F(AudioTest, OneShotsOverlapAndEachIsASoundEvent) {
    AudioSource& ball = source("ball");
    ball.playOneShot(kJump);
    ball.playOneShot(kStar);
    ball.playOneShot(kJump);
    EXPECT_EQ(audio->voiceCount(), 3u) << "one-shots play side by side";
    EXPECT_EQ(sounds(), (std::vector<std::pair<std::string, std::string>>{
                            {"jump", "ball"}, {"star", "ball"}, {"jump", "ball"}}));

    frames(15); // 0.25 s: the jumps are over, the star is not
    EXPECT_EQ(audio->voiceCount(), 1u);
    // 27 frames in all, or 0.45 s, which outlasts the 0.4 s star.
    frames(12);
    EXPECT_FALSE(ball.isPlaying());

    // A source whose object is hidden plays nothing, and says so nowhere.
    AudioSource& hidden = source("hidden");
    hidden.object().setActive(false);
    hidden.playOneShot(kJump);
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_EQ(sounds().size(), 3u);
}

TEST_F(AudioTest, ListenerVolumeIsKeptExactlyAndReachesTheOutput) {
    AudioListener& ear = audio->listener();
    EXPECT_EQ(ear.volume(), 1.0f);
    audio->openDevice();
    // The listener keeps the value as given, even outside 0 to 1, while the mixer gets it clamped
    // and rounded. With a maximum of 128, 0.3 gives 38.4 + 0.5, cut to 38; 1.7 gives 128 and -0.25
    // gives 0.
    for (float v : {0.0f, 1.0f, 0.3f, 1.7f, -0.25f}) {
        ear.setVolume(v);
        EXPECT_EQ(ear.volume(), v);
        // Passing -1 to Mix_MasterVolume asks for the current volume without changing it.
        EXPECT_EQ(Mix_MasterVolume(-1), static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    }
    ear.setVolume(0.0f);
    rt.setScene(std::make_unique<Scene>(rt, "next")); // it belongs to the run, not the scene
    EXPECT_EQ(rt.system<AudioSystem>()->listener().volume(), 0.0f);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySourceUntilLifted) {
    AudioSource& gm = source("GameManger");
    gm.playOneShot(kJump);
    frames(3);
    audio->listener().setPaused(true);
    // With -1, Mix_Paused returns the number of paused channels, so it rises from 1 to 2 when the
    // star joins the held jump.
    EXPECT_EQ(Mix_Paused(-1), 1);
    gm.playOneShot(kStar); // starts held
    EXPECT_EQ(Mix_Paused(-1), 2);
    rt.setTimeScale(0.0f);
    frames(120); // two seconds of real time, nothing moves on
    EXPECT_EQ(audio->voiceCount(), 2u);

    rt.setTimeScale(1.0f);
    audio->listener().setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    // The jump played 3 frames (0.05 s) of its 0.18 s before the pause; 10 frames are 0.17 s,
    // enough to finish it but not the star.
    frames(10); // the jump had 0.13 s left
    EXPECT_EQ(audio->voiceCount(), 1u);
    // 25 frames since the pause was lifted make 0.42 s, just past the star's full 0.4 s.
    frames(15);
    EXPECT_EQ(audio->voiceCount(), 0u);
    EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(AudioTest, LoopingMusicPlaysWhileItsObjectIsActive) {
    ContentLibrary lib(rt, TW_CONTENT_DIR);
    rt.setScene(
        lib.buildFromJson(nlohmann::json::parse(R"({"version": 1, "objects": [{"id": "m", "name": "gpmusic",
        "components": [{"type": "AudioSource", "clip": "sounds/level_music.wav", "playOnStart": true, "loop": true,
                        "volume": 0.5}]}]})"),
                          "music.scene.json", "music", -1));
    SceneObject& music = *rt.scene().findByName("gpmusic");
    auto& src = *music.getComponent<AudioSource>();
    EXPECT_EQ(src.volume, 0.5f);
    frames(1);
    EXPECT_TRUE(src.isPlaying());
    frames(600); // 10 s: past the end of the 6.4 s loop
    EXPECT_TRUE(src.isPlaying());

    // Hiding and showing take effect at once: no frame runs between these calls and their checks.
    music.setActive(false);
    EXPECT_FALSE(src.isPlaying());
    music.setActive(true);
    EXPECT_TRUE(src.isPlaying()) << "shown again, it starts again";
    // Two events for two starts: the loop wrapped round during the 10 s above without logging
    // another.
    EXPECT_EQ(sounds(), (std::vector<std::pair<std::string, std::string>>{{"level_music", "gpmusic"},
                                                                          {"level_music", "gpmusic"}}));
    src.play(); // play() restarts the source's own sound rather than stacking it
    EXPECT_EQ(audio->voiceCount(), 1u);

    music.remove();
    frames(1);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(AudioTest, ClipFieldsReadPathsAndRejectOtherValues) {
    ContentLibrary lib(rt, TW_CONTENT_DIR);
    auto bad = nlohmann::json::parse(
        R"({"version": 1, "objects": [{"id": "s", "name": "s", "components": [{"type": "AudioSource", "clip": 3}]}]})");
    try {
        lib.buildFromJson(bad, "bad.scene.json", "bad", -1);
        FAIL() << "a number is not a clip";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("sound clip path"), std::string::npos) << e.what();
    }
    // The error below is expected, so it is kept off the console; the log still records it for the
    // count.
    rt.log().setEcho(false);
    AudioSource& s = source("s");
    s.playOneShot(AudioClipRef{"sounds/no_such_sound.wav"});
    s.playOneShot(AudioClipRef{"sounds/no_such_sound.wav"});
    EXPECT_EQ(sounds().size(), 2u) << "the game asked for it: the trace says so";
    std::size_t errors = 0;
    for (const auto& line : rt.log().lines())
        errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u) << "a missing clip is reported once";
}

} // namespace
