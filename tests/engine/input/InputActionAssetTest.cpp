/*
 * Tests reading an input action asset from JSON and searching it. Most tests parse a shared sample
 * asset and check its maps, actions, bindings and control schemes, or the lookups by name, id and
 * binding mask. The error tests feed small broken documents instead and compare the full message,
 * so the wording and the reported location are part of what is fixed here.
 */
#include "InputTestSupport.hpp"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::kTestAsset;

// The source name passed here is the prefix expected in front of every message, and the parsed
// asset itself is dropped.
std::string parseError(std::string_view text) {
    return test::errorOf([&] { InputActionAsset::fromJson(text, "t.json"); });
}

TEST(InputActionAssetTest, ReadsMapsActionsBindingsAndSchemes) {
    auto asset = InputActionAsset::fromJson(kTestAsset, "test.json");
    EXPECT_EQ(asset->name(), "Test");
    // An assertion that ends the test is needed here because the next line indexes the list.
    ASSERT_EQ(asset->actionMaps().size(), 1u);
    const InputActionMap& map = *asset->actionMaps()[0];
    EXPECT_EQ(map.name(), "Play");
    EXPECT_EQ(map.actions().size(), 5u);
    EXPECT_EQ(map.bindings().size(), 14u);
    // The asset's list gathers the bindings of its maps, and with a single map both counts agree.
    EXPECT_EQ(asset->bindings().size(), 14u);

    const InputAction& axis = *map.actions()[0];
    EXPECT_EQ(axis.type(), InputActionType::Value);
    EXPECT_TRUE(axis.initialStateCheck());
    ASSERT_EQ(axis.bindings().size(), 4u); // the composite, its two parts, the stick
    EXPECT_TRUE(axis.bindings()[0]->isComposite);
    EXPECT_EQ(axis.bindings()[2]->path, "<Keyboard>/d");
    // The group string is kept as written, with its leading separator; splitting it is left to the
    // lookups.
    EXPECT_EQ(axis.bindings()[3]->groups, ";Gamepad");
    EXPECT_FALSE(axis.valueIsVector());
    EXPECT_TRUE(map.actions()[4]->valueIsVector());

    ASSERT_EQ(asset->controlSchemes().size(), 2u);
    const InputControlScheme& keyboard = asset->controlSchemes()[0];
    EXPECT_EQ(keyboard.bindingGroup, "Keyboard");
    ASSERT_EQ(keyboard.devices.size(), 1u);
    EXPECT_EQ(keyboard.devices[0].devicePath, "<Keyboard>");
    EXPECT_EQ(asset->findControlSchemeIndex("Gamepad"), 1);
    EXPECT_EQ(asset->findControlSchemeIndex("XR"), -1);
    // Both searches above are counted, including the one that found nothing.
    EXPECT_EQ(asset->controlSchemeLookups(), 2u);
}

TEST(InputActionAssetTest, ContentErrorsNameTheSourceAndTheJsonPath) {
    // Each document has a fault at the place its message names, with list positions counted from 0
    // and "/" standing for the root. A field with a bad value is named itself, while a missing
    // field is reported at the object that should hold it. For duplicates, the later entry is the
    // one at fault. Ids are shared between maps and actions, so an action can't reuse its map's
    // id, whereas names need only differ among the actions of one map.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"maps": [{"name": "M", "actions": [{"name": "a", "type": "Hold"}]}]})",
         R"(t.json: /maps/0/actions/0/type: expected "Value", "Button" or "PassThrough", not "Hold")"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "a", "type": "Value", "initialStateCheck": "yes"}]}]})",
         "t.json: /maps/0/actions/0/initialStateCheck: expected true or false"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "a", "type": "Value"}, {"name": "a", "type": "Button"}]}]})",
         R"(t.json: /maps/0/actions/1/name: an action named "a" comes earlier in this map)"},
        {R"({"maps": [{"name": "M", "id": "x", "actions": [{"name": "a", "type": "Value", "id": "x"}]}]})",
         R"(t.json: /maps/0/actions/0/id: id "x" is already used at /maps/0)"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "a", "type": "Value"}], "bindings": [{"path": "<Keyboard>/a", "action": "b"}]}]})",
         R"(t.json: /maps/0/bindings/0/action: no action "b" in map "M")"},
        {R"({"maps": [{"name": "M", "bindings": [{"name": "negative", "path": "<Keyboard>/a", "isPartOfComposite": true}]}]})",
         "t.json: /maps/0/bindings/0: a part binding must follow a composite or another part"},
        {R"({"maps": [{"name": "M", "bindings": [{"path": "3DVector", "isComposite": true}]}]})",
         R"(t.json: /maps/0/bindings/0/path: a composite is "1DAxis" or "2DVector", not "3DVector")"},
        {R"({"maps": [{"name": "M", "bindings": [{"path": "1DAxis", "isComposite": true}, {"name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true}]}]})",
         R"(t.json: /maps/0/bindings/1/name: a 1DAxis part is "negative" or "positive", not "up")"},
        {R"({"maps": [{"name": "M", "bindings": [{"action": ""}]}]})",
         R"(t.json: /maps/0/bindings/0: missing "path")"},
        {R"({"maps": [{"name": ""}]})", "t.json: /maps/0/name: expected a name"},
        {R"({"name": "no maps"})", R"(t.json: /: missing "maps")"},
        {R"([1, 2])", "t.json: /: expected an object"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseError(text), expected) << text;
    // The first text is cut off and the second holds a number too large for a double. Only the
    // prefix is compared, which leaves the parser's own wording free to change.
    for (const char* text : {R"({"maps": [)", R"({"maps": [], "version": 1e400})"})
        EXPECT_TRUE(parseError(text).starts_with("t.json: invalid JSON: ")) << parseError(text);
}

