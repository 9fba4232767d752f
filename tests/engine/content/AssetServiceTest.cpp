/*
 * Checks how AssetService judges relative paths, finds files among its roots, and works out where
 * those roots are. confine() judges the path text, resolve() searches the generated roots before
 * the content root, and locate() derives both kinds of root from the program's path or an explicit
 * folder. Temporary folders stand in for an install and a build tree, while the last check uses
 * the real one.
 */
#include "ContentFixture.hpp"

#include "engine/content/AssetService.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace tw;
namespace fs = std::filesystem;

TEST(AssetService, ConfinesPathsToTheContentFolder) {
    // The second value is a piece of the expected message, or null when the path is allowed. Going
    // up is fine while the path stays inside: "art/../sounds/jump.wav" passes, but "art/..//../x"
    // has a second ".." that leaves the root.
    const std::pair<const char*, const char*> cases[] = {
        {"art/ball_1.png", nullptr},       {"art/../sounds/jump.wav", nullptr},
        {"./art/x.png", nullptr},          {"", nullptr},
        {"../secret.png", "leaves it"},    {"art/../../secret.png", "leaves it"},
        {"art/..//../x", "leaves it"},     {"/etc/passwd", "is absolute"},
        {"//server/share", "is absolute"}, {"art\\..\\..\\x.png", "'\\'"},
    };
    for (auto [path, problem] : cases) {
        const auto why = AssetService::confine(path);
        if (!problem) {
            EXPECT_FALSE(why) << path << ": " << why.value_or("");
        } else {
            ASSERT_TRUE(why) << path;
            EXPECT_NE(why->find(problem), std::string::npos) << *why;
        }
    }
}

TEST(AssetService, ResolvesGeneratedAssetsFirstAndNeverOutsideTheRoots) {
    test::TempContent dir;
    dir.write("content/art/a.png", "source");
    dir.write("content/sounds/s.ogg", "ogg");
    dir.write("generated/art/a.png", "made");
    // This file really exists, so the empty results for it below come from confinement and not
    // from a failed search.
    dir.write("outside.png", "secret");
    const AssetService assets(dir.dir() / "content", {dir.dir() / "generated"});
    EXPECT_EQ(assets.resolve("art/a.png"), dir.dir() / "generated" / "art/a.png");
    // Extensions are tried on the bare name: there is no s.wav, so s.ogg is found.
    EXPECT_EQ(assets.resolve("sounds/s", {".wav", ".ogg"}), dir.dir() / "content" / "sounds/s.ogg");
    EXPECT_EQ(assets.resolve("art/missing.png"), std::nullopt);
    EXPECT_EQ(assets.resolve("../outside.png"), std::nullopt);
    EXPECT_EQ(assets.resolve((dir.dir() / "outside.png").string()), std::nullopt);
    EXPECT_EQ(assets.contentFile("scenes/build.json"), dir.dir() / "content" / "scenes/build.json");
    // An escaping path is an exception here, where resolve() just returns nothing.
    EXPECT_THROW(assets.contentFile("../x.json"), std::invalid_argument);
}

TEST(AssetService, LocatesTheContentOfAnInstallABuildTreeOrTheCommandLine) {
    test::TempContent dir;
    // An installed program: <prefix>/bin/tumblewick and <prefix>/share/tumblewick.
    dir.write("prefix/share/tumblewick/scenes/build.json", "{}");
    // The program file itself is never created; its path is enough to find the share folder beside
    // bin.
    const fs::path installedExe = dir.dir() / "prefix" / "bin" / "tumblewick";
    const AssetService installed = AssetService::locate(std::nullopt, installedExe);
    EXPECT_EQ(installed.contentRoot(), dir.dir() / "prefix/share/tumblewick");
    EXPECT_TRUE(installed.generatedRoots().empty());
    const AssetService other = AssetService::locate(fs::path("/mods/content"), installedExe);
    EXPECT_EQ(other.contentRoot(), "/mods/content");
    // With a folder given on the command line, the installed content moves to the generated roots,
    // so its assets can still be found.
    EXPECT_EQ(other.generatedRoots(), std::vector<fs::path>{installed.contentRoot()});

    // A build tree: the note sits at its top, programs live in folders below it.
    dir.write("build/tumblewick-content.txt", "content=/src/content\ngenerated=/build/generated\n");
    // The program sits two folders below the note, so the search has to walk up from
    // build/tests/engine to build.
    const fs::path builtExe = dir.dir() / "build" / "tests" / "engine" / "tw_test";
    const AssetService built = AssetService::locate(std::nullopt, builtExe);
    EXPECT_EQ(built.contentRoot(), "/src/content");
    EXPECT_EQ(built.generatedRoots(), std::vector<fs::path>{"/build/generated"});
    const AssetService mods = AssetService::locate(fs::path("/mods/content"), builtExe);
    EXPECT_EQ(mods.contentRoot(), "/mods/content");
    EXPECT_EQ(mods.generatedRoots(), std::vector<fs::path>{"/build/generated"});

    // This test program runs from the real build tree.
    const AssetService here = AssetService::locate();
    EXPECT_TRUE(fs::exists(here.contentFile("scenes/build.json"))) << here.contentRoot();
    EXPECT_TRUE(here.resolve("art/ball_1.png")) << "rasterised art is found";
}
