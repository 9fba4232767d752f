// Draws small scenes offscreen and reads the pixels back.
#include "engine/content/AssetService.hpp"
#include "tests/engine/render/OffscreenView.hpp"

#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/RenderSystem.hpp"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// Each test describes a scene as JSON, and draw() adds a camera, loads the scene through
// ContentLibrary, runs one runtime frame, renders it with RenderSystem into an offscreen GL device
// and returns the pixels. The tests then sample points given in world units, which world()
// converts with the scene's own camera, and compare them within the tolerance of near(). A scene
// must have been drawn before world() can be used, since the camera comes from it. A second
// fixture repeats the basic check on an OpenGL ES context.
const glm::u8vec4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};
// Read-back colours are held as int vectors, so near() can subtract channels without wrapping
// below zero.
const glm::ivec4 kRedPx{255, 0, 0, 255}, kGreenPx{0, 255, 0, 255}, kBluePx{0, 0, 255, 255};

class RenderPixels : public ::testing::Test {
protected:
    // The order matters: the view needs the texture library that registerRender provides, and the
    // render system can be attached only once the view has created its device. The textures are 8
    // × 8 pixels, which at 8 pixels per unit makes sprites of 1 × 1 unit.
    void SetUp() override {
        folder.write("red.png", 8, 8, [](int, int) { return kRed; });
        folder.write("white.png", 8, 8, [](int, int) { return kWhite; });
        folder.write("halves.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
        registerRender(rt);
        textures = rt.service<TextureLibrary>();
        registerAssets(rt, AssetService(folder.path));
        view.open(*textures, gles);
        system = &rt.addSystem<RenderSystem>(*textures, &rt.log());
        system->attach(view.device.get());
    }

    /// Loads `objects` with a camera (size 5, blue background) at the origin and draws one frame.
    Image draw(nlohmann::json objects) {
        // A braced list of one object is that object under clang but an array of it under gcc.
        if (objects.is_object()) objects = nlohmann::json::array({objects});
        // The camera stands at z = -10 and looks along +z, so objects at z = 0 are in front of it.
        // Size 5 is half the visible height: 10 units over 180 pixels make 18 pixels per unit.
        objects.push_back(
            {{"id", "cam"},
             {"tag", "MainCamera"},
             {"transform", {{"position", {0, 0, -10}}}},
             {"components", {{{"type", "Camera"}, {"size", 5}, {"backgroundColor", {0, 0, 1, 1}}}}}});
        ContentLibrary content(rt, TW_CONTENT_DIR);
        rt.setScene(content.buildFromJson({{"version", 1}, {"objects", objects}}, "fixture", "fixture", -1));
        rt.runFrame(1.0 / 60.0);
        system->renderFrame(rt, view.size);
        return view.device->readPixels(view.size);
    }
    /// The pixel showing world point (x, y).
    glm::ivec4 world(const Image& img, float x, float y) {
        // The result counts pixels from the top left, as at() expects, and the casts pick the
        // pixel that contains the point.
        const glm::vec2 p = Camera::main(rt.scene())->worldToScreen({x, y, 0}, view.size);
        return at(img, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static nlohmann::json sprite(const std::string& id, glm::vec3 pos, const std::string& texture,
                                 nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json c{{"type", "SpriteRenderer"},
                         {"sprite", {{"texture", texture}, {"pixelsPerUnit", 8}}}};
        // Keys in extra land on the component and replace equal ones whole. Passing a "sprite" key
        // would therefore drop the texture and pixelsPerUnit set above.
        c.update(extra);
        return {{"id", id}, {"transform", {{"position", {pos.x, pos.y, pos.z}}}}, {"components", {c}}};
    }

    // SetUp reads this flag when it opens the view, so a derived fixture has to set it in its
    // constructor.
    bool gles = false;
    TextureFolder folder;
    Runtime rt;
    TextureLibrary* textures = nullptr;
    // Declared after the runtime and so destroyed before it: the device goes while the texture
    // library it was built on still exists.
    OffscreenView view;
    RenderSystem* system = nullptr;
};

TEST_F(RenderPixels, SpriteShowsItsTextureWhereItStandsOverTheBackground) {
    Image img = draw({sprite("s", {2, 1, 0}, "red.png")});
    EXPECT_PRED2(near, world(img, 2.0f, 1.0f), kRedPx);
    // The sprite covers x from 1.5 to 2.5, so 2.4 lies about 2 pixels inside the edge and 2.7
    // about 4 pixels outside, clear of edge rounding.
    EXPECT_PRED2(near, world(img, 2.4f, 1.4f), kRedPx);  // a 1 × 1 unit square around its pivot
    EXPECT_PRED2(near, world(img, 2.7f, 1.0f), kBluePx); // outside it
    EXPECT_PRED2(near, world(img, 0.0f, 0.0f), kBluePx);
    EXPECT_EQ(system->stats().drawCalls, 1);
}

TEST_F(RenderPixels, ColourFlipSortingOrderAndDepthDecideWhatIsSeen) {
    Image img = draw({
        sprite("tint", {-3, 2, 0}, "white.png", {{"color", {0, 1, 0, 1}}}),
        sprite("flip", {0, 2, 0}, "halves.png", {{"flipX", true}}),
        // Same place: the higher sorting order is drawn over the lower one whatever the list order.
        sprite("over", {3, 2, 0}, "red.png", {{"sortingOrder", 1}}),
        sprite("under", {3, 2, 0}, "white.png", {{"sortingOrder", 0}, {"color", {0, 1, 0, 1}}}),
        // Same order: the nearer one (smaller z, the camera looks along +z) is on top.
        sprite("near", {-3, -2, 0}, "red.png"),
        sprite("far", {-3, -2, 5}, "white.png", {{"color", {0, 1, 0, 1}}}),
    });
    EXPECT_PRED2(near, world(img, -3.0f, 2.0f), kGreenPx);
    EXPECT_PRED2(near, world(img, -0.3f, 2.0f), kGreenPx); // mirrored: the green half is on the left
    EXPECT_PRED2(near, world(img, 0.3f, 2.0f), kRedPx);
    EXPECT_PRED2(near, world(img, 3.0f, 2.0f), kRedPx);
    // The nearer sprite is listed first, so drawing in list order would leave green on top here.
    EXPECT_PRED2(near, world(img, -3.0f, -2.0f), kRedPx);
}

TEST_F(RenderPixels, MeshRepeatsItsTextureAndStrataShadersBlendOrNot) {
    // A uMax above 1 runs past the texture's edge and makes it repeat: 2 gives two copies across
    // the quad.
    auto quad = [](float x0, float x1, float y0, float y1, float uMax) {
        return nlohmann::json{{"vertices", {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}},
                              {"uv", {{0, 0}, {uMax, 0}, {uMax, 1}, {0, 1}}},
                              {"submeshes", {{0, 1, 2, 0, 2, 3}}}};
    };
    // These objects have no transform of their own, so the vertex coordinates are also the world
    // points sampled below.
    auto meshObject = [&](const std::string& id, nlohmann::json mesh, nlohmann::json material) {
        return nlohmann::json{{"id", id},
                              {"components",
                               {{{"type", "MeshFilter"}, {"mesh", mesh}},
                                {{"type", "MeshRenderer"}, {"materials", {material}}}}}};
    };
    Image img = draw({
        // Two copies of the red|green texture across two units.
        meshObject("strip", quad(-4, -2, -1, 1, 2),
                   {{"shader", "Strata/Opaque"}, {"mainTexture", "halves.png"}}),
        meshObject("glass", quad(1, 2, -1, 1, 1),
                   {{"shader", "Strata/Transparent"}, {"mainTexture", "red.png"}, {"color", {1, 1, 1, 0.5}}}),
        meshObject("solid", quad(3, 4, -1, 1, 1),
                   {{"shader", "Strata/Opaque"}, {"mainTexture", "red.png"}, {"color", {1, 1, 1, 0.5}}}),
    });
    // On the strip u equals x + 4, so the samples fall at u = 0.25, 0.75, 1.25 and 1.75: red,
    // green, then the same pair again from the repeat.
    EXPECT_PRED2(near, world(img, -3.75f, 0.0f), kRedPx);
    EXPECT_PRED2(near, world(img, -3.25f, 0.0f), kGreenPx);
    EXPECT_PRED2(near, world(img, -2.75f, 0.0f), kRedPx);
    EXPECT_PRED2(near, world(img, -2.25f, 0.0f), kGreenPx);
    EXPECT_PRED2(near, world(img, 1.5f, 0.0f), glm::ivec4(128, 0, 128, 255)); // half red over blue
    EXPECT_PRED2(near, world(img, 3.5f, 0.0f), kRedPx);                       // opaque ignores alpha
    // No two of the meshes can share a call: strip and solid differ in texture, glass and solid in
    // shader.
    EXPECT_EQ(system->stats().drawCalls, 3);
}

class RenderPixelsEs : public RenderPixels {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is in place when the
    // view opens.
    RenderPixelsEs() { gles = true; }
};

TEST_F(RenderPixelsEs, ShadersCompileAndDrawAsGlslEs300) {
    // Confirms that the context really is an ES one. Otherwise the pixel check could pass on
    // desktop GL and prove nothing about the ES shaders.
    ASSERT_TRUE(view.window->gles());
    Image img = draw({sprite("s", {0, 0, 0}, "red.png")});
    EXPECT_PRED2(near, world(img, 0.0f, 0.0f), kRedPx);
}

} // namespace
} // namespace tw::test
