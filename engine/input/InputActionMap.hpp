#pragma once

#include "engine/input/InputAction.hpp"
#include "engine/input/InputBinding.hpp"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class DeviceState;
class InputActionAsset;

/// A named group of actions with their bindings, enabled and disabled together. Owned by its asset.
class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset& asset() const { return asset_; }

    /// The actions in declaration order.
    const std::vector<InputAction*>& actions() const { return actions_; }
    /// The bindings in declaration order.
    std::span<const InputBinding> bindings() const { return bindings_; }

    /// The action with this name or id ("{id}" too). A miss returns null, or throws InputError when
    /// `throwOnMissing`.
    InputAction* findAction(std::string_view nameOrId, bool throwOnMissing = false) const;

    /// Enabled actions follow their controls from the next update on.
    void enable();
    /// Actions in progress are canceled; all read 0 until enabled again.
    void disable();
    bool enabled() const { return enabled_; }

private:
    friend class InputActionAsset;

    InputAction& addAction(InputAction::Definition definition);
    void evaluate(const DeviceState& state, std::string_view changedControl);

    InputActionAsset& asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> owned_;
    std::vector<InputAction*> actions_;
    std::span<const InputBinding> bindings_;
    bool enabled_ = false;
};

} // namespace tw
