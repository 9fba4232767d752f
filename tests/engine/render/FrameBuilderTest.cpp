// The CPU side of drawing: ordering, batching into draw calls, bounds and pose blending.
#include "engine/content/AssetService.hpp"
#include "tests/engine/render/OffscreenView.hpp"

#include "engine/anim/ParticleEmitter.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FrameBuilder.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/ShaderLibrary.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <random>

namespace tw::test {
namespace {

// These tests fill a scene in a Runtime with sprites, meshes and particle emitters, run
// FrameBuilder over it without a window or GL device, and inspect the draw commands, indices and
// vertices that land in a DrawList. SetUp prepares the texture, asset and log services, sprite()
// adds objects, and build() turns the current scene into the shared list. Two tests go straight to
// a SpriteRenderer for its bounds and its captured poses, and the last one checks how sprites are
// read from and written to JSON, without the fixture.
class Frames : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.png", "b.png", "c.png"})
            folder.write(name, 16, 16, [](int, int) { return glm::u8vec4(255); });
        registerRender(rt);
        // The library belongs to the runtime's services, so this pointer is fetched after
        // registerRender and before the builder that dereferences it.
        textures = rt.service<TextureLibrary>();
        registerAssets(rt, AssetService(folder.path));
        rt.log().setEcho(false);
        builder = std::make_unique<FrameBuilder>(*textures, &rt.log());
    }
    // The fixture textures are 16 × 16 pixels, so at 16 pixels per unit each sprite is 1 × 1 unit
    // at scale 1. The returned reference lets a test change the renderer before the next build().
    SpriteRenderer& sprite(const std::string& texture, glm::vec3 pos, int order = 0) {
        SceneObject& o = rt.createObject();
        o.transform().setLocalPosition(pos);
        auto& s = o.addComponent<SpriteRenderer>();
        s.sprite = Sprite::fromTexture(texture, 16);
        s.sortingOrder = order;
        return s;
    }
    // Each call refills the same member list, so a reference kept from an earlier build shows the
    // newest frame. Read what you need from it before building again.
    const DrawList& build() {
        list.clear();
        builder->buildWorld(rt.scene(), {1280, 720}, {}, list);
        return list;
    }

    // Members are destroyed in reverse order: the builder goes before the runtime whose texture
    // library and log it was given, and the folder is removed last.
    TextureFolder folder;
    Runtime rt;
    TextureLibrary* textures = nullptr;
    std::unique_ptr<FrameBuilder> builder;
    DrawList list;
};

TEST_F(Frames, HundredsOfSpritesCostAHandfulOfDrawCalls) {
    // The fixed seed gives the same sequence of numbers on every run.
    std::mt19937 random(42);
    const char* names[] = {"a.png", "b.png", "c.png"};
    // All sprites share z = 0, so depth never separates them and only sorting order and texture
    // can start a new call.
    for (int i = 0; i < 600; ++i)
        sprite(names[random() % 3],
               {static_cast<float>(random() % 40) - 20.0f, static_cast<float>(random() % 20), 0.0f},
               static_cast<int>(random() % 2));
    const DrawList& l = build();
    EXPECT_EQ(l.drawCalls(), 6u); // two sorting orders × three textures
    // Each quad is two triangles, hence 6 indices per sprite and 3600 in all. Batching must merge
    // calls without dropping a sprite.
    EXPECT_EQ(l.indices().size(), 600u * 6u);
    // Orders are kept: every call of order 0 comes before the first of order 1, which holds the later quads.
    int lastOrder = 0;
    for (const DrawCommand& c : l.commands()) {
        const int order = c.first < 300u * 6u ? 0 : 1;
        EXPECT_GE(order, lastOrder);
        lastOrder = order;
    }
}

TEST_F(Frames, DepthOrderWinsOverBatching) {
    // Same order, alternating textures at increasing distance: far to near, so no two calls merge.
    sprite("a.png", {0, 0, 0});
    sprite("b.png", {0, 0, 1});
    sprite("a.png", {0, 0, 2});
    const DrawList& l = build();
    ASSERT_EQ(l.drawCalls(), 3u);
    EXPECT_EQ(l.commands()[0].texture, textures->id("a.png")); // z = 2, the farthest
    EXPECT_EQ(l.commands()[1].texture, textures->id("b.png"));

    // A mesh between sprites of one order splits their batch.
    rt.scene().objects()[1]->transform().setLocalPosition({0, 0, 2}); // b joins a at z = 2
    // The mesh stands at z = 1, between the sprites at z = 2 and the one at z = 0, so it has to
    // come out as the third command.
    SceneObject& m = rt.createObject();
    m.transform().setLocalPosition({0, 0, 1});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->submeshes = {{0, 1, 2}};
    m.addComponent<MeshFilter>().mesh = mesh;
    m.addComponent<MeshRenderer>().materials = {Material::make("Strata/Opaque", "c.png")};
    const DrawList& l2 = build();
    ASSERT_EQ(l2.drawCalls(), 4u); // a, b at z = 2; the mesh; a at z = 0
    EXPECT_TRUE(l2.commands()[2].mesh);
    EXPECT_EQ(l2.commands()[2].shader, ShaderLibrary::kStrataOpaque);
}

