/*
 * Pins down the skin data first in memory, then on its way through JSON. The early tests build
 * collections, outlines and skins by hand and check their defaults, what the setters change or
 * ignore, and how materials are reused. The file tests lay out a temporary content folder, load a
 * collection through the library and compare what is written back with the source text. Broken
 * files must fail with an error that names the file, the place in the JSON and the problem.
 */
#include "TerrainFixtures.hpp"
#include "engine/content/AssetService.hpp"

#include "terrain/KelSkinCollection.hpp"
#include "terrain/KelSkinCollectionFile.hpp"
#include "terrain/KelSkinLibrary.hpp"

#include "engine/content/ContentError.hpp"

#include <gtest/gtest.h>

using namespace tw;
using Type = Segment::SegmentType;
using Side = Outline::SideOption;

TEST(KelSkinCollection, DefaultsAndSkinIndexLookup) {
    KelSkinCollection c;
    EXPECT_EQ(c.CameraOrthoSize, 10.0f);
    EXPECT_EQ(c.ScreenHeight, 640);
    EXPECT_EQ(c.Version(), 1);
    // Two skins share a name, which fixes that a lookup gives the first match: "grass" must yield
    // 0, not 2.
    c.Skins = {Skin("grass", &c), Skin("rock", &c), Skin("grass", &c)};
    int index = 42;
    EXPECT_TRUE(c.GetSkinIndex("grass", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(c.GetSkinIndex("rock", index));
    EXPECT_EQ(index, 1);
    // Back to a value that no skin here has, so a failed lookup is seen to leave the caller's
    // index alone.
    index = 42;
    EXPECT_FALSE(c.GetSkinIndex("Rock", index)); // case-sensitive
    EXPECT_EQ(index, 42);

    const Skin& s = c.Skins[1];
    EXPECT_EQ(s.ToString(), "rock");
    EXPECT_EQ(s.OriginalIndex(), -1);
    EXPECT_TRUE(s.Outlines.empty());
}

TEST(Outline, SideSetsDirectionAndVariationExceptCustom) {
    Outline o;
    EXPECT_EQ(o.Side(), Side::Top);
    EXPECT_EQ(o.Direction, glm::vec2(0, 0)); // until a side is set
    EXPECT_EQ(o.Variation, 45.0f);
    EXPECT_EQ(o.OriginalIndex(), -1);

    struct Case {
        Side side;
        glm::vec2 direction;
    };
    // The first case sets the side the outline already reports, while its Direction is still (0,
    // 0). SetSide therefore must not return early when the side is unchanged.
    for (auto [side, direction] : {Case{Side::Top, {0, 1}}, Case{Side::Bottom, {0, -1}},
                                   Case{Side::Left, {-1, 0}}, Case{Side::Right, {1, 0}}}) {
        // Moved off 45 in each round, so the check below shows that SetSide writes Variation and
        // doesn't merely find the default.
        o.Variation = 12.0f;
        o.SetSide(side);
        EXPECT_EQ(o.Side(), side);
        EXPECT_EQ(o.Direction, direction);
        EXPECT_EQ(o.Variation, 45.0f);
    }
    // Top leaves Direction at (0, 1) and Variation at 45. The 30 is set after it, so finding (0,
    // 1) and 30 after Custom shows that Custom touches neither.
    o.SetSide(Side::Top);
    o.Variation = 30.0f;
    o.SetSide(Side::Custom);
    EXPECT_EQ(o.Side(), Side::Custom);
    EXPECT_EQ(o.Direction, glm::vec2(0, 1));
    EXPECT_EQ(o.Variation, 30.0f);
}

TEST(Outline, SegmentGettersNeverNullAndSettersReplaceInPlace) {
    Outline o;
    // With nothing stored, each call makes a new placeholder of the requested type. The two
    // pointers differ and Segments stays empty, so a placeholder is not part of the outline.
    auto a = o.MainSegment(), b = o.MainSegment();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->Valid());
    EXPECT_EQ(a->Type, Type::Main);
    EXPECT_EQ(a->TextureRect, AtlasRect{});
    EXPECT_EQ(o.LeftCapSegment()->Type, Type::LeftCap);
    EXPECT_EQ(o.RightCapSegment()->Type, Type::RightCap);
    EXPECT_TRUE(o.Segments.empty());

    auto left = test::segment(Type::LeftCap, {0, 0, 0.25f, 1});
    auto main1 = test::segment(Type::Main, {0.25f, 0, 0.5f, 1});
    auto main2 = test::segment(Type::Main, {0.5f, 0, 0.5f, 1});
    o.SetLeftCapSegment(left);
    o.SetMainSegment(main1);
    o.SetMainSegment(nullptr);                                     // ignored
    o.SetRightCapSegment(test::segment(Type::Main, {0, 0, 1, 1})); // wrong type: ignored
    // The left cap and main1 remain: the null did not clear the main segment, and the mistyped cap
    // was not added.
    ASSERT_EQ(o.Segments.size(), 2u);
    o.SetMainSegment(main2);
    ASSERT_EQ(o.Segments.size(), 2u);
    EXPECT_EQ(o.Segments[0], left);
    EXPECT_EQ(o.Segments[1], main2); // same position as the one it replaced
    EXPECT_EQ(o.MainSegment(), main2);
    EXPECT_FALSE(o.RightCapSegment()->Valid());
}

TEST(Skin, MaterialsAreMadeOnceFromTheirShadersAndFollowTextureChanges) {
    Skin s("grass");
    auto fill = test::texture("art/terrain/grass_fill.png", 64, 64);
    s.SetTexture(fill);
    auto m = s.Material();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, "Strata/Opaque");
    EXPECT_EQ(m->mainTexture, "art/terrain/grass_fill.png");
    EXPECT_EQ(s.Material(), m);

    // The version marks changes to the shared material: setting the same texture again must leave
    // it alone, while a different texture must raise it.
    const auto version = m->version;
    s.SetTexture(fill);
    EXPECT_EQ(m->version, version);
    s.SetTexture(test::texture("art/terrain/rock_fill.png", 64, 64));
    EXPECT_EQ(s.Material(), m); // same material, new main texture
    EXPECT_EQ(m->mainTexture, "art/terrain/rock_fill.png");
    EXPECT_GT(m->version, version);

    s.SetOutlineAtlasTexture(test::texture("art/terrain/grass_outline.png", 256, 128));
    auto o = s.OutlineMaterial();
    EXPECT_EQ(o->shader, "Strata/Transparent");
    EXPECT_EQ(o->mainTexture, "art/terrain/grass_outline.png");
    EXPECT_NE(o, m);
}

