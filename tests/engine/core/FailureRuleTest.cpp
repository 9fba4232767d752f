/*
 * Checks how the runtime handles exceptions thrown by component code. A Faulty component throws
 * from the one place named in its throwIn string, and the fixture builds such components, runs
 * frames and reads the error lines back from the runtime's log. The tests show that failures are
 * counted per component across hooks, sequences and named operations alike: the first is logged
 * and the component goes on, the second also disables it.
 */
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tw;

namespace {

// Throws from the hook or sequence step it is told to, counting the calls that reach it.
class Faulty : public Component {
public:
    // Read at the moment of each call, so a test can move the fault elsewhere between frames; an
    // empty string means no call throws.
    std::string throwIn; // "onStart", "onFrame", "onFixedStep", "sequence", "operation"
    // Each counter goes up before the throw, so a failing call is counted too.
    int frames = 0, steps = 0, sequenceSteps = 0;

    static void describe(Fields<Faulty>& f) { f.operation("Poke", &Faulty::Poke); }
    void onStart() override {
        if (throwIn == "onStart") throw std::runtime_error("no start");
        if (throwIn == "sequence") {
            // Two separate runs of the same coroutine give one component two failures without any
            // hook throwing.
            start(Twice());
            start(Twice());
        }
    }
    void onFrame() override {
        ++frames;
        if (throwIn == "onFrame") throw std::runtime_error("bad frame");
    }
    void onFixedStep() override {
        ++steps;
        if (throwIn == "onFixedStep") throw std::logic_error("bad step");
    }
    void Poke() {
        if (throwIn == "operation") throw std::runtime_error("poked");
    }
    Sequence Twice() {
        co_await wait(0.05);
        ++sequenceSteps;
        throw std::runtime_error("sequence broke");
    }
};

struct FailureRule : ::testing::Test {
    Runtime rt;
    FailureRule() {
        rt.log().setEcho(false);
        rt.registry().add<Faulty>("Faulty");
    }
    // The fault is set after addComponent has returned, which is early enough because onStart
    // waits for the next frame.
    Faulty& faulty(const std::string& where, const std::string& name = "bad") {
        auto& c = rt.createObject(name).addComponent<Faulty>();
        c.throwIn = where;
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.runFrame(1.0 / 60.0);
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : rt.log().lines())
            if (l.level == LogLevel::Error) out.push_back(l.context + ": " + l.text);
        return out;
    }
};

} // namespace

TEST_F(FailureRule, AHookThatThrowsIsLoggedWithItsObjectAndDisabledWhenItThrowsAgain) {
    Faulty& bad = faulty("onFrame");
    Faulty& good = faulty("", "good");
    frames(5);
    // It throws in frames 1 and 2 and is then disabled, so frames 3 to 5 no longer reach it and
    // the count stays at 2.
    EXPECT_EQ(bad.frames, 2) << "it ran until its second failure";
    EXPECT_FALSE(bad.enabled());
    EXPECT_EQ(good.frames, 5) << "the others play on";
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"bad: onFrame failed: bad frame", "bad: onFrame failed: bad frame",
                                        "bad: Faulty failed again and is disabled"}));
}

TEST_F(FailureRule, OneFailureOnlyIsLoggedAndTheComponentGoesOn) {
    Faulty& once = faulty("onStart");
    frames(3);
    EXPECT_TRUE(once.enabled());
    // A failed onStart doesn't cost the component its frame call in that same frame, so three
    // frames give three calls.
    EXPECT_EQ(once.frames, 3);
    EXPECT_EQ(once.failures(), 1);
    EXPECT_EQ(errors(), (std::vector<std::string>{"bad: onStart failed: no start"}));
}

TEST_F(FailureRule, SequencesAndHooksShareTheRule) {
    Faulty& seq = faulty("sequence");
    frames(10);
    EXPECT_EQ(seq.sequenceSteps, 2);
    EXPECT_FALSE(seq.enabled()) << "the second failing sequence disables it like a second failing hook";
    EXPECT_EQ(errors(), (std::vector<std::string>{"bad: A timed sequence failed: sequence broke",
                                                  "bad: A timed sequence failed: sequence broke",
                                                  "bad: Faulty failed again and is disabled"}));

    Faulty& step = faulty("onFixedStep", "stepper");
    // Ten frames have passed, so this one brings the time from 0.167 s to 0.183 s and crosses a
    // single 0.02 s step, at 0.18 s. The stepper therefore fails once and stays enabled.
    frames(1);
    step.throwIn.clear();
    EXPECT_TRUE(ComponentRegistry::call(step, "Poke"));
    step.throwIn = "operation";
    // The result tells whether the operation was found, not whether it succeeded, so it is true
    // even though Poke throws.
    EXPECT_TRUE(ComponentRegistry::call(step, "Poke")) << "an operation called by name fails the same way";
    EXPECT_FALSE(step.enabled());
    EXPECT_EQ(errors().back(), "stepper: Faulty failed again and is disabled");
}