TEST_F(Frames, ParticlesAreDrawnAsFadingQuadsBatchedWithSprites) {
    sprite("a.png", {0, 0, 0});
    // With no speed and no rate, the particles stay at (2, 1) and their number is exactly what
    // emit() was asked for, which makes the counts and corners below predictable.
    auto emitter = [&](const char* texture, int order, int count) -> ParticleEmitter& {
        SceneObject& o = rt.createObject();
        o.transform().setLocalPosition({2, 1, 0});
        auto& e = o.addComponent<ParticleEmitter>();
        e.sprite = texture;
        e.sortingOrder = order;
        e.size = 0.5f;
        e.speed = 0.0f;
        e.color = {1, 0.5f, 0, 1};
        e.rate = 0.0f;
        e.lifetime = 1.0f;
        e.emit(count);
        return e;
    };
    ParticleEmitter& same = emitter("a.png", 0, 5);
    emitter("b.png", 1, 3);
    ParticleEmitter& spent = emitter("c.png", 2, 0); // nothing alive: nothing drawn
    // These four particles are alive but their emitter is disabled. Both silent emitters use a
    // texture and sorting order of their own, so drawing either would show up as a third call.
    ParticleEmitter& off = emitter("c.png", 2, 4);
    off.setEnabled(false);
    const DrawList& l = build();
    ASSERT_EQ(l.drawCalls(), 2u);
    EXPECT_EQ(l.commands()[0].texture, textures->id("a.png"));
    EXPECT_EQ(l.commands()[0].count, 6u * 6u) << "the sprite and five particles in one call";
    EXPECT_EQ(l.commands()[1].texture, textures->id("b.png"));
    EXPECT_EQ(l.commands()[1].count, 3u * 6u);
    // A particle is a size-wide square around its position, in the emitter's colour.
    const DrawVertex& v0 = l.vertices()[4];
    const DrawVertex& v2 = l.vertices()[6];
    // The sprite fills vertices 0 to 3, so 4 and 6 are opposite corners of the first particle.
    // With size 0.5 around (2, 1) they lie 0.25 away on each axis: (1.75, 0.75) and (2.25, 1.25).
    EXPECT_EQ(glm::vec2(v0.position), glm::vec2(1.75f, 0.75f));
    EXPECT_EQ(glm::vec2(v2.position), glm::vec2(2.25f, 1.25f));
    EXPECT_EQ(v0.color, DrawList::pack({1, 0.5f, 0, 1}));
    // Half way through its life it is half faded; without fading it keeps its colour.
    same.update(0.5f);
    EXPECT_EQ(build().vertices()[4].color, DrawList::pack({1, 0.5f, 0, 0.5f}));
    // No update() runs between this switch and the next build, so fading must be worked out when
    // the quad is built and not stored in the particle.
    same.fadeOut = false;
    EXPECT_EQ(build().vertices()[4].color, DrawList::pack({1, 0.5f, 0, 1}));
    EXPECT_TRUE(spent.particles().empty());
}

TEST_F(Frames, UnknownShadersAreLoggedOnceAndDrawnAsSprites) {
    SceneObject& m = rt.createObject();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Two submeshes naming the same missing shader, built twice, make four chances to log, yet one
    // line is expected. Each submesh still gets its own draw call.
    mesh->submeshes = {{0, 1, 2}, {0, 2, 1}};
    m.addComponent<MeshFilter>().mesh = mesh;
    m.addComponent<MeshRenderer>().materials = {Material::make("Strata/Glow"), Material::make("Strata/Glow")};
    build();
    build();
    ASSERT_EQ(list.drawCalls(), 2u);
    EXPECT_EQ(list.commands()[0].shader, ShaderLibrary::kSprite);
    // This counts every line in the runtime's log, so a setup step that logged something would
    // fail the test too.
    ASSERT_EQ(rt.log().lines().size(), 1u);
    EXPECT_EQ(rt.log().lines()[0].text, "No shader named \"Strata/Glow\": drawing with \"Sprite\" instead");
}

