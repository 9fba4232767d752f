/*
 * Keeps a list of actions in the order they were added, and looks up, switches and evaluates them
 * in that order. One flag gates evaluation, and both switches change it before touching the
 * actions, so a handler that calls back into the map already sees the new state.
 */
#include "engine/input/InputActionMap.hpp"

#include "engine/input/InputActionAsset.hpp"
#include "engine/input/InputError.hpp"

namespace tw {

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(asset), name_(std::move(name)), id_(std::move(id)) {}

InputAction& InputActionMap::addAction(InputAction::Definition definition) {
    // The actions live behind unique_ptr, so the raw pointers in actions_ stay valid when either
    // vector grows.
    owned_.push_back(std::make_unique<InputAction>(*this, std::move(definition)));
    actions_.push_back(owned_.back().get());
    return *actions_.back();
}

// Names are tried over the whole list before ids, so a matching name beats another action's
// matching id.
InputAction* InputActionMap::findAction(std::string_view nameOrId, bool throwOnMissing) const {
    for (InputAction* action : actions_)
        if (action->name() == nameOrId) return action;
    for (InputAction* action : actions_)
        if (InputActionAsset::idMatches(action->id(), nameOrId)) return action;
    if (throwOnMissing)
        throw InputError("no action \"" + std::string(nameOrId) + "\" in action map \"" + name_ + "\"");
    return nullptr;
}

void InputActionMap::enable() {
    if (enabled_) return;
    enabled_ = true;
    for (InputAction* action : actions_)
        action->enable();
    // The next update then evaluates the asset once without a changed control, so controls that
    // moved earlier are read too.
    asset_.markStale();
}

void InputActionMap::disable() {
    if (!enabled_) return;
    enabled_ = false;
    for (InputAction* action : actions_) {
        action->disable();
        if (enabled_) return; // a canceled handler enabled the map again
    }
}

void InputActionMap::evaluate(const DeviceState& state, std::string_view changedControl) {
    // By index: handlers may not add actions, but they may switch this map on and off.
    for (std::size_t i = 0; i < actions_.size() && enabled_; ++i)
        actions_[i]->evaluate(state, changedControl);
}

} // namespace tw
