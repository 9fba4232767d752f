// Scene files as the editor reads and writes them: untouched objects keep their text exactly.
#include "editor/SceneDocument.hpp"
#include "engine/content/ContentError.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tw;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are on disk. Text mode may translate them on some platforms,
// and the byte for byte comparison would then miss a difference.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Line ends are dropped, so two texts that differ only in a final newline give the same list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(SceneDocument, EveryShippedSceneWritesBackByteForByte) {
    int scenes = 0;
    for (const auto& f : fs::directory_iterator(fs::path(TW_CONTENT_DIR) / "scenes")) {
        if (f.path().string().find(".scene.json") == std::string::npos) continue;
        const std::string text = readText(f.path());
        EXPECT_EQ(SceneDocument::parse(text, f.path().string()).text(), text) << f.path();
        ++scenes;
    }
    // Without a lower bound the test would also pass if the filter matched no file at all.
    EXPECT_GT(scenes, 10);
}

TEST(SceneDocument, OnlyTheChangedObjectsLinesChange) {
    const fs::path file = fs::path(TW_CONTENT_DIR) / "scenes" / "ilevel1.scene.json";
    const std::string text = readText(file);
    SceneDocument d = SceneDocument::parse(text, file.string());
    std::size_t star = 0;
    // Relies on the scene holding an object with the id star1, since the id is the loop's one stop
    // condition.
    while (d.entry(star).value("id", "") != "star1")
        ++star;
    d.entry(star)["transform"]["position"] = {5, 2};
    const auto before = lines(text), after = lines(d.text());
    // The loop below indexes both lists with the same k, so a difference in length has to end the
    // test here.
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (std::size_t k = 0; k < before.size(); ++k)
        if (before[k] != after[k]) {
            ++changed;
            // The whole line is compared, with its indentation and the trailing comma, which
            // belongs to the list and not to the entry.
            EXPECT_EQ(
                after[k],
                R"(    {"prefab": "prefabs/star_small.prefab.json", "transform": {"position": [5, 2]}, "id": "star1"},)");
        }
    EXPECT_EQ(changed, 1);
    // Taking an object out drops its line and nothing else.
    d.erase(star);
    auto removed = lines(d.text());
    EXPECT_EQ(removed.size() + 1, before.size());
    // Parsing the written text again shows that the commas still fit after the removal and that
    // text and entries agree on the count.
    EXPECT_EQ(nlohmann::json::parse(d.text())["objects"].size(), d.size());
}

TEST(SceneDocument, HandWrittenLayoutsAndEmptyListsStayValid) {
    struct Case {
        const char* text;
        const char* after; // the text after the second object (if any) is moved and one is added
    };
    // The first case opens an empty one-line list into separate lines. The second keeps an object
    // spread over several lines as it was, rewrites its moved neighbour, and preserves the key
    // that follows the list.
    const Case cases[] = {
        {"{\"version\": 1, \"objects\": []}\n",
         "{\"version\": 1, \"objects\": [\n    {\"prefab\": \"p\", \"id\": \"n\"}\n  ]}\n"},
        {"{\n  \"objects\": [\n    {\n      \"id\": \"a\"\n    },\n    {\"id\": \"b\", \"transform\": "
         "{\"position\": [1, 2]}}\n  ],\n  \"version\": 1\n}\n",
         "{\n  \"objects\": [\n    {\n      \"id\": \"a\"\n    },\n    {\"id\": \"b\", \"transform\": "
         "{\"position\": [3, 2]}},\n    {\"prefab\": \"p\", \"id\": \"n\"}\n  ],\n  \"version\": 1\n}\n"},
    };
    for (const Case& c : cases) {
        SceneDocument d = SceneDocument::parse(c.text, "fixture");
        // Before an edit the text must come back unchanged, even in a layout the writer would not
        // choose itself.
        EXPECT_EQ(d.text(), c.text);
        // The empty list has no entry to move, so its case covers appending alone.
        if (d.size() == 2) d.entry(1)["transform"]["position"][0] = 3;
        d.append({{"prefab", "p"}, {"id", "n"}});
        EXPECT_EQ(d.text(), c.after);
        EXPECT_TRUE(nlohmann::json::accept(d.text()));
    }
}

TEST(SceneDocument, BadFilesAreNamedWithTheirProblem) {
    // Each pair holds a text and a part of the expected message: cut-off JSON, a root that is not
    // an object, a missing list, and a list of the wrong type.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"objects\": [", "not valid JSON"},
        {"[1, 2]", "one JSON object"},
        {"{\"version\": 1}", "/objects"},
        {"{\"objects\": {}}", "/objects"},
    };
    for (auto [text, problem] : cases) {
        try {
            (void)SceneDocument::parse(text, "broken.scene.json");
            ADD_FAILURE() << text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.scene.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
    // A file that cannot be opened raises the same exception type as one with bad content, so a
    // caller needs one handler for both.
    EXPECT_THROW((void)SceneDocument::load("/nonexistent/level.scene.json"), ContentError);
    // A save that cannot be written leaves nothing behind and says so.
    SceneDocument d = SceneDocument::parse("{\"objects\": []}", "x");
    EXPECT_THROW(d.save("/nonexistent/dir/level.scene.json"), ContentError);
}

TEST(SceneDocument, NumbersAreWrittenShort) {
    EXPECT_EQ(SceneDocument::number(2.0).dump(), "2");
    // Widened to double, 0.1f is about 0.10000000149, so dumping it without rounding would show
    // the extra digits.
    EXPECT_EQ(SceneDocument::number(0.1f).dump(), "0.1");
    EXPECT_EQ(SceneDocument::number(-3.14159).dump(), "-3.142");
}

} // namespace