TEST_F(Frames, WorldBoundsFollowPivotScaleRotationAndTiling) {
    struct Case {
        glm::vec2 pivot;
        glm::vec3 scale;
        float angle;
        SpriteDrawMode mode;
        glm::vec3 min, max;
    };
    // In the third case the sprite spans 0..2 by 0..1 around its corner pivot. Turned by 90
    // degrees it spans -1..0 by 0..2, and moved to (3, 1) it covers 2..3 by 1..3. The tiled case
    // takes its extent from size: 6 wide around x = 3 gives 0..6, and 0.5 high from the pivot at
    // the bottom gives 1..1.5.
    for (const Case& c : std::vector<Case>{
             {{0.5f, 0.5f}, {1, 1, 1}, 0, SpriteDrawMode::Simple, {2.5f, 0.5f, 0}, {3.5f, 1.5f, 0}},
             {{0, 0}, {2, 1, 1}, 0, SpriteDrawMode::Simple, {3, 1, 0}, {5, 2, 0}},
             {{0, 0}, {2, 1, 1}, 90, SpriteDrawMode::Simple, {2, 1, 0}, {3, 3, 0}},
             {{0.5f, 0}, {1, 1, 1}, 0, SpriteDrawMode::Tiled, {0, 1, 0}, {6, 1.5f, 0}},
         }) {
        SpriteRenderer& s = sprite("a.png", {3, 1, 0}); // 16 px at 16 px per unit: 1 × 1
        s.sprite.pivot = c.pivot;
        s.drawMode = c.mode;
        // Set for every case on purpose: only the tiled one may use it, while the simple ones keep
        // the 1 × 1 extent of the texture.
        s.size = {6, 0.5f};
        s.transform().setLocalScale(c.scale);
        s.transform().setLocalAngleZ(c.angle);
        const Bounds b = s.bounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b.min()[i], c.min[i], 1e-5) << "axis " << i << " angle " << c.angle;
            EXPECT_NEAR(b.max()[i], c.max[i], 1e-5) << "axis " << i << " angle " << c.angle;
        }
    }
    // Without its texture a sprite has no size: its bounds shrink to its position.
    SpriteRenderer& missing = sprite("gone.png", {7, 7, 0});
    EXPECT_EQ(missing.bounds().size(), glm::vec3(0.0f));
}

TEST_F(Frames, PosesBlendBetweenStepsUnlessMovedOutsideThem) {
    SpriteRenderer& s = sprite("a.png", {0, 0, 0});
    Transform& t = s.transform();
    s.poses().capture(t);
    t.setLocalPosition({1, 0, 0});
    s.poses().capture(t);
    // The two captures hold x = 0 and x = 1, so a quarter of the way gives 0.25 and a factor of 1
    // gives the latest pose.
    EXPECT_NEAR(s.poses().drawPose(t, 0.25f).position.x, 0.25f, 1e-6);
    EXPECT_NEAR(s.poses().drawPose(t, 1.0f).position.x, 1.0f, 1e-6);
    s.poses().capture(t); // a step without motion: nothing to blend
    EXPECT_NEAR(s.poses().drawPose(t, 0.25f).position.x, 1.0f, 1e-6);
    t.setLocalPosition({5, 0, 0}); // moved by a frame handler after the step: shown where it is
    EXPECT_NEAR(s.poses().drawPose(t, 0.25f).position.x, 5.0f, 1e-6);

    // Through the builder: interpolation on draws the blended pose.
    s.poses().reset();
    t.setLocalPosition({0, 0, 0});
    s.poses().capture(t);
    t.setLocalPosition({2, 0, 0});
    s.poses().capture(t);
    list.clear();
    // build() passes default interpolation settings, so this test calls a builder itself with
    // blending on at factor 0.5. Halfway between the captured 0 and 2 is x = 1.
    FrameBuilder(*textures).buildWorld(rt.scene(), {1280, 720}, {true, 0.5f}, list);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_NEAR(list.vertices()[0].position.x, 1.0f - 0.5f,
                1e-5); // bottom-left corner of a 1 × 1 sprite at x = 1
}

TEST(SpriteField, ContentErrorsNameTheProblem) {
    // A context that finds no object and no layer is enough, because none of the sprite values
    // here refers to either.
    struct NoScene : FieldContext {
        SceneObject* resolveObject(std::string_view) override { return nullptr; }
        int layerIndex(std::string_view) override { return -1; }
    } ctx;
    struct Case {
        nlohmann::json value;
        std::string message, where;
    };
    // The expected location is a path inside the value being read, with array positions counted
    // from 0: "/rect/2" is the third number. An empty path means the value as a whole.
    for (const Case& c : std::vector<Case>{
             {{{"texture", "a.png"}, {"pixelsPerUnit", 0}},
              "pixelsPerUnit must be above 0",
              "/pixelsPerUnit"},
             {{{"rect", {0, 0, 4, 4}}}, "a sprite needs a \"texture\"", ""},
             {{{"texture", "a.png"}, {"pivto", {0, 0}}}, "unknown sprite key \"pivto\"", "/pivto"},
             {{{"texture", "a.png"}, {"rect", {0, 0, "w", 4}}}, "expected a number", "/rect/2"},
             {12, "expected a texture path or a sprite object, found number", ""},
         }) {
        Sprite s;
        try {
            FieldCodec<Sprite>::read(c.value, s, ctx);
            // Reached only when read() accepts the bad value. The failure is recorded with that
            // JSON and the loop goes on to the next case.
            ADD_FAILURE() << c.value.dump();
        } catch (const FieldError& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.where, c.where);
        }
    }
    Sprite s;
    FieldCodec<Sprite>::read({{"texture", "a.png"}, {"rect", {1, 2, 3, 4}}, {"pivot", {0, 1}}}, s, ctx);
    EXPECT_EQ(FieldCodec<Sprite>::write(s)["rect"], nlohmann::json({1, 2, 3, 4}));
    // A sprite made from just a texture path is written in the short form, the bare string,
    // instead of an object.
    EXPECT_EQ(FieldCodec<Sprite>::write(Sprite::fromTexture("x.png")), "x.png");
}

} // namespace
} // namespace tw::test
