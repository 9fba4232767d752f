#include "ReferenceTriangulator.hpp"
#include "RingShapes.hpp"

#include "terrain/KelTriangulator.hpp"
#include "terrain/RingParts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tw;
using ::testing::ElementsAre;

namespace {

std::vector<glm::vec3> ring(std::initializer_list<glm::vec2> pts) {
    std::vector<glm::vec3> out;
    for (auto p : pts)
        out.emplace_back(p, 0.0f);
    return out;
}

// Signed area of one triangle in double precision: negative means clockwise.
double signedArea(const std::vector<glm::vec3>& pts, std::int32_t a, std::int32_t b, std::int32_t c) {
    const glm::dvec2 A(pts[a]), B(pts[b]), C(pts[c]);
    return 0.5 * ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x));
}

double ringArea(const std::vector<glm::vec3>& pts) {
    double s = 0;
    for (std::size_t p = pts.size() - 1, q = 0; q < pts.size(); p = q++)
        s += double(pts[p].x) * pts[q].y - double(pts[q].x) * pts[p].y;
    return 0.5 * s;
}

} // namespace

TEST(KelTriangulator, AreaIsHalfTheShoelaceSum) {
    EXPECT_FLOAT_EQ(KelTriangulator::Area(ring({{0, 0}, {2, 0}, {2, 3}, {0, 3}})), 6.0f);
    EXPECT_FLOAT_EQ(KelTriangulator::Area(ring({{0, 0}, {0, 3}, {2, 3}, {2, 0}})), -6.0f);
    EXPECT_EQ(KelTriangulator::Area({}), 0.0f);
}

TEST(KelTriangulator, InsideTriangleCountsTheBorder) {
    const glm::vec2 A(0, 0), B(4, 0), C(0, 4);
    struct Case {
        glm::vec2 p;
        bool inside;
    };
    for (auto [p, inside] :
         {Case{{1, 1}, true}, Case{{2, 0}, true}, Case{{2, 2}, true}, Case{{0, 0}, true}, Case{{4, 0}, true},
          Case{{-0.001f, 1}, false}, Case{{2.01f, 2}, false}, Case{{1, -1}, false}})
        EXPECT_EQ(KelTriangulator::InsideTriangle(A, B, C, p), inside) << p.x << "," << p.y;
}

TEST(KelTriangulator, FewerThanThreePointsGiveNothing) {
    for (std::size_t n = 0; n < 3; ++n) {
        std::vector<glm::vec3> pts(n, glm::vec3(1, 2, 0));
        bool clockwise = false;
        EXPECT_TRUE(KelTriangulator::Triangulate(pts, clockwise).empty());
        EXPECT_TRUE(clockwise);
    }
}

TEST(KelTriangulator, SquareInBothWindings) {
    bool clockwise = false;
    auto ccw = ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_THAT(KelTriangulator::Triangulate(ccw, clockwise), ElementsAre(3, 2, 1, 1, 0, 3));
    EXPECT_TRUE(clockwise);

    // Indices refer to the input order, and the triangles still turn clockwise.
    auto cw = ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    auto tris = KelTriangulator::Triangulate(cw, clockwise);
    EXPECT_FALSE(clockwise);
    EXPECT_THAT(tris, ElementsAre(0, 1, 2, 2, 3, 0));
    for (std::size_t t = 0; t < tris.size(); t += 3)
        EXPECT_LT(signedArea(cw, tris[t], tris[t + 1], tris[t + 2]), 0.0);
}

