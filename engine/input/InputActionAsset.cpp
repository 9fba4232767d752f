/*
 * Builds an input asset from JSON, then answers lookups in it and passes control changes on to its
 * maps. Loading takes two passes: the first creates maps and actions and gathers all bindings in
 * one list, the second gives maps and actions views and pointers into that list, which must
 * therefore not grow or move afterwards. The binding mask and device list leave this wiring alone;
 * actions ask bindingLive and deviceLive each time they read their controls.
 */
#include "engine/input/InputActionAsset.hpp"

#include "engine/input/ControlPath.hpp"
#include "engine/input/InputError.hpp"
#include "engine/input/JsonReader.hpp"

#include <algorithm>
#include <map>

namespace tw {

namespace {

using nlohmann::json;

// The type has no fallback, and the spelling must match exactly. No value follows the call to
// fail, so fail must not return.
InputActionType readType(const JsonReader& reader, const json& action, const std::string& pointer) {
    const std::string type = reader.string(action, pointer, "type");
    if (type == "Value") return InputActionType::Value;
    if (type == "Button") return InputActionType::Button;
    if (type == "PassThrough") return InputActionType::PassThrough;
    reader.fail(JsonReader::child(pointer, "type"),
                "expected \"Value\", \"Button\" or \"PassThrough\", not \"" + type + "\"");
}

// An empty name is refused like a wrong one, because bindings refer to actions by name and an
// empty action field means "none".
std::string readName(const JsonReader& reader, const json& object, const std::string& pointer) {
    std::string name = reader.string(object, pointer, "name");
    if (name.empty()) reader.fail(JsonReader::child(pointer, "name"), "expected a name");
    return name;
}

InputAction::Definition readAction(const JsonReader& reader, const json& action, const std::string& pointer) {
    reader.object(action, pointer);
    InputAction::Definition definition;
    definition.name = readName(reader, action, pointer);
    definition.id = reader.string(action, pointer, "id", "");
    definition.type = readType(reader, action, pointer);
    definition.expectedControlType = reader.string(action, pointer, "expectedControlType", "");
    definition.processors = reader.string(action, pointer, "processors", "");
    definition.interactions = reader.string(action, pointer, "interactions", "");
    definition.initialStateCheck = reader.boolean(action, pointer, "initialStateCheck", false);
    return definition;
}

// The path is read without a fallback, unlike the other text fields. For a composite it holds the
// composite's kind, such as "2DVector", rather than a control.
InputBinding readBinding(const JsonReader& reader, const json& binding, const std::string& pointer) {
    reader.object(binding, pointer);
    InputBinding result;
    result.name = reader.string(binding, pointer, "name", "");
    result.id = reader.string(binding, pointer, "id", "");
    result.path = reader.string(binding, pointer, "path");
    result.interactions = reader.string(binding, pointer, "interactions", "");
    result.processors = reader.string(binding, pointer, "processors", "");
    result.groups = reader.string(binding, pointer, "groups", "");
    result.action = reader.string(binding, pointer, "action", "");
    result.isComposite = reader.boolean(binding, pointer, "isComposite", false);
    result.isPartOfComposite = reader.boolean(binding, pointer, "isPartOfComposite", false);
    // The wiring pass tests for a part first, so a binding with both flags would never open its
    // composite.
    if (result.isComposite && result.isPartOfComposite)
        reader.fail(pointer, "a binding cannot be both a composite and a part of one");
    return result;
}

InputControlScheme readScheme(const JsonReader& reader, const json& scheme, const std::string& pointer) {
    reader.object(scheme, pointer);
    InputControlScheme result;
    result.name = readName(reader, scheme, pointer);
    // Without a bindingGroup of its own, a scheme uses its name as the group.
    result.bindingGroup = reader.string(scheme, pointer, "bindingGroup", result.name.c_str());
    const json& devices = reader.array(scheme, pointer, "devices", false);
    const std::string devicesPointer = JsonReader::child(pointer, "devices");
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string at = JsonReader::child(devicesPointer, i);
        reader.object(devices[i], at);
        result.devices.push_back({reader.string(devices[i], at, "devicePath"),
                                  reader.boolean(devices[i], at, "isOptional", false),
                                  reader.boolean(devices[i], at, "isOR", false)});
    }
    return result;
}

/// Refuses a second use of one non-empty id anywhere in the asset.
class IdRegistry {
public:
    // Only a reference is kept, so the reader must outlive the registry.
    explicit IdRegistry(const JsonReader& reader) : reader_(reader) {}
    void add(const std::string& id, const std::string& pointer) {
        if (id.empty()) return;
        // emplace leaves an existing entry alone, so on a duplicate `it->second` is still the
        // place of the first use, which the message reports.
        auto [it, fresh] = seen_.emplace(id, pointer);
        if (!fresh)
            reader_.fail(JsonReader::child(pointer, "id"),
                         "id \"" + id + "\" is already used at " + it->second);
    }

private:
    const JsonReader& reader_;
    // Each id with the JSON pointer of the object that used it first.
    std::map<std::string, std::string> seen_;
};

} // namespace

