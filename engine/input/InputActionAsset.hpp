#pragma once

#include "engine/input/InputActionMap.hpp"
#include "engine/input/InputBinding.hpp"
#include "engine/input/InputBindingMask.hpp"
#include "engine/input/InputControlScheme.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class DeviceState;

/// A binding found by mask: its index among its action's bindings, and the action; -1 and null on a miss.
struct BindingMatch {
    int index = -1;
    InputAction* action = nullptr;
};

/// A set of action maps with their bindings and control schemes, read from JSON:
///
///   {"name": ..., "maps": [{"name", "id", "actions": [{"name", "type", "id", "expectedControlType",
///     "processors", "interactions", "initialStateCheck"}], "bindings": [{"name", "id", "path",
///     "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
///    "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional", "isOR"}]}]}
///
/// Map and action names and the action "type" are required; other fields default to empty or false.
/// Processors and interactions are kept as text and not applied. An asset follows the controls once an
/// InputSystem holds it (InputSystem::addAsset).
class InputActionAsset {
public:
    /// Parses an asset; errors name `source`, the JSON path and the problem.
    static std::unique_ptr<InputActionAsset> fromJson(std::string_view text, std::string source);
    /// Reads and parses a file.
    static std::unique_ptr<InputActionAsset> load(const std::filesystem::path& file);

    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;
    ~InputActionAsset();

    const std::string& name() const { return name_; }
    const std::vector<InputActionMap*>& actionMaps() const { return maps_; }
    /// Every action, map by map.
    const std::vector<InputAction*>& actions() const { return actions_; }
    /// Every binding, map by map.
    std::span<const InputBinding> bindings() const { return bindings_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }

    /// The map with this name or id; null on a miss, or InputError when `throwOnMissing`.
    InputActionMap* findActionMap(std::string_view nameOrId, bool throwOnMissing = false) const;
    /// The action named "Map/Action", the first action of this name in map order, or the action with this
    /// id; null on a miss, or InputError when `throwOnMissing`.
    InputAction* findAction(std::string_view nameOrId, bool throwOnMissing = false) const;
    /// The first binding, in map order, that the mask matches and that feeds an action.
    BindingMatch findBinding(const InputBindingMask& mask) const;
    /// The index of the control scheme with this name, -1 when there is none.
    int findControlSchemeIndex(std::string_view name) const;
    /// How many times findControlSchemeIndex has been asked.
    std::size_t controlSchemeLookups() const { return schemeLookups_; }
    bool contains(const InputAction& action) const;

    /// All maps at once.
    void enable();
    void disable();
    /// True when any map is enabled.
    bool enabled() const;

    /// Only bindings that the mask matches are live (composites count by their parts); none: all are.
    const std::optional<InputBindingMask>& bindingMask() const { return bindingMask_; }
    void setBindingMask(std::optional<InputBindingMask> mask) {
        bindingMask_ = std::move(mask);
        stale_ = true;
    }
    /// Only controls of these devices ("<Keyboard>", "<Gamepad>", ...) are live; none: all are.
    const std::optional<std::vector<std::string>>& devices() const { return devices_; }
    void setDevices(std::optional<std::vector<std::string>> devices) {
        devices_ = std::move(devices);
        stale_ = true;
    }

    bool bindingLive(const InputBinding& binding) const;
    bool deviceLive(std::string_view controlPath) const;

    /// True when `nameOrId` is `id`, bare or in braces.
    static bool idMatches(std::string_view id, std::string_view nameOrId);

private:
    friend class InputSystem;
    friend class InputActionMap;

    InputActionAsset() = default;
    void evaluate(const DeviceState& state, std::string_view changedControl);
    /// Reads every enabled action again at the next update, whatever the controls did.
    void markStale() { stale_ = true; }

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> ownedMaps_;
    std::vector<InputActionMap*> maps_;
    std::vector<InputAction*> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBindingMask> bindingMask_;
    std::optional<std::vector<std::string>> devices_;
    mutable std::size_t schemeLookups_ = 0;
    bool stale_ = true;
};

} // namespace tw
