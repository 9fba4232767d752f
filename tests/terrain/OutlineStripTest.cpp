#include "TerrainTestSupport.hpp"

#include <gmock/gmock.h>

#include <random>

using namespace tw;
using test::TerrainFixture;
using Side = Outline::SideOption;

namespace {

// The strip part (submesh 1) of a terrain's mesh, with indices relative to its own vertices.
struct Strip {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;
    std::size_t sections() const { return vertices.size() / 2; }
    glm::vec2 centre(std::size_t k) const { return glm::vec2(vertices[2 * k] + vertices[2 * k + 1]) * 0.5f; }
    float thickness(std::size_t k) const { return glm::distance(vertices[2 * k], vertices[2 * k + 1]); }
};

Strip stripOf(const KelTerrain& t) {
    const Mesh& m = *t.mesh();
    Strip s;
    EXPECT_EQ(m.subMeshCount(), 2u);
    if (m.subMeshCount() != 2) return s;
    const std::size_t fill = (t.Smooth ? t.SmothedVertices : t.Vertices).size();
    s.vertices.assign(m.vertices.begin() + static_cast<std::ptrdiff_t>(fill), m.vertices.end());
    s.uv.assign(m.uv.begin() + static_cast<std::ptrdiff_t>(fill), m.uv.end());
    for (auto i : m.submeshes[1])
        s.triangles.push_back(i - static_cast<std::uint32_t>(fill));
    return s;
}

// A collection of one skin whose outlines are `outlines` (atlas 128 x 64, see test::outline).
std::shared_ptr<KelSkinCollection> skinWith(std::vector<Outline> outlines) {
    auto c = std::make_shared<KelSkinCollection>();
    Skin s("s", c.get());
    s.SetOutlineAtlasTexture(test::texture("art/atlas.png", 128, 64));
    s.Outlines = std::move(outlines);
    c->Skins.push_back(std::move(s));
    return c;
}

double signedArea(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

} // namespace

// The square (0,0) (4,0) (4,4) (0,4), one outline facing up, 1 x 1 unit images with half-unit caps.
TEST_F(TerrainFixture, SquareTopStripVertexByVertex) {
    auto& t = terrain(test::square(4), skinWith({test::outline(Side::Top)}));
    const Strip s = stripOf(t);
    struct Section {
        float x; // the centre line runs along y = 4, right to left
        float u; // atlas x of both points
    };
    // Left cap (atlas x 0 .. 0.125), four copies of the main image (0.25 .. 0.5) with cuts at
    // x = 3, 2, 1, right cap (0.5 .. 0.625).
    const std::vector<Section> expected{{4.5f, 0.0f},  {4.0f, 0.125f}, {4.0f, 0.25f}, {3.0f, 0.5f},
                                        {3.0f, 0.25f}, {2.0f, 0.5f},   {2.0f, 0.25f}, {1.0f, 0.5f},
                                        {1.0f, 0.25f}, {0.0f, 0.5f},   {0.0f, 0.5f},  {-0.5f, 0.625f}};
    ASSERT_EQ(s.sections(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("section " + std::to_string(k));
        EXPECT_EQ(s.vertices[2 * k], glm::vec3(expected[k].x, 4.5f, 0.0f));     // outer
        EXPECT_EQ(s.vertices[2 * k + 1], glm::vec3(expected[k].x, 3.5f, 0.0f)); // inner
        EXPECT_EQ(s.uv[2 * k], glm::vec2(expected[k].u, 1.0f));
        EXPECT_EQ(s.uv[2 * k + 1], glm::vec2(expected[k].u, 0.5f));
    }
    std::vector<std::uint32_t> quads;
    for (std::uint32_t b : {0u, 4u, 8u, 12u, 16u, 20u})
        quads.insert(quads.end(), {b, b + 1, b + 2, b + 3, b + 2, b + 1});
    EXPECT_EQ(s.triangles, quads);
    for (std::size_t i = 0; i < s.triangles.size(); i += 3)
        EXPECT_LT(signedArea(s.vertices[s.triangles[i]], s.vertices[s.triangles[i + 1]],
                             s.vertices[s.triangles[i + 2]]),
                  0.0);
    EXPECT_EQ(t.mesh()->colors.back(), glm::vec4(1));

    // Invalid caps are left out: the main part ends flush with the edge.
    t.SetSkin(skinWith({test::outline(Side::Top, false)}), 0);
    const Strip bare = stripOf(t);
    ASSERT_EQ(bare.sections(), 8u);
    EXPECT_EQ(bare.centre(0), glm::vec2(4, 4));
    EXPECT_EQ(bare.centre(7), glm::vec2(0, 4));
}

TEST_F(TerrainFixture, EdgesBelongOnlyStrictlyWithinTheVariation) {
    // A diamond: every edge normal lies exactly 45 degrees from straight up or down.
    const std::vector<glm::vec2> diamond{{0, -4}, {4, 0}, {0, 4}, {-4, 0}};
    auto& t = terrain(diamond, skinWith({test::outline(Side::Top)}));
    EXPECT_TRUE(stripOf(t).vertices.empty());
    Outline wider = test::outline(Side::Top);
    wider.Variation = 45.001f;
    t.SetSkin(skinWith({wider}), 0);
    EXPECT_FALSE(stripOf(t).vertices.empty());

    // A missing or zero-sized main image: the outline is skipped.
    Outline noMain;
    noMain.SetLeftCapSegment(test::segment(test::Type::LeftCap, {0, 0, 0.1f, 0.1f}));
    Outline zeroMain = test::outline(Side::Top);
    zeroMain.SetMainSegment(test::segment(test::Type::Main, {0.25f, 0.5f, 0.0f, 0.5f}));
    t.SetSkin(skinWith({noMain, zeroMain}), 0);
    const Strip none = stripOf(t);
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_TRUE(none.triangles.empty());
}

TEST_F(TerrainFixture, AnAllEdgesStripHasNoCapsAndAMitredSeam) {
    // A new outline's Direction (0, 0) matches every edge.
    Outline all;
    all.SetMainSegment(test::segment(test::Type::Main, {0.25f, 0.5f, 0.25f, 0.5f}));
    all.SetLeftCapSegment(test::segment(test::Type::LeftCap, {0.0f, 0.5f, 0.125f, 0.5f}));
    all.SetRightCapSegment(test::segment(test::Type::RightCap, {0.5f, 0.5f, 0.125f, 0.5f}));
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise ring" : "counter-clockwise ring");
        auto ring = test::square(4);
        if (reversed) std::reverse(ring.begin(), ring.end());
        auto& t = terrain(ring, skinWith({all}));
        const Strip s = stripOf(t);
        // 16 units, 16 copies: 15 cuts (a copy ending right at a corner is cut there).
        int cuts = 0;
        for (std::size_t k = 0; k + 1 < s.sections(); ++k)
            cuts += s.centre(k) == s.centre(k + 1) && s.uv[2 * k].x == 0.5f && s.uv[2 * k + 2].x == 0.25f;
        EXPECT_EQ(cuts, 15);
        EXPECT_EQ(s.centre(0), ring[0]);
        EXPECT_EQ(s.centre(s.sections() - 1), ring[0]); // closes where it started
        EXPECT_EQ(s.uv[0].x, 0.25f);                    // TextureCoordX 0 ...
        EXPECT_EQ(s.uv[s.uv.size() - 1].x, 0.5f);       // ... and 1 at the seam
        // The seam cross-section is mitred: diagonal, with the strip's full thickness.
        const glm::vec3 across = s.vertices[0] - s.vertices[1];
        EXPECT_NEAR(std::abs(across.x), std::abs(across.y), 1e-6f);
        EXPECT_NEAR(s.thickness(0), 1.0f, 1e-6f);
        EXPECT_EQ(s.vertices[0], s.vertices[s.vertices.size() - 2]);
        // Outward is outward whichever way the ring runs: the outer point lies off the square.
        EXPECT_TRUE(s.vertices[0].x < 0 || s.vertices[0].y < 0);
        // Clockwise, or flat where a copy ends right at a corner and is cut there.
        for (std::size_t i = 0; i < s.triangles.size(); i += 3)
            EXPECT_LE(signedArea(s.vertices[s.triangles[i]], s.vertices[s.triangles[i + 1]],
                                 s.vertices[s.triangles[i + 2]]),
                      0.0);
    }
}

TEST_F(TerrainFixture, ShortRunsAreDroppedAndShortGapsBridged) {
    auto sectionsAt = [](const Strip& s, float y) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < s.sections(); ++i)
            k += s.centre(i).y == y;
        return k;
    };
    const Outline top = test::outline(Side::Top, false);
    // A top edge of 0.5 (thinner than the strip) followed by a side: dropped; the long top survives.
    auto& dropped = terrain({{0, 0}, {4, 0}, {4, 3}, {3.5f, 3}, {3.5f, 6}, {0, 6}}, skinWith({top}));
    EXPECT_EQ(sectionsAt(stripOf(dropped), 3.0f), 0u);
    EXPECT_EQ(sectionsAt(stripOf(dropped), 6.0f), stripOf(dropped).sections());

    // The same short top edge as the ring's last edge is dropped just the same.
    auto& last = terrain({{0, 6}, {0, 0}, {4, 0}, {4, 3}, {0.5f, 3}, {0.5f, 6}}, skinWith({top}));
    EXPECT_EQ(sectionsAt(stripOf(last), 6.0f), 0u);
    EXPECT_EQ(sectionsAt(stripOf(last), 3.0f), stripOf(last).sections());

    // A top cut in two by the ring's start is measured whole: halves of 0.4 (0.8 in all) are
    // dropped, halves of 0.6 (1.2 in all) both stay, meeting at the seam without caps.
    auto& thin = terrain({{0.4f, 4}, {0, 4}, {0, 0}, {0.8f, 0}, {0.8f, 4}}, skinWith({top}));
    EXPECT_EQ(stripOf(thin).sections(), 0u);
    auto& split = terrain({{0.6f, 4}, {0, 4}, {0, 0}, {1.2f, 0}, {1.2f, 4}}, skinWith({top}));
    const Strip halves = stripOf(split);
    EXPECT_EQ(sectionsAt(halves, 4.0f), halves.sections());
    ASSERT_EQ(halves.sections(), 2u * 2u);
    EXPECT_EQ(halves.centre(0), glm::vec2(0.6f, 4));
    EXPECT_EQ(halves.centre(1), glm::vec2(0, 4));
    EXPECT_EQ(halves.centre(2), glm::vec2(1.2f, 4));
    EXPECT_EQ(halves.centre(3), glm::vec2(0.6f, 4));

    // A step of 0.5 between two top edges is bridged: one strip over 4 + 0.5 + 4 units, fitted
    // with 8 copies (8.5 rounds to even), the step's cross-sections mitred.
    auto& bridged = terrain({{0, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 4.5f}, {0, 4.5f}}, skinWith({top}));
    const Strip s = stripOf(bridged);
    ASSERT_EQ(s.sections(), 3u + 7u * 2u + 1u);
    EXPECT_EQ(s.centre(0), glm::vec2(8, 4));
    EXPECT_EQ(s.centre(s.sections() - 1), glm::vec2(0, 4.5f));
    for (glm::vec2 corner : {glm::vec2(4, 4), glm::vec2(4, 4.5f)}) {
        std::size_t found = 0;
        for (std::size_t k = 0; k < s.sections(); ++k)
            if (s.centre(k) == corner) {
                const glm::vec3 across = s.vertices[2 * k] - s.vertices[2 * k + 1];
                EXPECT_NEAR(across.x, across.y, 1e-6f); // mitred between up and right
                ++found;
            }
        EXPECT_EQ(found, 1u);
    }
}

