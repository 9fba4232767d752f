/*
 * Queues control changes between frames and applies them in one pass per update. Each change goes
 * into the device state, then into the key edge sets, then to the change listeners and last to the
 * assets, whose handlers may call back into this class. The queues are emptied before the first
 * handler runs, and asset slots are only nulled during the pass, which keeps both loops valid
 * under such calls. Axis and key queries read the state and edge sets that the last pass left
 * behind.
 */
#include "engine/input/InputSystem.hpp"

#include "engine/input/InputError.hpp"
#include "engine/input/KeyboardKeys.hpp"

#include <algorithm>
#include <span>

namespace tw {

namespace {

constexpr std::string_view kKeyboard = "<Keyboard>/";

struct NamedAxis {
    std::string_view name;
    std::span<const std::string_view> negative;
    std::span<const std::string_view> positive;
    std::span<const std::string_view> analog;
};

constexpr std::string_view kLeft[] = {"<Keyboard>/leftArrow", "<Keyboard>/a", "<Gamepad>/dpad/left"};
constexpr std::string_view kRight[] = {"<Keyboard>/rightArrow", "<Keyboard>/d", "<Gamepad>/dpad/right"};
constexpr std::string_view kStickX[] = {"<Gamepad>/leftStick/x"};
constexpr std::string_view kJump[] = {"<Keyboard>/space", "<Gamepad>/buttonSouth"};

// An empty negative list makes an axis one-sided: axis() then clamps at 0 instead of -1.
constexpr NamedAxis kAxes[] = {
    {"Horizontal", kLeft, kRight, kStickX},
    {"Jump", {}, kJump, {}},
};

void requireKey(std::string_view key) {
    if (!keyboard::isKey(key)) throw InputError("unknown key \"" + std::string(key) + "\"");
}

// Keys share the press point of the actions, so a key edge is a crossing of that threshold and not
// just any change of value.
bool isPressed(InputValue value) {
    return value.magnitude() >= InputAction::kPressPoint;
}

} // namespace

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

void InputSystem::setControl(std::string_view path, InputValue value) {
    pending_.push_back({std::string(path), value});
}

void InputSystem::addDelta(std::string_view path, InputValue delta) {
    // Additions are summed per path, so scrolls of 1 and 2 in one frame reach the actions as a
    // single change to 3.
    auto it = deltas_.find(path);
    if (it == deltas_.end()) it = deltas_.emplace(std::string(path), InputValue{}).first;
    it->second = {it->second.x + delta.x, it->second.y + delta.y};
}

InputActionAsset& InputSystem::addAsset(std::unique_ptr<InputActionAsset> asset) {
    assets_.push_back(std::move(asset));
    return *assets_.back();
}

// An asset that is not held here is ignored. During update() its slot is left null rather than
// erased, because the loops over assets_ run by index and an erase would make them skip the next
// asset.
void InputSystem::destroyAsset(InputActionAsset& asset) {
    auto it =
        std::find_if(assets_.begin(), assets_.end(), [&](const auto& held) { return held.get() == &asset; });
    if (it == assets_.end()) return;
    if (!updating_) {
        assets_.erase(it);
        return;
    }
    // A handler of this asset may still be running: keep it alive until update() ends.
    retired_.push_back(std::move(*it));
}

std::size_t InputSystem::assetCount() const {
    return static_cast<std::size_t>(
        std::count_if(assets_.begin(), assets_.end(), [](const auto& a) { return a != nullptr; }));
}

// Ids count up and are not reused, so an id stays valid when other listeners are removed.
std::size_t InputSystem::addChangeListener(ChangeListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void InputSystem::removeChangeListener(std::size_t id) {
    std::erase_if(listeners_, [&](const auto& entry) { return entry.first == id; });
}

void InputSystem::update() {
    updating_ = true;
    keysDown_.clear();
    keysUp_.clear();

    std::vector<Change> changes;
    // A delta control that moved last frame but got no addition since is put back to 0 here. One
    // that did get additions goes straight to its new sum, without a 0 in between.
    for (auto it = liveDeltas_.begin(); it != liveDeltas_.end();) {
        if (deltas_.contains(*it)) {
            ++it;
            continue;
        }
        changes.push_back({*it, {}});
        it = liveDeltas_.erase(it);
    }
    for (auto& [path, sum] : deltas_) {
        changes.push_back({path, sum});
        liveDeltas_.insert(path);
    }
    deltas_.clear();
    // Queued values come after the deltas and keep their order. They move into a local list, so
    // handlers can queue more for the next frame without disturbing the loop below.
    changes.insert(changes.end(), std::make_move_iterator(pending_.begin()),
                   std::make_move_iterator(pending_.end()));
    pending_.clear();

    // Assets with maps enabled or masks changed since the last frame read all their actions first.
    for (std::size_t i = 0; i < assets_.size(); ++i)
        if (assets_[i] && assets_[i]->stale_) {
            // Cleared before evaluating, so that a mark set by a handler during the evaluation
            // survives until the next update.
            assets_[i]->stale_ = false;
            assets_[i]->evaluate(state_, {});
        }
    for (const Change& change : changes)
        apply(change);

    // Counted up only after all changes are applied, so listeners are given the number of the
    // frame in progress, starting with 0.
    ++frame_;
    updating_ = false;
    // Slots nulled by destroyAsset() go now that no loop is using their indices, and then the
    // assets themselves are destroyed.
    std::erase(assets_, nullptr);
    retired_.clear();
}

void InputSystem::apply(const Change& change) {
    const InputValue previous = state_.set(change.path, change.value);
    // Setting a control to the value it already has ends here: no key edge, no listener call and
    // no evaluation.
    if (previous == change.value) return;
    if (change.path.starts_with(kKeyboard)) {
        const std::string_view key = std::string_view(change.path).substr(kKeyboard.size());
        // The edges add up over the whole update, so a key pressed and released within one frame
        // is in both sets.
        if (!isPressed(previous) && isPressed(change.value)) keysDown_.emplace(key);
        if (isPressed(previous) && !isPressed(change.value)) keysUp_.emplace(key);
    }
    for (const auto& [id, listener] : listeners_)
        listener(frame_, change.path, change.value);
    evaluate(change.path);
}

void InputSystem::evaluate(std::string_view changedControl) {
    // By index and null-checked: handlers may add assets or destroy them.
    for (std::size_t i = 0; i < assets_.size(); ++i)
        if (assets_[i]) assets_[i]->evaluate(state_, changedControl);
}

float InputSystem::axis(std::string_view name) const {
    auto axis =
        std::find_if(std::begin(kAxes), std::end(kAxes), [&](const NamedAxis& a) { return a.name == name; });
    if (axis == std::end(kAxes))
        throw InputError("unknown input axis \"" + std::string(name) +
                         "\" (there are \"Horizontal\" and \"Jump\")");
    // Several controls for one direction do not add up: the one moved furthest counts, so holding
    // both "d" and the right arrow still gives 1.
    auto strongest = [&](std::span<const std::string_view> controls) {
        float value = 0.0f;
        for (std::string_view control : controls)
            value = std::max(value, state_.read(control).magnitude());
        return value;
    };
    // Opposite directions cancel: left and right held together give 1 - 1 = 0. The stick then
    // replaces the digital value only where it is moved further, so -0.4 wins over 0 but not over
    // a held key's 1.
    const float digital = strongest(axis->positive) - strongest(axis->negative);
    float value = digital;
    for (std::string_view control : axis->analog)
        if (const float analog = state_.read(control).x; std::fabs(analog) > std::fabs(value)) value = analog;
    return std::clamp(value, axis->negative.empty() ? 0.0f : -1.0f, 1.0f);
}

bool InputSystem::keyHeld(std::string_view key) const {
    requireKey(key);
    return isPressed(state_.stored(std::string(kKeyboard) + std::string(key)));
}

bool InputSystem::keyDown(std::string_view key) const {
    requireKey(key);
    return keysDown_.contains(key);
}

bool InputSystem::keyUp(std::string_view key) const {
    requireKey(key);
    return keysUp_.contains(key);
}

} // namespace tw
