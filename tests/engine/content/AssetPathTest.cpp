/*
 * Writes scenes whose asset paths point outside the content folder and checks that building them
 * throws a ContentError with the right file and JSON location. Asset fields of components are
 * tried in every pairing with three bad paths, and prefab paths are tested separately, both from a
 * scene and by a direct call. Each build uses a temporary folder with a one-scene list, so index 0
 * is the scene under test.
 */
#include "ContentFixture.hpp"

#include "app/Modules.hpp"
#include "engine/content/AssetService.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

struct Case {
    const char* component; // one component's JSON, with PATH where the asset path goes
    const char* jsonPath;  // where the error points, under /objects/0/components/0
};

// Every kind of asset a scene names goes through the same confinement: a path climbing out of the content
// folder, or an absolute one, is a content error naming the scene file and the field.
TEST(AssetPaths, EscapingPathsInASceneAreContentErrors) {
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "sprite": "PATH"})", "/sprite"},
        {R"({"type": "SpriteRenderer", "sprite": {"texture": "PATH"}})", "/sprite/texture"},
        {R"({"type": "MeshRenderer", "materials": [{"shader": "unlit", "mainTexture": "PATH"}]})",
         "/materials/0/mainTexture"},
        {R"({"type": "Animator", "controller": "PATH"})", "/controller"},
        {R"({"type": "AudioSource", "clip": "PATH"})", "/clip"},
        {R"({"type": "KelTerrain", "_collection": "PATH"})", "/_collection"},
        {R"({"type": "PlatformController", "PlatformPrefab": "PATH"})", "/PlatformPrefab"},
    };
    test::TempContent content;
    content.write("scenes/build.json", R"({"version": 1, "scenes": ["t"]})");
    // One path climbs straight out, one is absolute, and one goes down before climbing: "art/.."
    // is back at the root, so the next ".." leaves it.
    for (const char* path : {"../../etc/passwd", "/etc/passwd", "art/../../outside.png"}) {
        for (const Case& c : cases) {
            std::string component = c.component;
            component.replace(component.find("PATH"), 4, path);
            // The same scene file is overwritten for each pairing, and the runtime and library are
            // made anew to read it.
            content.write("scenes/t.scene.json",
                          R"({"version": 1, "objects": [{"id": "a", "components": [)" + component + "]}]}");
            Runtime rt;
            rt.log().setEcho(false);
            registerAssets(rt, AssetService(content.dir()));
            registerModules(rt);
            ContentLibrary lib(rt, content.dir());
            try {
                lib.build(rt, 0);
                // Records the failure but carries on, unlike FAIL, which would return from the
                // test and skip the remaining pairings.
                ADD_FAILURE() << "accepted " << component;
            } catch (const ContentError& e) {
                EXPECT_EQ(e.file(), "scenes/t.scene.json");
                EXPECT_EQ(e.jsonPath(), std::string("/objects/0/components/0") + c.jsonPath) << e.what();
                // Relative paths that climb out and absolute paths are refused in different words,
                // so either wording is accepted.
                EXPECT_TRUE(e.problem().find("content folder") != std::string::npos ||
                            e.problem().find("absolute") != std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST(AssetPaths, EscapingPrefabsAreContentErrors) {
    test::TempContent content;
    content.write("scenes/build.json", R"({"version": 1, "scenes": ["t"]})");
    content.write("scenes/t.scene.json",
                  R"({"version": 1, "objects": [{"id": "a", "prefab": "../x.prefab.json"}]})");
    // No modules are registered here: the object has no components, and the prefab path is refused
    // by itself.
    Runtime rt;
    ContentLibrary lib(rt, content.dir());
    try {
        lib.build(rt, 0);
        ADD_FAILURE() << "accepted the prefab";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "scenes/t.scene.json: /objects/0/prefab: asset paths stay inside the "
                  "content folder; \"../x.prefab.json\" leaves it");
    }
    // The check also holds without a scene, when code asks the library for a prefab directly.
    EXPECT_THROW(lib.prefabRoot("/etc/passwd"), ContentError);
}

} // namespace