TEST_F(TerrainFixture, RunsMeetingAcrossTheSeamShareTheirMitre) {
    // The ring starts in the middle of the top: edges 0 and 3 are both top edges.
    const std::vector<glm::vec2> ring{{2, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}};
    auto& t = terrain(ring, skinWith({test::outline(Side::Top)}));
    const Strip s = stripOf(t);
    // Edge 0 (2 units: 2 copies) then edge 4 (2 units), no caps at the seam point (2, 4), caps at
    // the far ends (0, 4) and (4, 4).
    ASSERT_EQ(s.sections(), 2u * (1u + 1u * 2u + 1u + 2u));
    EXPECT_EQ(s.centre(0), glm::vec2(2, 4));                // strip of edge 0 starts at the seam...
    EXPECT_EQ(s.centre(s.sections() - 1), glm::vec2(2, 4)); // ... strip of edge 4 ends there
    EXPECT_EQ(s.centre(4), glm::vec2(0, 4));                // a right cap at the far end
    EXPECT_EQ(s.vertices[0], glm::vec3(2, 4.5f, 0));        // the shared (straight) normal
}

TEST_F(TerrainFixture, TilesFitAWholeNumberOfCopies) {
    struct Case {
        float length;
        int copies;
        float imageWidth; // of the main image, in atlas widths (0.25: one unit)
    };
    // 1.2 units of an image 3 units wide: 0.4 of a copy, still one copy.
    for (auto [length, copies, imageWidth] :
         {Case{2.4f, 2, 0.25f}, Case{1.2f, 1, 0.75f}, Case{2.5f, 2, 0.25f}, Case{3.5f, 4, 0.25f},
          Case{1.6f, 2, 0.25f}}) {
        SCOPED_TRACE(length);
        // A top edge of the given length, the strip one unit thick.
        Outline top = test::outline(Side::Top, false);
        top.SetMainSegment(test::segment(test::Type::Main, {0.25f, 0.5f, imageWidth, 0.5f}, "main"));
        auto& t = terrain({{0, 2}, {0, 0}, {length, 0}, {length, 2}}, skinWith({top}));
        const Strip s = stripOf(t);
        ASSERT_GT(s.sections(), 0u);
        const float right = 0.25f + imageWidth;
        // Every copy but the last ends at a cut: two sections at one place, coordinates 1 then 0.
        int cuts = 0;
        for (std::size_t k = 1; k + 1 < s.sections(); ++k)
            if (s.centre(k) == s.centre(k + 1) && s.uv[2 * k].x == right && s.uv[2 * k + 2].x == 0.25f)
                ++cuts;
        EXPECT_EQ(cuts + 1, copies);
        EXPECT_EQ(s.uv.front().x, 0.25f);
        EXPECT_EQ(s.uv.back().x, right);
    }
}