InputActionAsset::~InputActionAsset() = default;

// The file's path serves as the source name in error messages.
std::unique_ptr<InputActionAsset> InputActionAsset::load(const std::filesystem::path& file) {
    return fromJson(JsonReader::readFile(file), file.string());
}

std::unique_ptr<InputActionAsset> InputActionAsset::fromJson(std::string_view text, std::string source) {
    const JsonReader reader(std::move(source));
    const json document = reader.parse(text);
    reader.object(document, "");

    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name_ = reader.string(document, "", "name", "");
    IdRegistry ids(reader);

    // Maps and actions first, with every binding kept in one list that the maps then view.
    const json& maps = reader.array(document, "", "maps", true);
    // Where each map's bindings begin in the shared list, plus one closing entry. Two maps with 3
    // and 2 bindings give 0, 3, 5, so the second map views 5 - 3 = 2 bindings from index 3.
    std::vector<std::size_t> firstBinding;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const std::string at = JsonReader::child("/maps", m);
        reader.object(maps[m], at);
        std::string name = readName(reader, maps[m], at);
        // The map itself is added to the asset only at the end of this loop, so the search sees
        // earlier maps alone. It also compares ids, so a name equal to an earlier map's id is
        // refused too.
        if (asset->findActionMap(name))
            reader.fail(JsonReader::child(at, "name"), "a map named \"" + name + "\" comes earlier");
        auto map =
            std::make_unique<InputActionMap>(*asset, std::move(name), reader.string(maps[m], at, "id", ""));
        // One registry serves maps, actions and bindings, so an id may not be shared even between
        // different kinds of object.
        ids.add(map->id(), at);

        const json& actions = reader.array(maps[m], at, "actions", false);
        for (std::size_t a = 0; a < actions.size(); ++a) {
            const std::string actionAt = JsonReader::child(JsonReader::child(at, "actions"), a);
            InputAction::Definition definition = readAction(reader, actions[a], actionAt);
            if (map->findAction(definition.name))
                reader.fail(JsonReader::child(actionAt, "name"),
                            "an action named \"" + definition.name + "\" comes earlier in this map");
            ids.add(definition.id, actionAt);
            // The asset keeps the address of the action the map owns, so the map must not move its
            // actions later.
            asset->actions_.push_back(&map->addAction(std::move(definition)));
        }

        firstBinding.push_back(asset->bindings_.size());
        const json& bindings = reader.array(maps[m], at, "bindings", false);
        for (std::size_t b = 0; b < bindings.size(); ++b) {
            const std::string bindingAt = JsonReader::child(JsonReader::child(at, "bindings"), b);
            // Growing the vector can move the bindings already in it, which is why no pointer or
            // span into it is taken during this pass.
            asset->bindings_.push_back(readBinding(reader, bindings[b], bindingAt));
            ids.add(asset->bindings_.back().id, bindingAt);
        }
        // The plain pointer is taken before ownership moves; moving the unique_ptr leaves the map
        // itself in place, so the pointer stays good.
        asset->maps_.push_back(map.get());
        asset->ownedMaps_.push_back(std::move(map));
    }
    // The closing entry lets the last map compute its length like the others.
    firstBinding.push_back(asset->bindings_.size());

    // Now that the binding list is final, hand each action its bindings, composites with their parts.
    for (std::size_t m = 0; m < asset->maps_.size(); ++m) {
        InputActionMap& map = *asset->maps_[m];
        map.bindings_ = std::span<const InputBinding>(asset->bindings_)
                            .subspan(firstBinding[m], firstBinding[m + 1] - firstBinding[m]);
        // The action fed by the open composite. It is null both outside a composite and inside one
        // that names no action; inComposite tells the two apart.
        InputAction* composite = nullptr;
        InputAction::SourceKind compositeKind = InputAction::SourceKind::Control;
        bool inComposite = false;
        for (std::size_t b = 0; b < map.bindings_.size(); ++b) {
            const InputBinding& binding = map.bindings_[b];
            const std::string at =
                JsonReader::child(JsonReader::child(JsonReader::child("/maps", m), "bindings"), b);

            if (binding.isPartOfComposite) {
                // Order in the file matters: a plain binding closes the composite, so a part after
                // it is refused even if a composite came earlier.
                if (!inComposite) reader.fail(at, "a part binding must follow a composite or another part");
                using Role = InputAction::PartRole;
                // Stays empty when the name is no valid part of this kind of composite; "up" fits
                // a 2DVector but is an error in a 1DAxis.
                std::optional<Role> role;
                if (compositeKind == InputAction::SourceKind::Axis1D) {
                    if (binding.name == "negative") role = Role::Negative;
                    if (binding.name == "positive") role = Role::Positive;
                    if (!role)
                        reader.fail(JsonReader::child(at, "name"),
                                    "a 1DAxis part is \"negative\" or \"positive\", not \"" + binding.name +
                                        "\"");
                } else {
                    if (binding.name == "up") role = Role::Up;
                    if (binding.name == "down") role = Role::Down;
                    if (binding.name == "left") role = Role::Left;
                    if (binding.name == "right") role = Role::Right;
                    if (!role)
                        reader.fail(JsonReader::child(at, "name"),
                                    "a 2DVector part is \"up\", \"down\", \"left\" or \"right\", not \"" +
                                        binding.name + "\"");
                }
                // Parts of a composite without an action are still checked above, then left out.
                if (!composite) continue;
                // The action comes from the composite; a part's own action field is not looked at.
                composite->addBinding(binding);
                composite->addPart(binding, *role);
                continue;
            }

            InputAction* action = nullptr;
            if (!binding.action.empty()) {
                // The search covers this map only, so a binding cannot feed an action of another
                // map.
                action = map.findAction(binding.action);
                if (!action)
                    reader.fail(JsonReader::child(at, "action"),
                                "no action \"" + binding.action + "\" in map \"" + map.name() + "\"");
            }
            // Set before the composite's action is considered, so that the parts of a composite
            // without an action are still accepted.
            inComposite = binding.isComposite;
            composite = nullptr;
            if (binding.isComposite) {
                if (binding.path == "1DAxis")
                    compositeKind = InputAction::SourceKind::Axis1D;
                else if (binding.path == "2DVector")
                    compositeKind = InputAction::SourceKind::Vector2D;
                else
                    reader.fail(JsonReader::child(at, "path"),
                                "a composite is \"1DAxis\" or \"2DVector\", not \"" + binding.path + "\"");
                // The kind has been checked and stored by now, which the parts that follow need
                // even when no action is fed.
                if (!action) continue;
                composite = action;
                // The composite goes in before its parts, which sets their order in
                // InputAction::bindings() and so the index findBinding returns. addComposite must
                // also come before any addPart, which attaches to the last source.
                action->addBinding(binding);
                action->addComposite(binding, compositeKind);
            } else if (action) {
                // A plain binding without an action is not an error: it stays in the map's list
                // but feeds nothing.
                action->addBinding(binding);
                action->addControl(binding);
            }
        }
    }

    const json& schemes = reader.array(document, "", "controlSchemes", false);
    for (std::size_t s = 0; s < schemes.size(); ++s)
        asset->schemes_.push_back(readScheme(reader, schemes[s], JsonReader::child("/controlSchemes", s)));
    return asset;
}

