// Rebuild of a smoothed terrain (default smoothness 70) with 10, 100 and 1,000 control points:
// a stretch of hilly ground closed underneath, skinned with a top outline and two side outlines
// (caps included), so that smoothing, triangulation and the strips all take part.
#include "terrain/KelTerrain.hpp"
#include "terrain/TerrainModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/render/RenderModule.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::shared_ptr<tw::Segment> segment(tw::Segment::SegmentType type, tw::AtlasRect rect) {
    auto s = std::make_shared<tw::Segment>(type);
    s->TextureRect = rect;
    s->SetTextureGUID("bench");
    return s;
}

std::shared_ptr<tw::KelSkinCollection> collection() {
    using Type = tw::Segment::SegmentType;
    auto c = std::make_shared<tw::KelSkinCollection>();
    // The skin takes a raw pointer to its collection. The collection sits on the heap behind the
    // shared pointer, so that address stays valid when the function returns.
    tw::Skin skin("grass", c.get());
    skin.SetTexture(std::make_shared<tw::TerrainTexture>(tw::TerrainTexture{"fill.png", 256, 256}));
    skin.SetOutlineAtlasTexture(
        std::make_shared<tw::TerrainTexture>(tw::TerrainTexture{"atlas.png", 512, 256}));
    for (auto side :
         {tw::Outline::SideOption::Top, tw::Outline::SideOption::Left, tw::Outline::SideOption::Right}) {
        tw::Outline o;
        o.SetSide(side);
        // The three rects lie edge to edge in the atlas: the left cap ends at 0.0625 where the
        // main part starts, and 0.0625 + 0.25 = 0.3125 is where the right cap starts.
        o.SetLeftCapSegment(segment(Type::LeftCap, {0.0f, 0.75f, 0.0625f, 0.25f}));
        o.SetMainSegment(segment(Type::Main, {0.0625f, 0.75f, 0.25f, 0.25f}));
        o.SetRightCapSegment(segment(Type::RightCap, {0.3125f, 0.75f, 0.0625f, 0.25f}));
        skin.Outlines.push_back(o);
    }
    c->Skins.push_back(std::move(skin));
    return c;
}

// Ring of ground with two bottom corners. For 10 points, 8 go on top at x = 21 down to 0, then
// come (0, -4) and (21, -4). Heights stay at 2 or more, above the bottom at -4, so the ring does
// not cross itself. Needs at least 4 points: with 3, both bottom corners would fall on x = 0.
std::vector<glm::vec2> hills(int controlPoints) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> height(2.0f, 6.0f);
    std::vector<glm::vec2> ring;
    const int top = controlPoints - 2;
    for (int i = 0; i < top; ++i)
        ring.emplace_back(3.0f * float(top - 1 - i), height(rng)); // right to left: counter-clockwise
    ring.emplace_back(0.0f, -4.0f);
    ring.emplace_back(3.0f * float(top - 1), -4.0f);
    return ring;
}

void BM_RebuildSmoothedTerrain(benchmark::State& state) {
    tw::Runtime rt;
    rt.log().setEcho(false);
    tw::registerRender(rt);
    tw::registerTerrain(rt);
    auto& t = rt.scene().createObject("ground").addComponent<tw::KelTerrain>();
    t.Vertices = hills(int(state.range(0)));
    t.SetSkin(collection(), 0);
    for (auto _ : state) {
        // Called directly, with no frame run, so the loop times the rebuild alone.
        t.Rebuild();
        benchmark::DoNotOptimize(t.mesh()->vertices.data());
    }
    state.counters["ring"] = double(t.SmothedVertices.size());
    // Counts the fill as one vertex per smoothed ring point; what remains of the mesh is put down
    // to the strips.
    state.counters["strip_vertices"] = double(t.mesh()->vertices.size() - t.SmothedVertices.size());
}

} // namespace

BENCHMARK(BM_RebuildSmoothedTerrain)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
