/*
 * Tests timed sequences, the coroutines a component starts and the runtime resumes as game time
 * passes. The Sequencer logs a name and the game time at each step, and the fixture advances the
 * runtime in frames of 1/60 s, so every expected value can be worked out by counting frames.
 */
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

class Sequencer : public Component {
public:
    std::vector<std::pair<std::string, double>> log;

    // The name is taken by value because the coroutine still uses it after its waits, when a
    // reference to the caller's temporary would dangle.
    Sequence Steps(std::string name, double first, double second) {
        log.emplace_back(name + "0", runtime().time());
        co_await wait(first);
        log.emplace_back(name + "1", runtime().time());
        co_await wait(second);
        log.emplace_back(name + "2", runtime().time());
    }
    // Has no end of its own, so only stopping it or removing its component finishes it.
    Sequence Loop() {
        for (;;) {
            co_await wait(0.1);
            log.emplace_back("loop", runtime().time());
        }
    }
};

struct SequenceFixture : ::testing::Test {
    Runtime rt;
    // Must stay below rt, since members are initialised in declaration order and this one needs
    // the runtime.
    Sequencer& s = rt.createObject("seq").addComponent<Sequencer>();
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.runFrame(1.0 / 60.0);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, _] : s.log)
            out.push_back(n);
        return out;
    }
};

TEST_F(SequenceFixture, FirstStepRunsAtOnceAndWaitsAreScaledSeconds) {
    s.start(s.Steps("a", 0.3, 0.5));
    EXPECT_EQ(names(), std::vector<std::string>{"a0"});
    frames(17);
    EXPECT_EQ(s.log.size(), 1u) << "0.3 s is 18 frames of 1/60 s";
    frames(1);
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_NEAR(s.log[1].second, 0.3, 1e-6);
    frames(30);
    ASSERT_EQ(s.log.size(), 3u);
    EXPECT_NEAR(s.log[2].second, 0.8, 1e-6);
    EXPECT_EQ(s.runningSequences(), 0u);
}

TEST_F(SequenceFixture, TimeScaleZeroHoldsWaitsAndHalfSpeedDoublesThem) {
    s.start(s.Steps("a", 0.2, 0.2));
    rt.setTimeScale(0.0f);
    frames(120);
    EXPECT_EQ(s.log.size(), 1u);
    rt.setTimeScale(0.5f);
    // At half speed a frame adds 1/120 s, so 23 frames give about 0.192 s and the 24th reaches 0.2
    // s.
    frames(23);
    EXPECT_EQ(s.log.size(), 1u);
    frames(1);
    EXPECT_EQ(s.log.size(), 2u) << "0.2 s of game time at half speed is 24 frames";
}

TEST_F(SequenceFixture, OverlappingSequencesInterleaveByTheirOwnWaits) {
    s.start(s.Steps("a", 0.5, 0.5));
    frames(12); // 0.2 s
    s.start(s.Steps("b", 0.1, 0.1));
    frames(60);
    // The second sequence starts at 0.2 s and logs at 0.3 s and 0.4 s, before the first one wakes
    // at 0.5 s and 1.0 s.
    EXPECT_EQ(names(), (std::vector<std::string>{"a0", "b0", "b1", "b2", "a1", "a2"}));
}

TEST_F(SequenceFixture, SequencesEndWithTheirObjectAndHandlesGoEmpty) {
    s.start(s.Loop());
    frames(13);
    const auto before = s.log.size();
    EXPECT_GE(before, 1u);
    Ref<Sequencer> ref(&s);
    s.object().remove();
    frames(1);
    // The component is gone after this frame, so s must not be used any more and the test asks the
    // Ref instead.
    EXPECT_FALSE(ref);
    frames(60); // nothing resumes on a removed object (ASan would catch a dangling coroutine)
}

TEST_F(SequenceFixture, StopAllSequencesFromInsideASequenceIsSafe) {
    struct SelfStopper : Component {
        int after = 0;
        Sequence Run() {
            co_await wait(0.05);
            stopAllSequences();
            co_await wait(0.05);
            ++after;
        }
    };
    auto& st = rt.createObject("stopper").addComponent<SelfStopper>();
    st.start(st.Run());
    frames(30);
    // The 30 frames last far longer than both waits together, so a count of 1 would mean the
    // sequence was resumed after being stopped.
    EXPECT_EQ(st.after, 0);
    EXPECT_EQ(st.runningSequences(), 0u);
}

} // namespace