// Both "ab" and "{ab}" match the id "ab". An empty id matches nothing, so objects without an id
// are not found by an empty search text.
bool InputActionAsset::idMatches(std::string_view id, std::string_view nameOrId) {
    if (id.empty()) return false;
    if (nameOrId.size() > 2 && nameOrId.front() == '{' && nameOrId.back() == '}')
        nameOrId = nameOrId.substr(1, nameOrId.size() - 2);
    return id == nameOrId;
}

// All names are tried before any id, so a name in a later map wins over an id in an earlier one.
InputActionMap* InputActionAsset::findActionMap(std::string_view nameOrId, bool throwOnMissing) const {
    for (InputActionMap* map : maps_)
        if (map->name() == nameOrId) return map;
    for (InputActionMap* map : maps_)
        if (idMatches(map->id(), nameOrId)) return map;
    if (throwOnMissing)
        throw InputError("no action map \"" + std::string(nameOrId) + "\" in input asset \"" + name_ + "\"");
    return nullptr;
}

InputAction* InputActionAsset::findAction(std::string_view nameOrId, bool throwOnMissing) const {
    InputAction* found = nullptr;
    // Only the first slash splits: "UI/Nav/Up" looks for "Nav/Up" in the map "UI", and the map
    // part may also be an id.
    if (const auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
        // A missing map is not reported here; it leaves `found` null, so the error below names the
        // full text that was asked for.
        if (InputActionMap* map = findActionMap(nameOrId.substr(0, slash)))
            found = map->findAction(nameOrId.substr(slash + 1));
    } else {
        auto byName = std::find_if(actions_.begin(), actions_.end(),
                                   [&](InputAction* a) { return a->name() == nameOrId; });
        auto byId = std::find_if(actions_.begin(), actions_.end(),
                                 [&](InputAction* a) { return idMatches(a->id(), nameOrId); });
        // As with maps, a name anywhere in the asset comes before an id.
        found = byName != actions_.end() ? *byName : byId != actions_.end() ? *byId : nullptr;
    }
    if (!found && throwOnMissing)
        throw InputError("no action \"" + std::string(nameOrId) + "\" in input asset \"" + name_ + "\"");
    return found;
}

