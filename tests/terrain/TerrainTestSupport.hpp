#pragma once

#include "TerrainFixtures.hpp"

#include "terrain/KelTerrain.hpp"
#include "terrain/TerrainModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Physics2DModule.hpp"
#include "engine/physics3d/Physics3DModule.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderModule.hpp"

#include <gtest/gtest.h>

namespace tw::test {

using Type = Segment::SegmentType;

/// An outline facing `side` whose main image is 32 x 32 pixels of a 128 x 64 atlas (one world unit
/// at the default 32 pixels per unit), with 16-pixel caps (half a unit) on either side.
inline Outline outline(Outline::SideOption side, bool caps = true) {
    Outline o;
    o.SetSide(side);
    o.SetMainSegment(segment(Type::Main, {0.25f, 0.5f, 0.25f, 0.5f}, "main"));
    o.SetLeftCapSegment(segment(Type::LeftCap, {0.0f, 0.5f, 0.125f, 0.5f}, caps ? "left" : ""));
    o.SetRightCapSegment(segment(Type::RightCap, {0.5f, 0.5f, 0.125f, 0.5f}, caps ? "right" : ""));
    return o;
}

/// Skins: 0 "grass" (fill, atlas, a top outline), 1 "rock" (fill and an outline but no atlas),
/// 2 "bare" (nothing at all).
inline std::shared_ptr<KelSkinCollection> collection() {
    auto c = std::make_shared<KelSkinCollection>();
    Skin grass("grass", c.get());
    grass.SetTexture(texture("art/terrain/grass_fill.png", 64, 64));
    grass.SetOutlineAtlasTexture(texture("art/terrain/grass_outline.png", 128, 64));
    grass.Outlines.push_back(outline(Outline::SideOption::Top));
    Skin rock("rock", c.get());
    rock.SetTexture(texture("art/terrain/rock_fill.png", 32, 32));
    rock.Outlines.push_back(outline(Outline::SideOption::Left));
    c->Skins = {grass, rock, Skin("bare", c.get())};
    return c;
}

inline std::vector<glm::vec2> square(float size) {
    return {{0, 0}, {size, 0}, {size, size}, {0, size}};
}

struct TerrainFixture : ::testing::Test {
    Runtime rt;
    TerrainFixture() {
        rt.log().setEcho(false);
        registerRender(rt);
        registerPhysics2D(rt);
        registerPhysics3D(rt);
        registerTerrain(rt);
    }
    /// A terrain built from `points` with skin `skin` of `c` (already rebuilt once).
    KelTerrain& terrain(std::vector<glm::vec2> points, std::shared_ptr<KelSkinCollection> c = collection(),
                        int skin = 0, bool smooth = false) {
        auto& o = rt.scene().createObject("ground");
        auto& t = o.addComponent<KelTerrain>();
        t.Vertices = std::move(points);
        t.Smooth = smooth;
        t.SetSkin(std::move(c), skin);
        return t;
    }
    static const Mesh& meshOf(const KelTerrain& t) { return *t.mesh(); }
    static const std::vector<std::shared_ptr<Material>>& materialsOf(const KelTerrain& t) {
        return t.getComponent<MeshRenderer>()->materials;
    }
};

} // namespace tw::test
