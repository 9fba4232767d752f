// Undo steps and how edits land in the document.
#include "editor/EditorSession.hpp"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Three entries that the tests address by index, so their order matters: 0 has a three-number
// position and a component, 1 has a component but no transform, 2 has neither.
EditorSession fixture() {
    return EditorSession(SceneDocument::parse(R"({"objects": [
    {"prefab": "prefabs/deathzone.prefab.json", "transform": {"position": [3, -8, 2]}, "id": "pit", "components": [{"type": "BoxCollider2D", "size": [6, 2]}]},
    {"id": "plain", "name": "Plain", "components": [{"type": "SpriteRenderer", "sortingOrder": 1}]},
    {"prefab": "prefabs/star_small.prefab.json", "id": "star1"}
  ]})",
                                              "fixture"));
}

TEST(EditorSession, ADragIsOneStepAndUndoRedoWalkTheSteps) {
    EditorSession s = fixture();
    const auto original = s.document().state();
    s.begin();
    // The three moves between begin and commit form one step. Were each its own step, the second
    // undo below would land on x = 2 instead of the original state.
    for (float x : {1.0f, 2.0f, 4.5f})
        s.setPosition(2, {x, 1});
    s.commit();
    // Outside begin and commit a single setter is a step of its own, so the first undo below takes
    // back this move and leaves the drag in place.
    s.setPosition(0, {4, -8});
    EXPECT_EQ(s.position(2), glm::vec2(4.5f, 1));
    EXPECT_EQ(s.document().entry(0)["transform"]["position"], SceneDocument::Json::parse("[4, -8, 2]"))
        << "the depth stays";
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.position(0), glm::vec2(3, -8));
    EXPECT_EQ(s.position(2), glm::vec2(4.5f, 1));
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.document().state(), original);
    EXPECT_FALSE(s.undo());
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(s.position(2), glm::vec2(4.5f, 1));
    // A new change forgets what could be redone.
    s.setPosition(1, {1, 1});
    EXPECT_FALSE(s.redo());
    // A step that changes nothing is no step.
    s.setPosition(1, {1, 1});
    // One undo passes over both identical calls, because the repeat recorded nothing.
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.position(1), glm::vec2(0, 0));
    // An entry without a transform also reads as position (0, 0), so only the missing key shows
    // that undo removed what the edit had created.
    EXPECT_FALSE(s.document().entry(1).contains("transform"));
}

TEST(EditorSession, FieldsLandInTheEntryOnlyAsFarAsTheyWereEdited) {
    EditorSession s = fixture();
    s.setField(0, "BoxCollider2D", "size", {7, 2});
    s.setField(1, "SpriteRenderer", "sortingOrder", 4);
    s.setField(2, "forstar", "small", true); // a prefab object gains an override naming one field
    EXPECT_EQ(SceneDocument::writeLine(s.document().entry(0)["components"]),
              R"([{"type": "BoxCollider2D", "size": [7, 2]}])");
    EXPECT_EQ(SceneDocument::writeLine(s.document().entry(1)["components"]),
              R"([{"type": "SpriteRenderer", "sortingOrder": 4}])");
    EXPECT_EQ(
        SceneDocument::writeLine(s.document().entry(2)),
        R"({"prefab": "prefabs/star_small.prefab.json", "id": "star1", "components": [{"type": "forstar", "small": true}]})");
    EXPECT_EQ(s.field(0, "BoxCollider2D", "size"), nlohmann::json({7, 2}));
    // The override holds just the edited field; asking for another one of the same component gives
    // nothing.
    EXPECT_FALSE(s.field(2, "forstar", "big"));
    EXPECT_TRUE(s.unsaved());
}

TEST(EditorSession, NewObjectsTakeAFreeIdAndRemovalIsUndone) {
    EditorSession s = fixture();
    const std::size_t at = s.addPrefab("prefabs/star_small.prefab.json", {2.5f, 1}, "star");
    // The stem is "star" and star1 is taken, so the next free number is 2.
    EXPECT_EQ(s.id(at), "star2");
    EXPECT_EQ(
        SceneDocument::writeLine(s.document().entry(at)),
        R"({"prefab": "prefabs/star_small.prefab.json", "transform": {"position": [2.5, 1]}, "id": "star2"})");
    s.remove(0);
    EXPECT_FALSE(s.find("pit"));
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.find("pit"), std::optional<std::size_t>(0));
    ASSERT_TRUE(s.undo());
    EXPECT_FALSE(s.find("star2"));
    // Both steps, the removal and the addition, are undone, which brings the session back to its
    // loaded state.
    EXPECT_FALSE(s.unsaved());
}

} // namespace