TEST(KelTriangulator, CollinearCornerIsNeverAnEarTip) {
    // Corner 1 lies on the line from 0 to 2. Each returned triangle reads w, v, u of its ear, so
    // the tip is its middle index.
    auto pts = ring({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}});
    bool clockwise = false;
    auto tris = KelTriangulator::Triangulate(pts, clockwise);
    ASSERT_EQ(tris.size(), 9u);
    bool usedAsNeighbour = false;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        EXPECT_NE(tris[t + 1], 1);
        usedAsNeighbour |= tris[t] == 1 || tris[t + 2] == 1;
    }
    EXPECT_TRUE(usedAsNeighbour);

    // All points on one line: zero area, and no corner passes the strict turn test.
    auto line = ring({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_TRUE(KelTriangulator::Triangulate(line, clockwise).empty());
    EXPECT_FALSE(clockwise);
}

TEST(KelTriangulator, PointOnAnEarsBorderBlocksIt) {
    // Corner 3 at (1, 0) lies on the diagonal from corner 0 to corner 2 of candidate ear 0-1-2.
    auto pts = ring({{0, 0}, {1, 1}, {2, 0}, {1, 0}});
    const std::vector<std::int32_t> V{2, 1, 0, 3}; // a counter-clockwise order of the ring
    ASSERT_GT(KelTriangulator::Area(ring({{2, 0}, {1, 1}, {0, 0}, {1, 0}})), 0.0f);
    EXPECT_FALSE(KelTriangulator::Snip(0, 1, 2, 4, V, pts));
    // Without corner 3 the same ear is accepted.
    EXPECT_TRUE(KelTriangulator::Snip(0, 1, 2, 3, V, pts));
}

TEST(KelTriangulator, FigureEightStopsWithAPartialUnreversedList) {
    // Two loops of different size crossing once: the ring cannot be finished.
    auto pts = ring({{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 6}, {6, 6}, {6, -2}, {5, -2}, {5, 3}, {0, 3}});
    bool clockwise = false;
    auto tris = KelTriangulator::Triangulate(pts, clockwise);
    ASSERT_FALSE(tris.empty());
    EXPECT_LT(tris.size(), 3 * (pts.size() - 2));
    // Unreversed: triangles in cutting order, each reading u, v, w and so turning counter-clockwise.
    for (std::size_t t = 0; t < tris.size(); t += 3)
        EXPECT_GT(signedArea(pts, tris[t], tris[t + 1], tris[t + 2]), 0.0);
    bool refClockwise = true;
    EXPECT_EQ(tris, test::referenceTriangulate(pts, refClockwise));
    EXPECT_EQ(clockwise, refClockwise);
}

TEST(KelTriangulator, DepthIsIgnored) {
    std::mt19937 rng(7);
    auto flat = test::starRing(rng, 60);
    auto deep = flat;
    std::uniform_real_distribution<float> z(-100.0f, 100.0f);
    for (auto& p : deep)
        p.z = z(rng);
    bool a = false, b = true;
    EXPECT_EQ(KelTriangulator::Triangulate(flat, a), KelTriangulator::Triangulate(deep, b));
    EXPECT_EQ(a, b);
}

// Random simple rings: the triangles cover the ring's area exactly once, all turn clockwise and
// every index is in range.
TEST(KelTriangulator, RandomSimpleRingsAreCoveredExactly) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> count(3, 400);
    std::uniform_real_distribution<float> turns(0.5f, 5.0f), phase(0.0f, 6.28f);
    for (int round = 0; round < 300; ++round) {
        auto pts = round % 2 ? test::starRing(rng, count(rng))
                             : test::spiralRing(count(rng), turns(rng), phase(rng));
        if (round % 4 == 1) std::reverse(pts.begin(), pts.end());
        bool clockwise = false;
        auto tris = KelTriangulator::Triangulate(pts, clockwise);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(pts.size()) + " points");
        EXPECT_EQ(clockwise, KelTriangulator::Area(pts) > 0);
        ASSERT_EQ(tris.size(), 3 * (pts.size() - 2));
        double covered = 0;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            for (int k = 0; k < 3; ++k)
                ASSERT_TRUE(tris[t + k] >= 0 && tris[t + k] < std::int32_t(pts.size()));
            const double a = signedArea(pts, tris[t], tris[t + 1], tris[t + 2]);
            EXPECT_LT(a, 0.0);
            covered -= a;
        }
        EXPECT_NEAR(covered, std::abs(ringArea(pts)), 1e-5 * std::abs(ringArea(pts)));
        EXPECT_NEAR(std::abs(ringArea(pts)), std::abs(double(KelTriangulator::Area(pts))), 1e-4 * covered);
    }
}