namespace {

// Every stored field, with values that survive float storage exactly.
const char* kFullCollection = R"({
  "_version": 1,
  "_dataPath": "Assets/Terrain/Ground.asset",
  "Skins": [
    {
      "_version": 1, "_originalIndex": 3, "Name": "Grass",
      "Outlines": [
        {
          "_version": 1,
          "Segments": [
            {"TextureRect": {"x": 0.0, "y": 0.5, "width": 0.125, "height": 0.5}, "Type": "LeftCap", "_textureGUID": "a1"},
            {"TextureRect": {"x": 0.125, "y": 0.5, "width": 0.75, "height": 0.5}, "Type": "Main", "_textureGUID": "a2"},
            {"TextureRect": {"x": 0.875, "y": 0.5, "width": 0.125, "height": 0.5}, "Type": "RightCap", "_textureGUID": ""}
          ],
          "Displacement": 0.25, "CapOffset": 0.5, "Direction": [0.0, 1.0], "Variation": 40.5,
          "_originalIndex": 7, "_side": "Custom"
        }
      ],
      "_outlineAtlasTexture": "art/terrain/atlas.png",
      "_texture": "art/terrain/fill.png"
    },
    {"_version": 1, "_originalIndex": -1, "Name": "Bare", "Outlines": [], "_outlineAtlasTexture": null, "_texture": null}
  ],
  "CameraOrthoSize": 7.5,
  "FakeOrthoSize": 3.25,
  "ScreenHeight": 720
})";

// Lays out two image roots and a skin file afresh for each test. Members are built in declared
// order, so the folder exists before the service gets its paths, and the service before the
// library made from it. The files are written in the constructor body, after all three members are
// built.
struct SkinFileFixture : ::testing::Test {
    test::TempDir dir;
    AssetService assets{dir.dir() / "content", {dir.dir() / "generated"}};
    KelSkinLibrary library{assets};
    SkinFileFixture() {
        dir.writePng("content/art/terrain/fill.png", 64, 32);
        dir.writePng("content/art/terrain/atlas.png", 512, 256);
        dir.writePng("generated/art/terrain/atlas.png", 256, 128); // the rasterised one wins
        dir.write("content/terrain/ground.skins.json", kFullCollection);
    }
};

} // namespace