BindingMatch InputActionAsset::findBinding(const InputBindingMask& mask) const {
    for (const InputActionMap* map : maps_)
        for (const InputBinding& binding : map->bindings()) {
            if (!mask.matches(binding)) continue;
            for (InputAction* action : map->actions()) {
                const auto& own = action->bindings();
                // Compares addresses, not contents, so two bindings with equal fields are told
                // apart. This works because actions point into the same list that the maps view. A
                // matching binding that feeds no action is passed over and the search goes on.
                if (auto it = std::find(own.begin(), own.end(), &binding); it != own.end())
                    return {static_cast<int>(it - own.begin()), action};
            }
        }
    return {};
}

int InputActionAsset::findControlSchemeIndex(std::string_view name) const {
    // Misses are counted as well; the counter is mutable because the lookup is const.
    ++schemeLookups_;
    for (std::size_t i = 0; i < schemes_.size(); ++i)
        if (schemes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Goes by the asset the action's map belongs to, so an equally named action of another asset is
// not contained.
bool InputActionAsset::contains(const InputAction& action) const {
    return &action.actionMap().asset() == this;
}

void InputActionAsset::enable() {
    for (InputActionMap* map : maps_)
        map->enable();
}

void InputActionAsset::disable() {
    for (InputActionMap* map : maps_)
        map->disable();
}

// An asset without maps counts as disabled.
bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const InputActionMap* map) { return map->enabled(); });
}

// A composite has no control of its own to silence, so it passes any mask; its parts are tested
// one by one. With only "up" matching, a 2D composite can still move up but not down.
bool InputActionAsset::bindingLive(const InputBinding& binding) const {
    return !bindingMask_ || binding.isComposite || bindingMask_->matches(binding);
}

// No list and an empty list differ: without one every device is live, with an empty one none is.
// Otherwise the device part of the path must match at least one entry.
bool InputActionAsset::deviceLive(std::string_view controlPath) const {
    if (!devices_) return true;
    const std::string_view device = controlpath::deviceOf(controlPath);
    return std::any_of(devices_->begin(), devices_->end(),
                       [&](const std::string& listed) { return controlpath::matches(device, listed); });
}

// An empty changedControl switches off the per-action filter in InputAction::evaluate, so that
// actions are read again whatever control changed.
void InputActionAsset::evaluate(const DeviceState& state, std::string_view changedControl) {
    for (std::size_t i = 0; i < maps_.size(); ++i)
        maps_[i]->evaluate(state, changedControl);
}

} // namespace tw