// The fast cutting loop must give exactly what the literal algorithm gives, on every kind of ring:
// simple, self-intersecting, with repeated and collinear points, in both windings.
TEST(KelTriangulator, MatchesTheLiteralAlgorithmBitForBit) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> count(3, 300), grid(-6, 6);
    std::uniform_real_distribution<float> coord(-50.0f, 50.0f), turns(0.5f, 6.0f), phase(0.0f, 6.28f);
    std::uniform_real_distribution<float> tiny(-1e-6f, 1e-6f);
    for (int round = 0; round < 600; ++round) {
        std::vector<glm::vec3> pts;
        const int n = count(rng);
        switch (round % 7) {
        case 0:
            pts = test::starRing(rng, n);
            break;
        case 1:
            pts = test::spiralRing(n, turns(rng), phase(rng));
            break;
        case 2: // arbitrary, mostly self-intersecting
            for (int i = 0; i < n; ++i)
                pts.emplace_back(coord(rng), coord(rng), 0.0f);
            break;
        case 3: // integer lattice: many exact collinear and repeated points
            pts = test::starRing(rng, n);
            for (auto& p : pts)
                p = glm::vec3(std::round(p.x * 6), std::round(p.y * 6), 0.0f);
            break;
        case 4: // a smooth curve with float noise: thin, nearly flat ears
            pts = test::spiralRing(n, turns(rng), phase(rng));
            for (auto& p : pts)
                p += glm::vec3(tiny(rng), tiny(rng), 0.0f);
            break;
        case 5: // random lattice points
            for (int i = 0; i < n; ++i)
                pts.emplace_back(float(grid(rng)), float(grid(rng)), 0.0f);
            break;
        default: // coordinates too large for the blocker index's exact box test
            pts = test::starRing(rng, n);
            for (auto& p : pts)
                p *= 1e20f;
            break;
        }
        if (round % 14 >= 7) std::reverse(pts.begin(), pts.end());
        bool fastClockwise = false, refClockwise = true;
        auto fast = KelTriangulator::Triangulate(pts, fastClockwise);
        auto ref = test::referenceTriangulate(pts, refClockwise);
        ASSERT_EQ(fast, ref) << "round " << round;
        ASSERT_EQ(fastClockwise, refClockwise);
    }
}

namespace {

std::vector<glm::vec3> offsetBy(std::vector<glm::vec3> pts, glm::vec2 offset) {
    for (auto& p : pts)
        p += glm::vec3(offset, 0.0f);
    return pts;
}

// A regular star of `n` corners alternating between radius 1 and 0.5.
std::vector<glm::vec3> regularStar(int n) {
    std::vector<glm::vec3> pts;
    for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * k / n, r = k % 2 ? 0.5 : 1.0;
        pts.emplace_back(float(r * std::cos(a)), float(r * std::sin(a)), 0.0f);
    }
    return pts;
}

// The triangles are complete: n - 2 of them (n counted without repeats), all clockwise, in range
// and together covering `area`.
void expectCovered(const std::vector<glm::vec3>& pts, const std::vector<std::int32_t>& tris,
                   std::size_t triangles, double area) {
    ASSERT_EQ(tris.size(), 3 * triangles);
    double covered = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(tris[t + k] >= 0 && tris[t + k] < std::int32_t(pts.size()));
        const double a = signedArea(pts, tris[t], tris[t + 1], tris[t + 2]);
        EXPECT_LT(a, 0.0);
        covered -= a;
    }
    EXPECT_NEAR(covered, area, 1e-6 * area + 1e-9);
}

} // namespace