TEST_F(SkinFileFixture, GivesBackEveryFieldUnchanged) {
    auto c = library.collection("terrain/ground.skins.json");
    ASSERT_EQ(c->Skins.size(), 2u);
    EXPECT_EQ(c->DataPath(), "Assets/Terrain/Ground.asset");
    EXPECT_EQ(c->ScreenHeight, 720);
    const Skin& grass = c->Skins[0];
    EXPECT_EQ(grass.OriginalIndex(), 3);
    ASSERT_TRUE(grass.Texture() && grass.OutlineAtlasTexture());
    EXPECT_EQ(grass.Texture()->width, 64);
    EXPECT_EQ(grass.Texture()->height, 32);
    // The generated atlas is 256 wide and the one in the content folder 512, so the width tells
    // which was found. The path stays the relative name from the skin file, whichever root
    // supplied the image.
    EXPECT_EQ(grass.OutlineAtlasTexture()->width, 256);
    EXPECT_EQ(grass.OutlineAtlasTexture()->path, "art/terrain/atlas.png");
    const Outline& o = grass.Outlines[0];
    EXPECT_EQ(o.Side(), Side::Custom);
    EXPECT_EQ(o.Variation, 40.5f);
    EXPECT_EQ(o.OriginalIndex(), 7);
    EXPECT_TRUE(o.MainSegment()->Valid());
    EXPECT_FALSE(o.RightCapSegment()->Valid());
    EXPECT_EQ(o.MainSegment()->TextureRect, (AtlasRect{0.125f, 0.5f, 0.75f, 0.5f}));

    // Both sides are parsed before comparing, so spacing and key order don't matter, but a lost,
    // added or altered field does. The second skin covers null textures and an empty outline list.
    EXPECT_EQ(nlohmann::json::parse(KelSkinCollectionFile::write(*c).dump()),
              nlohmann::json::parse(kFullCollection));
    EXPECT_EQ(library.collection("terrain/ground.skins.json"), c); // loaded once, shared
}

TEST_F(SkinFileFixture, BadFilesNameThePathAndTheProblem) {
    struct Case {
        const char* text;
        const char* path;
        const char* problem;
    };
    // Each text goes wrong in one place, and the expected path leads there, array positions
    // included. The "../generated" image does exist on disk, so that case must fail for leaving
    // the folder, not for a missing file.
    for (auto [text, path, problem] : {
             Case{R"({"Skins": [{"Name": "x", "_texture": "art/none.png"}]})", "/Skins/0/_texture",
                  "not found"},
             Case{R"({"Skins": [{"Name": "x", "Outlines": [{"Sides": 1}]}]})", "/Skins/0/Outlines/0/Sides",
                  "unknown field"},
             Case{R"({"Skins": [{"Outlines": [{"Segments": [{"Type": "Middle"}]}]}]})",
                  "/Skins/0/Outlines/0/Segments/0/Type", "unknown value"},
             Case{R"({"ScreenHeight": 1.5})", "/ScreenHeight", "integer"},
             Case{R"({"Skins": {}})", "/Skins", "expected an array"},
             Case{R"({"Skins": [{"Name": "x", "_texture": "../generated/art/terrain/atlas.png"}]})",
                  "/Skins/0/_texture", "stay inside the content folder"},
             Case{R"({"Skins": [{"Name": "x", "_outlineAtlasTexture": "/etc/passwd"}]})",
                  "/Skins/0/_outlineAtlasTexture", "is absolute"},
         }) {
        // The same file name is overwritten in each round, so a new library is used as well: one
        // that had already loaded this name could answer with its shared copy.
        dir.write("content/terrain/bad.skins.json", text);
        KelSkinLibrary fresh{assets};
        try {
            fresh.collection("terrain/bad.skins.json");
            // Reached only when loading did not throw. It records the failure without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "terrain/bad.skins.json");
            EXPECT_EQ(e.jsonPath(), path);
            // Matches a fragment only, so the message may say more around it.
            EXPECT_NE(e.problem().find(problem), std::string::npos) << e.what();
        }
    }
    // An absent file raises the same exception type as a malformed one.
    EXPECT_THROW(library.collection("terrain/missing.skins.json"), ContentError);
}
