#include "TerrainTestSupport.hpp"
#include "engine/content/AssetService.hpp"

#include "terrain/KelTriangulator.hpp"
#include "terrain/TerrainMath.hpp"

#include "engine/content/ContentError.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics3d/MeshCollider3D.hpp"

#include <gmock/gmock.h>

#include <random>

using namespace tw;
using test::TerrainFixture;
using Collider = KelTerrain::ColliderOption;

TEST_F(TerrainFixture, FillMeshIsTheTriangulatedRingTiledAtTheReferenceDensity) {
    auto& t = terrain(test::square(4), test::collection(), 2); // "bare": no outline, no texture
    const Mesh& bare = meshOf(t);
    EXPECT_EQ(bare.vertices, (std::vector<glm::vec3>{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}));
    EXPECT_EQ(bare.uv,
              (std::vector<glm::vec2>{{0, 0}, {4, 0}, {4, 4}, {0, 4}})); // scale (1, 1) without a texture
    ASSERT_EQ(bare.subMeshCount(), 1u);
    bool clockwise = false;
    auto expected = KelTriangulator::Triangulate(bare.vertices, clockwise);
    EXPECT_EQ(bare.submeshes[0], std::vector<std::uint32_t>(expected.begin(), expected.end()));
    EXPECT_EQ(bare.normals, std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    EXPECT_EQ(bare.colors, std::vector<glm::vec4>(4, glm::vec4(1)));
    EXPECT_TRUE(t.SmothedVertices.empty());

    t.SetSkin(1); // "rock": a 32 x 32 fill, an outline but no atlas: one material, no strips
    const Mesh& rock = meshOf(t);
    EXPECT_EQ(rock.uv[2], glm::vec2(4, 4));
    EXPECT_EQ(rock.subMeshCount(), 1u);
    ASSERT_EQ(materialsOf(t).size(), 1u);
    EXPECT_EQ(materialsOf(t)[0]->shader, "Strata/Opaque");
    EXPECT_EQ(materialsOf(t)[0]->mainTexture, "art/terrain/rock_fill.png");

    t.SetSkin(0); // "grass": 64 x 64 fill (half a copy per unit), an outline with an atlas
    const Mesh& grass = meshOf(t);
    EXPECT_EQ(grass.uv[2], glm::vec2(2, 2));
    EXPECT_EQ(grass.subMeshCount(), 2u);
    EXPECT_EQ(grass.submeshes[0], std::vector<std::uint32_t>(expected.begin(), expected.end()));
    ASSERT_EQ(materialsOf(t).size(), 2u);
    EXPECT_EQ(materialsOf(t)[0], t.Collection()->Skins[0].Material());
    EXPECT_EQ(materialsOf(t)[1], t.Collection()->Skins[0].OutlineMaterial());
    EXPECT_EQ(materialsOf(t)[1]->shader, "Strata/Transparent");
}

TEST_F(TerrainFixture, MeshObjectsAcrossRebuilds) {
    // Without strips every rebuild hands the holder a new fill mesh and clears the old one;
    // with strips the holder keeps its mesh object.
    auto& t = terrain(test::square(4), test::collection(), 2);
    auto first = t.mesh();
    t.Rebuild();
    EXPECT_NE(t.mesh(), first);
    EXPECT_TRUE(first->vertices.empty());
    t.SetSkin(0);
    auto combined = t.mesh();
    t.Rebuild();
    EXPECT_EQ(t.mesh(), combined);
    EXPECT_FALSE(combined->vertices.empty());

    // Fewer than three points: an empty mesh, and the collider stays as it was.
    t.SetColliderType(Collider::Collider_2D);
    t.Rebuild();
    t.Vertices.resize(2);
    t.Rebuild();
    EXPECT_TRUE(t.mesh()->vertices.empty());
    EXPECT_EQ(t.getComponent<PolygonCollider2D>()->points().size(), 4u);
}

TEST_F(TerrainFixture, NothingHappensWithoutACollectionOrSkins) {
    auto& o = rt.scene().createObject("ground");
    auto& t = o.addComponent<KelTerrain>();
    t.Vertices = test::square(2);
    EXPECT_EQ(t.SkinIndex(), -1);
    auto empty = t.mesh();
    ASSERT_TRUE(empty);
    t.Rebuild();
    EXPECT_EQ(t.mesh(), empty);
    EXPECT_TRUE(empty->vertices.empty());
    EXPECT_TRUE(o.getComponent<MeshRenderer>()->materials.empty());

    t.SetSkin(std::make_shared<KelSkinCollection>(), 0);
    EXPECT_EQ(t.mesh(), empty);
    EXPECT_EQ(t.SkinIndex(), -1); // clamped into an empty list
}

TEST_F(TerrainFixture, SkinIndexClampsAndSkinChangesRebuild) {
    auto& t = terrain(test::square(4));
    t.SetSkinIndex(7);
    EXPECT_EQ(t.SkinIndex(), 2);
    EXPECT_EQ(t.SkinIndex(), 2);
    t.SetSkinIndex(-3);
    EXPECT_EQ(t.SkinIndex(), 0);

    // Another collection with index 0 while skin 0 shows: the index is reset first, so it rebuilds.
    auto other = test::collection();
    other->Skins[0].SetTexture(test::texture("art/terrain/other.png", 16, 16));
    const auto before = t.mesh()->version;
    t.SetSkin(other, 0);
    EXPECT_EQ(t.Collection(), other);
    EXPECT_NE(t.mesh()->version, before);
    EXPECT_EQ(materialsOf(t)[0]->mainTexture, "art/terrain/other.png");
    EXPECT_EQ(t.mesh()->uv[2], glm::vec2(8, 8)); // 16 pixels: two copies per unit
}

TEST_F(TerrainFixture, SetSkinByNameLogsTheExactMessageWhenMissing) {
    auto& t = terrain(test::square(4));
    EXPECT_TRUE(t.SetSkin("rock"));
    EXPECT_EQ(t.SkinIndex(), 1);
    EXPECT_FALSE(t.SetSkin("lava"));
    EXPECT_EQ(t.SkinIndex(), 1);
    auto other = test::collection();
    EXPECT_FALSE(t.SetSkin(other, "Grass"));
    EXPECT_EQ(t.Collection().get() == other.get(), false);
    EXPECT_FALSE(t.SetSkin(nullptr, "grass"));
    ASSERT_EQ(rt.log().lines().size(), 3u);
    EXPECT_EQ(rt.log().lines()[0].text, "SetSkin - Skin not found in collection: lava");
    EXPECT_EQ(rt.log().lines()[0].level, LogLevel::Error);
    EXPECT_EQ(rt.log().lines()[1].text, "SetSkin - Skin not found in collection: Grass");
    EXPECT_TRUE(t.SetSkin(other, "bare"));
    EXPECT_EQ(t.Collection(), other);
    EXPECT_EQ(t.SkinIndex(), 2);
}

TEST_F(TerrainFixture, ColourChangesRebuildOnlyWhenTheyDiffer) {
    auto& t = terrain(test::square(4));
    const auto version = t.mesh()->version;
    t.SetColor({1, 1, 1, 1.000001f}); // squared distance 1e-12: the same colour
    EXPECT_EQ(t.mesh()->version, version);
    t.SetColor({0.5f, 0.25f, 1, 1});
    EXPECT_EQ(t.mesh()->colors,
              std::vector<glm::vec4>(t.mesh()->vertices.size(), glm::vec4(0.5f, 0.25f, 1, 1)));
}

TEST_F(TerrainFixture, CollidersFollowTheColliderType) {
    auto& t = terrain(test::square(1));
    SceneObject& o = t.object();
    t.SetColliderType(Collider::Collider_2D);
    EXPECT_EQ(o.getComponent<PolygonCollider2D>(), nullptr); // made by the next rebuild
    t.Rebuild();
    ASSERT_NE(o.getComponent<PolygonCollider2D>(), nullptr);
    EXPECT_EQ(o.getComponent<PolygonCollider2D>()->points(), test::square(1));

    t.SetColliderType(Collider::None);
    EXPECT_EQ(o.getComponent<PolygonCollider2D>(), nullptr); // removed at once

    t.SetColliderType(Collider::Collider_3D);
    EXPECT_EQ(o.getComponent<MeshCollider3D>(), nullptr);
    t.Rebuild();
    auto* c3 = o.getComponent<MeshCollider3D>();
    ASSERT_NE(c3, nullptr);
    EXPECT_EQ(&t.Collider3D(), c3);
    const Mesh& band = *c3->sharedMesh();
    ASSERT_EQ(band.vertices.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(band.vertices[k], glm::vec3(test::square(1)[(k / 2) % 4], k % 2 ? 1.0f : 0.0f)) << k;
    ASSERT_EQ(band.submeshes.size(), 1u);
    ASSERT_EQ(band.submeshes[0].size(), 24u);
    // A counter-clockwise ring: b+2, b+1, b and b+1, b+2, b+3.
    EXPECT_THAT(std::vector<std::uint32_t>(band.submeshes[0].begin(), band.submeshes[0].begin() + 6),
                ::testing::ElementsAre(2, 1, 0, 1, 2, 3));

    // The same ring the other way round turns its band's triangles the other way.
    t.Vertices = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    t.ColliderOffset = -0.5f;
    t.ColliderWidth = 2.0f;
    t.Rebuild();
    EXPECT_THAT(std::vector<std::uint32_t>(c3->sharedMesh()->submeshes[0].begin(),
                                           c3->sharedMesh()->submeshes[0].begin() + 6),
                ::testing::ElementsAre(0, 1, 2, 3, 2, 1));
    EXPECT_EQ(c3->sharedMesh()->vertices[1].z, 1.5f);

    t.SetColliderType(Collider::Collider_2D);
    EXPECT_EQ(o.getComponent<MeshCollider3D>(), nullptr);
}

TEST_F(TerrainFixture, IndexerWrapsBothWaysAndDoesNotRebuild) {
    auto& t = terrain({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(t[-1], glm::vec2(0, 4));
    EXPECT_EQ(t[4], glm::vec2(0, 0));
    EXPECT_EQ(t[9], glm::vec2(4, 0));
    EXPECT_EQ(t[-6], glm::vec2(4, 4));
    const auto version = t.mesh()->version;
    t[-1] = {0, 5};
    EXPECT_EQ(t.Vertices[3], glm::vec2(0, 5));
    EXPECT_EQ(t.mesh()->version, version);
    t.Vertices.clear();
    EXPECT_THROW(t[0], std::out_of_range);
}

TEST_F(TerrainFixture, SmoothingDepths) {
    auto& t = terrain(test::square(4), test::collection(), 0, true);
    // Default smoothness: the corners are refined, every control point stays in order.
    ASSERT_GT(t.SmothedVertices.size(), 4u);
    EXPECT_LE(t.SmothedVertices.size(), 4u + 4u * 63u);
    EXPECT_EQ(t.SmothedVertices[0], glm::vec2(0, 0));
    EXPECT_EQ(t.mesh()->submeshes[0].size(), 3 * (t.SmothedVertices.size() - 2));

    // 101 or more: the threshold is not above zero, every segment is cut to the full depth.
    t.Smoothness = 101.0f;
    t.Rebuild();
    EXPECT_EQ(t.SmothedVertices.size(), 4u + 4u * 63u);

    // A straight, evenly spaced run gains nothing (angle 0, offset 0); a zero-length segment
    // (coincident neighbours) never meets the flatness test and gains the full 63.
    t.Smoothness = 70.0f;
    t.Vertices = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {3, 3}, {0, 3}};
    t.SmothedVertices.clear();
    EXPECT_FALSE(t.SmoothInterpolate(1, t[1], t[2], 1.0f, 0.5f, 0.5f));
    EXPECT_TRUE(t.SmothedVertices.empty());
    EXPECT_TRUE(t.SmoothInterpolate(4, t[4], t[5], 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(t.SmothedVertices.size(), 63u);
    t.Rebuild();
    auto at = std::find(t.SmothedVertices.begin(), t.SmothedVertices.end(), glm::vec2(1, 0));
    ASSERT_LT(at + 1, t.SmothedVertices.end());
    EXPECT_EQ(at[1], glm::vec2(2, 0)); // segment 1 lies inside the straight run

    // Points of one segment come out in curve-parameter order.
    t.Vertices = test::square(4);
    t.SmothedVertices.clear();
    t.SmoothInterpolate(0, t[0], t[1], 4.0f, 0.5f, 0.5f);
    for (std::size_t i = 1; i < t.SmothedVertices.size(); ++i)
        EXPECT_GT(t.SmothedVertices[i].x, t.SmothedVertices[i - 1].x);

    t.Smooth = false;
    t.Rebuild();
    EXPECT_TRUE(t.SmothedVertices.empty());
    EXPECT_EQ(t.mesh()->submeshes[0].size(), 6u);
}

// A doubled control point smooths into a pinch: the same point twice in the smoothed ring, far
// apart in order, with a small loop between. The fill still covers the loop and the rest.
TEST_F(TerrainFixture, ADoubledControlPointStillFillsCompletely) {
    auto& t = terrain({{0, 0}, {4, 0}, {6, 0}, {6, 0}, {6, 3}, {0, 3}}, test::collection(), 0, true);
    const auto& r = t.SmothedVertices;
    std::size_t first = r.size(), second = r.size();
    for (std::size_t i = 0; i < r.size() && second == r.size(); ++i)
        for (std::size_t j = i + 1; j < r.size(); ++j)
            if (r[i] == r[j]) {
                first = i;
                second = j;
                break;
            }
    ASSERT_LT(second, r.size());
    ASSERT_GT(second - first, 2u);                        // far apart in the ring, not a plain doubled point
    auto areaOf = [&](std::size_t from, std::size_t to) { // the ring r[from] .. r[to - 1]
        double s = 0;
        for (std::size_t p = to - 1, q = from; q < to; p = q++)
            s += double(r[p].x) * r[q].y - double(r[q].x) * r[p].y;
        return std::abs(s) / 2;
    };
    std::vector<glm::vec2> rest(r.begin(), r.begin() + std::ptrdiff_t(first));
    rest.insert(rest.end(), r.begin() + std::ptrdiff_t(second), r.end());
    double restArea = 0;
    for (std::size_t p = rest.size() - 1, q = 0; q < rest.size(); p = q++)
        restArea += double(rest[p].x) * rest[q].y - double(rest[q].x) * rest[p].y;
    const double expected = areaOf(first, second) + std::abs(restArea) / 2;

    const Mesh& m = meshOf(t);
    const auto& tris = m.submeshes[0];
    EXPECT_EQ(tris.size(), 3 * (r.size() - 4)); // a loop and the rest, each of its points less two
    double covered = 0;
    for (std::size_t k = 0; k < tris.size(); k += 3) {
        const glm::dvec3 a = m.vertices[tris[k]], b = m.vertices[tris[k + 1]], c = m.vertices[tris[k + 2]];
        const double signed2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_LT(signed2, 0.0); // clockwise, like every fill triangle
        covered -= signed2 / 2;
    }
    EXPECT_NEAR(covered, expected, 1e-4 * expected);
}

// A small square far from the origin: counter-clockwise, so it is filled and its top strip lies
// along its top edge.
TEST_F(TerrainFixture, ASquareFarOutKeepsItsOrientation) {
    std::vector<glm::vec2> ring = test::square(4);
    for (auto& p : ring)
        p += glm::vec2(4096.0f);
    auto& t = terrain(ring);
    const Mesh& m = meshOf(t);
    EXPECT_EQ(m.submeshes[0].size(), 6u);
    ASSERT_EQ(m.subMeshCount(), 2u);
    ASSERT_GT(m.vertices.size(), 4u);
    for (std::size_t i = 4; i < m.vertices.size(); ++i) // the strip lies around y = 4100
        EXPECT_GT(m.vertices[i].y, 4099.0f);
}

TEST(KelTerrainGeometry, NormalsProjectionsAndTextureScales) {
    EXPECT_EQ(KelTerrain::GetNormal({-4, 0, 0}, true), glm::vec3(0, 1, 0));
    EXPECT_EQ(KelTerrain::GetNormal({-4, 0, 0}, false), glm::vec3(0, -1, 0));
    EXPECT_FLOAT_EQ(KelTerrain::GetLineProjectionLength({0, 0}, {2, 0}, {5, 3}), 3.0f);
    EXPECT_FLOAT_EQ(KelTerrain::GetLineProjectionLength({1, 1}, {1, 1}, {0, 2}), std::sqrt(2.0f));

    Runtime rt;
    registerRender(rt);
    registerTerrain(rt);
    auto& t = rt.scene().createObject().addComponent<KelTerrain>();
    // 32 pixels per unit by default: a 64 x 32 image covers 2 x 1 units.
    EXPECT_EQ(t.GetTextureScale(64, 32), glm::vec3(0.5f, 1.0f, 0.0f));
    auto c = std::make_shared<KelSkinCollection>();
    c->ScreenHeight = 720;
    c->CameraOrthoSize = 5.625f; // 64 pixels per unit
    c->Skins.emplace_back("x");
    t.SetSkin(c, 0);
    EXPECT_EQ(t.GetTextureScale(TerrainTexture{"a.png", 128, 64}), glm::vec3(0.5f, 1.0f, 0.0f));
    const Segment seg = *test::segment(Segment::SegmentType::Main, {0, 0, 0.5f, 0.25f});
    EXPECT_EQ(t.GetTextureScale(TerrainTexture{"a.png", 256, 512}, &seg), glm::vec3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(t.GetTextureScale(TerrainTexture{"a.png", 256, 512}, nullptr), glm::vec3(0.0f));
}

// The outline builder's fast facing test answers exactly as the plain angle comparison, also for
// normals a hair either side of the tolerance.
TEST(KelTerrainGeometry, FacingTestMatchesTheAngleComparison) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f), jitter(-2e-6f, 2e-6f),
        length(0.001f, 100.0f);
    for (float variation : {45.0f, 10.0f, 90.0f, 0.25f, 179.9f, 200.0f, 0.0f}) {
        const float a = turn(rng);
        const glm::vec2 direction(std::cos(a), std::sin(a));
        const terrain_math::WithinAngle within(direction, variation);
        for (int i = 0; i < 2000; ++i) {
            const float off = (i % 2 ? 1.0f : -1.0f) * variation * 0.017453292f + jitter(rng) +
                              (i % 7 == 0 ? turn(rng) : 0.0f);
            const glm::vec2 v = length(rng) * glm::vec2(std::cos(a + off), std::sin(a + off));
            ASSERT_EQ(within(v), terrain_math::angleDegrees(direction, v) < variation)
                << variation << " " << off;
        }
        EXPECT_EQ(within(glm::vec2(0)), 0.0f < variation);
    }
}

// Smoothing's flatness test through the cosine answers exactly as the plain sum of angle and offset,
// also for tangents a hair either side of the bound, at the bound's ends and for zero vectors.
TEST(KelTerrainGeometry, FlatnessTestMatchesTheAngleSum) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f), jitter(-3e-6f, 3e-6f),
        length(0.001f, 100.0f), share(0.0f, 1.0f);
    for (float threshold : {1.55f, 0.05f, 5.05f, 11.4f, 0.5f}) {
        for (int i = 0; i < 4000; ++i) {
            const float a = turn(rng);
            const glm::vec2 chord = length(rng) * glm::vec2(std::cos(a), std::sin(a));
            const float offset = i % 5 == 0 ? 0.0f : threshold * share(rng);
            const float bound = (threshold - offset) * 0.017453292f;
            const float off = (i % 2 ? 1.0f : -1.0f) * bound + jitter(rng) + (i % 11 == 0 ? turn(rng) : 0.0f);
            const glm::vec2 tangent = length(rng) * glm::vec2(std::cos(a + off), std::sin(a + off));
            ASSERT_EQ(terrain_math::angleSumBelow(chord, tangent, offset, threshold),
                      terrain_math::angleDegrees(chord, tangent) + offset < threshold)
                << threshold << " " << offset << " " << off;
        }
        EXPECT_EQ(terrain_math::angleSumBelow(glm::vec2(0), glm::vec2(1, 0), 0.0f, threshold), true);
        EXPECT_EQ(terrain_math::angleSumBelow(glm::vec2(1, 0), glm::vec2(1, 0), threshold, threshold), false);
    }
}

TEST(KelTerrainGeometry, RaycastToThePlaneOfTheObject) {
    Runtime rt;
    registerRender(rt);
    registerTerrain(rt);
    auto& o = rt.scene().createObject();
    o.transform().setPosition({0, 0, 2});
    auto& t = o.addComponent<KelTerrain>();
    glm::vec2 pos(9, 9);
    EXPECT_TRUE(t.RaycastToPlane(Ray({1, 2, -5}, {0, 0, 1}), pos));
    EXPECT_EQ(pos, glm::vec2(1, 2));
    EXPECT_TRUE(t.RaycastToPlane(Ray({0, 0, -2}, {1, 1, 4}), pos));
    EXPECT_FLOAT_EQ(pos.x, 1.0f);
    pos = {9, 9};
    EXPECT_FALSE(t.RaycastToPlane(Ray({1, 2, -5}, {1, 0, 0}), pos)); // parallel
    EXPECT_EQ(pos, glm::vec2(0, 0));
    pos = {9, 9};
    EXPECT_FALSE(t.RaycastToPlane(Ray({1, 2, -5}, {0, 0, -1}), pos)); // behind
    EXPECT_EQ(pos, glm::vec2(0, 0));
}

TEST(KelTerrainContent, LoadsFromSceneFilesAndCopies) {
    test::TempDir dir;
    dir.writePng("art/fill.png", 64, 64);
    dir.write("terrain/one.skins.json", R"({"Skins": [{"Name": "plain", "_texture": "art/fill.png"}]})");
    dir.write("scenes/build.json", R"({"version": 1, "scenes": ["t"]})");
    dir.write("scenes/t.scene.json",
              R"({"version": 1, "objects": [{"id": "g", "name": "Ground", "components": [
        {"type": "MeshFilter"}, {"type": "MeshRenderer"},
        {"type": "KelTerrain", "_collection": "terrain/one.skins.json", "_skinIndex": 4, "Smooth": false,
         "_colliderType": "Collider_2D", "_color": [1, 0, 0], "Vertices": [[0, 0], [2, 0], [2, 2], [0, 2]]}]}]})");
    Runtime rt;
    rt.log().setEcho(false);
    registerAssets(rt, AssetService(dir.dir()));
    registerRender(rt);
    registerPhysics2D(rt);
    registerPhysics3D(rt);
    registerTerrain(rt);
    rt.setSceneProvider(std::make_unique<ContentLibrary>(rt, dir.dir()));
    rt.loadSceneNow(0);
    auto* t = rt.scene().findByName("Ground")->getComponent<KelTerrain>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SkinIndex(), 0);
    EXPECT_EQ(t->Collection()->AssetPath(), "terrain/one.skins.json");
    EXPECT_EQ(t->mesh()->vertices.size(), 4u);
    EXPECT_EQ(t->mesh()->uv[2], glm::vec2(1, 1));
    EXPECT_EQ(t->mesh()->colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->object().components().size(), 4u); // filter, renderer, terrain, polygon collider

    // A copy has its own mesh and shares the collection.
    SceneObject& copy = rt.copyObject(t->object());
    auto* ct = copy.getComponent<KelTerrain>();
    ASSERT_NE(ct, nullptr);
    EXPECT_NE(ct->mesh(), t->mesh());
    EXPECT_EQ(ct->Collection(), t->Collection());
    EXPECT_EQ(ct->mesh()->vertices.size(), 4u);
    EXPECT_EQ(copy.getComponents<PolygonCollider2D>().size(), 1u);

    // A missing collection is a load error of the scene, naming the field.
    dir.write("scenes/t.scene.json", R"({"version": 1, "objects": [{"id": "g", "components": [
        {"type": "KelTerrain", "_collection": "terrain/none.skins.json"}]}]})");
    try {
        rt.loadSceneNow(0);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath(), "/objects/0/components/0/_collection");
        EXPECT_NE(e.problem().find("terrain/none.skins.json"), std::string::npos) << e.what();
    }
}
