/*
 * Feeds broken scenes and scene lists to ContentLibrary and compares the whole error text: file,
 * JSON path and problem. The parameterised suite writes one bad scene per case and fails unless
 * build() throws, while list problems surface earlier, in the library's constructor. Because the
 * messages are matched word for word, a change in the loader's wording has to be made here too.
 */
#include "../core/Recorder.hpp"
#include "ContentFixture.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// The text in what also becomes the test's name, so it must stay unique after its punctuation is
// replaced.
struct Case {
    const char* what;
    std::string scene;
    std::string expected; // the whole error message
};

class ContentErrors : public ::testing::TestWithParam<Case> {};

// Wraps object JSON in a valid scene so that each case shows only its fault. The argument may hold
// several objects separated by commas, as the duplicate id case does.
std::string obj(const std::string& inner) {
    return R"({"version": 1, "objects": [)" + inner + "]}";
}

TEST_P(ContentErrors, NameFilePathAndProblem) {
    tw::test::TempContent content;
    Runtime rt;
    // Recorder is the one component type the cases can use; its number, list and buddy fields give
    // them an integer, a list and a reference to get wrong.
    rt.registry().add<tw::test::Recorder>("Recorder");
    content.write("scenes/build.json", R"({"version": 1, "scenes": ["t"]})");
    content.write("scenes/t.scene.json", GetParam().scene);
    ContentLibrary lib(rt, content.dir());
    try {
        lib.build(rt, 0);
        FAIL() << "no error for: " << GetParam().what;
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().expected) << GetParam().what;
        EXPECT_EQ(e.file(), "scenes/t.scene.json");
    }
}

// Every case is written to this same scene file, so each expected message starts with it.
const std::string F = "scenes/t.scene.json: ";

// Array positions in the paths count from 0: in the list [1, 2.5] the fault is at /list/1. For the
// malformed JSON, the text is 27 characters long, so the parser meets the end of input at column
// 28.
INSTANTIATE_TEST_SUITE_P(
    Loader, ContentErrors,
    ::testing::Values(
        Case{"malformed JSON", R"({"version": 1, "objects": [)",
             F + "/: malformed JSON: parse error at line 1, column 28: syntax error while parsing value - "
                 "unexpected end of input; expected '[', '{', "
                 "or a literal"},
        Case{"no version", R"({"objects": []})", F + "/version: missing \"version\""},
        Case{"unknown component type", obj(R"({"id": "a", "components": [{"type": "Nope"}]})"),
             F + "/objects/0/components/0/type: unknown component type \"Nope\""},
        Case{"unknown field", obj(R"({"id": "a", "components": [{"type": "Recorder", "nosuch": 1}]})"),
             F + "/objects/0/components/0/nosuch: unknown field \"nosuch\" of Recorder"},
        Case{"field of the wrong type",
             obj(R"({"id": "a", "components": [{"type": "Recorder", "number": "x"}]})"),
             F + "/objects/0/components/0/number: expected an integer, found string"},
        Case{"wrong element in a list",
             obj(R"({"id": "a", "components": [{"type": "Recorder", "list": [1, 2.5]}]})"),
             F + "/objects/0/components/0/list/1: expected an integer, found number"},
        Case{"dangling reference",
             obj(R"({"id": "a", "components": [{"type": "Recorder", "buddy": "#ghost"}]})"),
             F + "/objects/0/components/0/buddy: dangling reference \"#ghost\": no object with that id"},
        Case{"dangling parent", obj(R"({"id": "a"}, {"id": "b", "parent": "#zz"})"),
             F + "/objects/1/parent: dangling reference \"#zz\": no object with that id"},
        Case{"unknown prefab", obj(R"({"id": "a", "prefab": "prefabs/none.prefab.json"})"),
             F + "/objects/0/prefab: unknown prefab \"prefabs/none.prefab.json\""},
        Case{"duplicate id", obj(R"({"id": "a"}, {"id": "a"})"), F + "/objects/1/id: duplicate id \"a\""},
        Case{"unknown layer", obj(R"({"id": "a", "layer": "Lava"})"),
             F + "/objects/0/layer: unknown layer \"Lava\""},
        Case{"misspelt key", obj(R"({"id": "a", "compnents": []})"),
             F + "/objects/0/compnents: unknown key \"compnents\""}),
    [](const auto& test) {
        // GoogleTest allows only letters, digits and underscores in these names, so "malformed
        // JSON" becomes "malformed_JSON". The cast matters because isalnum is undefined for
        // negative char values.
        std::string n = test.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(ContentErrorsOther, SceneListProblemsNameTheListFile) {
    // The path names the faulty entry, not the whole list: "b" is a listed scene and "c" is not,
    // so the error is at /helpers/1.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"version": 1, "scenes": ["a", "../etc/passwd"]})",
         "scenes/build.json: /scenes/1: a scene name is a plain name, not a path"},
        {R"({"version": 1, "scenes": ["a", "b"], "helpers": ["b", "c"]})",
         "scenes/build.json: /helpers/1: expected the name of a scene in /scenes"},
        {R"({"version": 1, "scenes": ["a"], "helpers": "a"})",
         "scenes/build.json: /helpers: expected an array of scene names"}};
    for (auto [list, message] : cases) {
        tw::test::TempContent content;
        Runtime rt;
        content.write("scenes/build.json", list);
        try {
            // Construction alone must throw; no scene is built, and none of the listed scene files
            // exist.
            ContentLibrary lib(rt, content.dir());
            ADD_FAILURE() << list;
        } catch (const ContentError& e) {
            // The message is compared in full, so it must begin with the list file and not with a
            // scene.
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(ContentErrorsOther, HelperScenesAreMarkedByBuildIndex) {
    tw::test::TempContent content;
    Runtime rt;
    content.write("scenes/build.json", R"({"version": 1, "scenes": ["a", "b", "c"], "helpers": ["b"]})");
    ContentLibrary lib(rt, content.dir());
    EXPECT_EQ(lib.sceneNames(), (std::vector<std::string>{"a", "b", "c"})) << "indices unchanged";
    EXPECT_FALSE(lib.isHelperScene(0));
    EXPECT_TRUE(lib.isHelperScene(1));
    EXPECT_FALSE(lib.isHelperScene(2));
    // Index 3 is one past the last scene; it counts as no helper rather than an error.
    EXPECT_FALSE(lib.isHelperScene(3));
}

} // namespace