TEST_F(TerrainFixture, DisplacementMovesTheStripAcrossTheEdge) {
    struct Case {
        float displacement;
        float outer, inner;
    };
    for (auto [d, outer, inner] : {Case{1, 5, 4}, Case{-1, 4, 3}, Case{0.5f, 4.75f, 3.75f}}) {
        Outline o = test::outline(Side::Top, false);
        o.Displacement = d;
        auto& t = terrain(test::square(4), skinWith({o}));
        const Strip s = stripOf(t);
        ASSERT_FALSE(s.vertices.empty());
        for (std::size_t k = 0; k < s.sections(); ++k) {
            EXPECT_EQ(s.vertices[2 * k].y, outer);
            EXPECT_EQ(s.vertices[2 * k + 1].y, inner);
        }
    }
}

TEST_F(TerrainFixture, LaterOutlinesComeFirstAndStripsFollowTheRing) {
    auto& t =
        terrain(test::square(4), skinWith({test::outline(Side::Top, false), test::outline(Side::Right, false),
                                           test::outline(Side::Bottom, false)}));
    const Strip s = stripOf(t);
    ASSERT_EQ(s.sections(), 3u * 8u);
    EXPECT_EQ(s.centre(0), glm::vec2(0, 0));  // bottom (the last outline) first
    EXPECT_EQ(s.centre(8), glm::vec2(4, 0));  // then the right side
    EXPECT_EQ(s.centre(16), glm::vec2(4, 4)); // then the top
}