TEST(InputActionAssetTest, FindsActionsByNameMapAndNameOrIdAndNamesWhatIsMissing) {
    auto asset = InputActionAsset::fromJson(kTestAsset, "test.json");
    InputAction* axis = asset->actionMaps()[0]->actions()[0];
    // An action can be found by its bare name, by map and name, or by its id with or without
    // braces.
    for (std::string_view key : {"axis", "Play/axis", "act-axis", "{act-axis}"})
        EXPECT_EQ(asset->findAction(key), axis) << key;
    EXPECT_EQ(asset->findActionMap("map-play"), asset->actionMaps()[0]);
    // A map name that doesn't match gives null, although an action called "axis" exists; the
    // search doesn't fall back to the bare name.
    EXPECT_EQ(asset->findAction("Other/axis"), nullptr);
    EXPECT_EQ(asset->findAction("nope"), nullptr);

    // With true as the second argument a failed search raises an error instead of returning null,
    // and the message names the asset, or the map when the map itself was asked.
    EXPECT_EQ(test::errorOf([&] { asset->findAction("nope", true); }),
              R"(no action "nope" in input asset "Test")");
    EXPECT_EQ(test::errorOf([&] { asset->findActionMap("UI", true); }),
              R"(no action map "UI" in input asset "Test")");
    EXPECT_EQ(test::errorOf([&] { asset->actionMaps()[0]->findAction("Jump", true); }),
              R"(no action "Jump" in action map "Play")");
}

TEST(InputActionAssetTest, FindBindingGivesTheIndexAmongItsActionsBindings) {
    auto asset = InputActionAsset::fromJson(kTestAsset, "test.json");
    struct Case {
        InputBindingMask mask;
        const char* action;
        int index;
    };
    // Only the id is filled in, so the mask's other fields put no limit on the match.
    InputBindingMask byId;
    byId.id = "b2";
    // The "axis" bindings are the composite at 0, its parts at 1 and 2 and the stick at 3. A mask
    // with several groups needs just one of them to match, so "Touch;Keyboard" stops at the first
    // key, index 1. No match gives a null action and index -1.
    const Case cases[] = {
        {InputBindingMask::byGroup("Gamepad"), "axis", 3}, // ";Gamepad" holds an empty group first
        {InputBindingMask::byGroup("Touch;Keyboard"), "axis", 1},
        {InputBindingMask::byPath("<Keyboard>/enter"), "tap", 0},
        {byId, "axis", 2},
        {InputBindingMask::byPath("<Pen>/tip"), nullptr, -1},
    };
    for (const Case& c : cases) {
        const BindingMatch match = asset->findBinding(c.mask);
        EXPECT_EQ(match.index, c.index) << "case " << (&c - cases);
        // The null check comes first because a null pointer can't be turned into a search key.
        EXPECT_EQ(match.action, c.action ? asset->findAction(c.action) : nullptr) << "case " << (&c - cases);
    }
}

TEST(InputActionAssetTest, ContainsOnlyItsOwnActions) {
    // Both assets come from the same text and so have equal names and ids, which means only the
    // identity of the action can tell them apart.
    auto one = InputActionAsset::fromJson(kTestAsset, "one.json");
    auto two = InputActionAsset::fromJson(kTestAsset, "two.json");
    EXPECT_TRUE(one->contains(*one->findAction("tap")));
    EXPECT_FALSE(one->contains(*two->findAction("tap")));
}

} // namespace
} // namespace tw
