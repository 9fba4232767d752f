// The level checks: over the shipped content (one test per level, found from the scene list), and over
// a small fixture content folder whose faults each check must name.
#include "tools/levels/LevelChecks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

using tw::LevelChecks;
using tw::LevelIssue;

std::string lines(const std::vector<LevelIssue>& issues) {
    std::string out;
    for (const auto& i : issues)
        out += i.text() + "\n";
    return out;
}

TEST(LevelFlow, EverySceneTheGameAsksForIsInTheSceneListOrAKnownGap) {
    const LevelChecks checks(TW_CONTENT_DIR);
    const auto flow = checks.checkFlow(LevelChecks::readGaps(TW_GAPS_FILE));
    EXPECT_TRUE(flow.problems.empty()) << lines(flow.problems);
    for (const auto& closed : flow.closed)
        std::cout << closed << " is made now: it may leave tests/content/known-gaps.json\n";
}

std::vector<std::string> shippedLevels() {
    return LevelChecks(TW_CONTENT_DIR).levelScenes();
}
std::string nameOf(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, HasWhatTheGameNeeds) {
    EXPECT_EQ(lines(LevelChecks(TW_CONTENT_DIR).checkScene(GetParam())), "");
}

TEST_P(ShippedLevel, ItsReplayCompletesItAndAsksForTheNextScene) {
    EXPECT_EQ(lines(LevelChecks(TW_CONTENT_DIR).checkReplay(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(shippedLevels()), nameOf);

// The fixture: "fixlevel" is whole; "nofinish" lacks its finish; "stalelevel"'s replay rolls the wrong way.
TEST(LevelChecksOnAFixture, FindTheLevelsFromTheSceneFiles) {
    const LevelChecks checks(TW_FIXTURE_DIR);
    EXPECT_EQ(checks.levelScenes(), (std::vector<std::string>{"fixlevel", "nofinish", "stalelevel"}));
}

TEST(LevelChecksOnAFixture, AMissingFlowSceneIsNamedAndAClosedGapPasses) {
    const LevelChecks checks(TW_FIXTURE_DIR);
    // Everything the game asks for is a known gap except "ilevel3"; "fixlevel" is listed as a gap that
    // the fixture's scene list now holds.
    std::vector<std::string> gaps{"fixlevel"};
    for (const auto& q : LevelChecks::requestedScenes())
        if (q.scene != "ilevel3") gaps.push_back(q.scene);
    const auto flow = checks.checkFlow(gaps);
    ASSERT_EQ(flow.problems.size(), 1u) << lines(flow.problems);
    EXPECT_EQ(flow.problems[0].scene, "ilevel3");
    EXPECT_NE(flow.problems[0].problem.find("level button 3"), std::string::npos) << "says what asks for it";
    EXPECT_EQ(flow.closed, std::vector<std::string>{"fixlevel"});
}

TEST(LevelChecksOnAFixture, EachFaultFailsItsCheckNamingTheScene) {
    const LevelChecks checks(TW_FIXTURE_DIR);
    EXPECT_EQ(lines(checks.checkScene("fixlevel")), "");
    EXPECT_EQ(lines(checks.checkReplay("fixlevel")), "");

    const auto noFinish = checks.checkScene("nofinish");
    ASSERT_EQ(noFinish.size(), 1u) << lines(noFinish);
    EXPECT_EQ(noFinish[0].text(), "nofinish: no finish (mylevelcontrol)");

    const auto stale = checks.checkReplay("stalelevel");
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].scene, "stalelevel");
    EXPECT_NE(stale[0].problem.find("no longer completes"), std::string::npos) << stale[0].text();

    const auto unknown = checks.checkScene("nosuchlevel");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].scene, "nosuchlevel");
}

} // namespace