// On rings of every shape both windings give strips whose quads turn clockwise and whose points
// are all finite; on a convex ring (no folds at concave corners) every quad does.
TEST_F(TerrainFixture, StripsStayFiniteAndTurnClockwiseOnConvexRings) {
    std::mt19937 rng(5);
    Outline up = test::outline(Side::Top), right = test::outline(Side::Right),
            down = test::outline(Side::Bottom);
    for (int round = 0; round < 40; ++round) {
        std::vector<glm::vec2> ring;
        const int n = 8 + round;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * float(i) / float(n);
            ring.emplace_back(6.0f * std::cos(a), 6.0f * std::sin(a));
        }
        if (round % 2) std::reverse(ring.begin(), ring.end());
        auto& t = terrain(ring, skinWith({up, right, down}), 0, round % 3 == 0);
        const Strip s = stripOf(t);
        ASSERT_FALSE(s.vertices.empty());
        for (const auto& v : s.vertices)
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        for (std::size_t i = 0; i < s.triangles.size(); i += 3) {
            ASSERT_LT(s.triangles[i + 2], s.vertices.size());
            EXPECT_LE(signedArea(s.vertices[s.triangles[i]], s.vertices[s.triangles[i + 1]],
                                 s.vertices[s.triangles[i + 2]]),
                      1e-9);
        }
    }
}
