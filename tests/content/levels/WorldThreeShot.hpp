#pragma once
// The third world's screenshot check, shared by the test files of both halves of the world: each
// instantiates `WorldThreeShot` with its own levels.

#include <gtest/gtest.h>

namespace tw::test {

struct WorldThreeShotCase {
    const char* scene;
    int frame; // a moment well into the level (each frame up to it is drawn)
};

class WorldThreeShot : public ::testing::TestWithParam<WorldThreeShotCase> {};

} // namespace tw::test