// Far from the origin the float shoelace sum loses the area (a unit square at (4096, 4096) sums
// to 0); the orientation must still come out right, and the triangles with it.
TEST(KelTriangulator, OrientationIsRightFarFromTheOrigin) {
    const auto unit = ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    auto unitCw = unit;
    std::reverse(unitCw.begin(), unitCw.end());
    int floatWrong = 0;
    for (int offset = 100; offset <= 20000; ++offset) {
        const auto ccw = offsetBy(unit, glm::vec2(float(offset)));
        const auto cw = offsetBy(unitCw, glm::vec2(float(offset)));
        floatWrong += !(test::floatShoelaceArea(ccw) > 0);
        bool clockwise = false;
        ASSERT_THAT(KelTriangulator::Triangulate(ccw, clockwise), ElementsAre(3, 2, 1, 1, 0, 3)) << offset;
        ASSERT_TRUE(clockwise) << offset;
        ASSERT_THAT(KelTriangulator::Triangulate(cw, clockwise), ElementsAre(0, 1, 2, 2, 3, 0)) << offset;
        ASSERT_FALSE(clockwise) << offset;
        ASSERT_EQ(KelTriangulator::Area(ccw), 1.0f);
        ASSERT_EQ(KelTriangulator::Area(cw), -1.0f);
    }
    EXPECT_GT(floatWrong, 10000); // the cases above are the ones that used to fail

    struct Case {
        std::vector<glm::vec3> pts;
        glm::vec2 offset;
        double area;
    };
    for (const Case& c : {Case{regularStar(100), {10000, 10000}, 0.0},
                          Case{ring({{0, 0}, {200, 0}, {200, 1}, {0, 1}}), {100000, 100000}, 200.0}}) {
        const auto pts = offsetBy(c.pts, c.offset);
        const double area = c.area > 0 ? c.area : ringArea(offsetBy(pts, -glm::vec2(pts[0])));
        bool clockwise = false;
        auto tris = KelTriangulator::Triangulate(pts, clockwise);
        EXPECT_TRUE(clockwise);
        expectCovered(pts, tris, pts.size() - 2, area);
    }
    // Exactly zero area is not counter-clockwise, however far out.
    bool clockwise = true;
    EXPECT_TRUE(KelTriangulator::Triangulate(ring({{1e6f, 1e6f}, {1e6f + 1, 1e6f + 1}, {1e6f + 2, 1e6f + 2}}),
                                             clockwise)
                    .empty());
    EXPECT_FALSE(clockwise);
    // The smallest areas keep their sign.
    EXPECT_GT(KelTriangulator::Area(ring({{0, 0}, {1e-30f, 0}, {0, 1e-30f}})), 0.0f);
    EXPECT_LT(KelTriangulator::Area(ring({{0, 0}, {0, 1e-30f}, {1e-30f, 0}})), 0.0f);
}

// A doubled corner, a corner doubled across the seam and a ring that touches itself at one point
// are all filled completely, with indices into the ring as given.
TEST(KelTriangulator, RepeatedPointsAreFilledCompletely) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> pts;
        std::size_t triangles;
        double area;
    };
    std::vector<glm::vec3> star = regularStar(20), starDoubled = star;
    starDoubled.insert(starDoubled.begin() + 7, starDoubled[7]);
    const double starArea = ringArea(star);
    const std::vector<Case> cases{
        {"doubled corner", ring({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}), 2, 1.0},
        {"first point again at the end", ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 2, 1.0},
        {"tripled corner", ring({{0, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 1}}), 2, 1.0},
        {"a spike out and back", ring({{0, 0}, {1, 0}, {3, -1}, {1, 0}, {1, 1}, {0, 1}}), 2, 1.0},
        {"two squares touching at a corner",
         ring({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}), 4, 2.0},
        {"a loop hanging off a corner, wound the other way",
         ring({{0, 0}, {2, 0}, {3, -1}, {3, 0}, {2, 0}, {2, 2}, {0, 2}}), 3, 4.5},
        {"star with one corner doubled", starDoubled, 18, starArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool clockwise = false;
        auto tris = KelTriangulator::Triangulate(c.pts, clockwise);
        EXPECT_TRUE(clockwise);
        expectCovered(c.pts, tris, c.triangles, c.area);
        bool refClockwise = false;
        EXPECT_EQ(tris, test::referenceTriangulate(c.pts, refClockwise));

        // Given the other way round: the same cover, through the reversed indices.
        auto reversed = c.pts;
        std::reverse(reversed.begin(), reversed.end());
        tris = KelTriangulator::Triangulate(reversed, clockwise);
        EXPECT_FALSE(clockwise);
        expectCovered(reversed, tris, c.triangles, c.area);
    }
    // The doubled corner adds nothing of its own: the square's triangles, the later copy unused.
    bool clockwise = false;
    EXPECT_THAT(KelTriangulator::Triangulate(ring({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}), clockwise),
                ElementsAre(4, 3, 1, 1, 0, 4));
}

// Wherever the float shoelace sum already had the right sign and no point repeats, the output is
// exactly what it was: the ring kept whole and oriented the same way.
TEST(KelTriangulator, UnchangedWhereTheFloatOrientationWasRight) {
    std::mt19937 rng(18);
    std::uniform_int_distribution<int> count(3, 200), kind(0, 3), grid(-8, 8);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f), turns(0.5f, 4.0f), phase(0.0f, 6.28f);
    std::uniform_real_distribution<float> exponent(0.0f, 17.0f), scale(-3.0f, 1.0f);
    int compared = 0, floatWrong = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = count(rng);
        std::vector<glm::vec3> pts;
        switch (kind(rng)) {
        case 0:
            pts = test::starRing(rng, n);
            break;
        case 1:
            pts = test::spiralRing(n, turns(rng), phase(rng));
            break;
        case 2: // mostly self-intersecting
            for (int i = 0; i < n; ++i)
                pts.emplace_back(coord(rng), coord(rng), 0.0f);
            break;
        default:
            for (int i = 0; i < n; ++i)
                pts.emplace_back(float(grid(rng)), float(grid(rng)), 0.0f);
            break;
        }
        // Small rings far from the origin, where the float sum goes wrong now and then.
        const float size = std::pow(10.0f, scale(rng)), far = std::pow(2.0f, exponent(rng));
        for (auto& p : pts)
            p = glm::vec3(p.x * size + far, p.y * size - far, 0.0f);
        if (round % 2) std::reverse(pts.begin(), pts.end());
        const ring_parts::Parts parts = ring_parts::split(pts);
        if (parts.ends.size() != 1 || parts.indices.size() != pts.size()) continue; // a point repeats

        // The true sign, in double relative to the first point; rings too flat to tell are left out.
        double sum = 0, magnitude = 0;
        for (std::size_t p = pts.size() - 1, q = 0; q < pts.size(); p = q++) {
            const glm::dvec2 a = glm::dvec2(pts[p]) - glm::dvec2(pts[0]),
                             b = glm::dvec2(pts[q]) - glm::dvec2(pts[0]);
            sum += a.x * b.y - b.x * a.y;
            magnitude += std::abs(a.x * b.y) + std::abs(b.x * a.y);
        }
        if (std::abs(sum) <= 1e-12 * magnitude) continue;
        const bool trueCcw = sum > 0;
        bool oldClockwise = false, clockwise = false;
        const auto old = test::floatOrientedTriangulate(pts, oldClockwise);
        const auto now = KelTriangulator::Triangulate(pts, clockwise);
        ASSERT_EQ(clockwise, trueCcw) << "round " << round;
        if (oldClockwise != trueCcw) {
            ++floatWrong;
            continue;
        }
        ++compared;
        ASSERT_EQ(now, old) << "round " << round;
    }
    EXPECT_GT(compared, 1500);
    EXPECT_GT(floatWrong, 20);
}
