/*
 * Turns the readings of an action's bindings into started, performed and canceled notifications.
 * The sources are filled once through addControl, addComposite and addPart; enable then arms the
 * action, and evaluate reads the sources, takes the strongest value and runs the rules of the
 * action's type. Handlers run in the middle of evaluate and may switch the action off or on, so
 * evaluate notifies through send and stops as soon as send returns false.
 */
#include "engine/input/InputAction.hpp"

#include "engine/input/ControlPath.hpp"
#include "engine/input/DeviceState.hpp"
#include "engine/input/InputActionAsset.hpp"
#include "engine/input/InputActionMap.hpp"

#include <algorithm>

namespace tw {

namespace {

// Actions with one of these control types report the length of their value from readValue instead
// of x.
bool isVectorControlType(std::string_view type) {
    return type == "Vector2" || type == "Vector3" || type == "Quaternion" || type == "Stick" ||
           type == "Dpad";
}

} // namespace

// vector_ is worked out from def_, not from the moved-from parameter, which relies on def_ being
// declared before vector_ in the class.
InputAction::InputAction(InputActionMap& map, Definition definition)
    : map_(map), def_(std::move(definition)), vector_(isVectorControlType(def_.expectedControlType)) {}

// A one-dimensional value keeps its sign: an axis at -1 reads -1 here, while its magnitude would
// give 1.
float InputAction::readValue() const {
    return vector_ ? value_.magnitude() : value_.x;
}

void InputAction::addControl(const InputBinding& binding) {
    sources_.push_back(
        {SourceKind::Control, &binding, controlpath::resolve(binding.path), {}, {}, {}, false});
}

// A 2D composite turns the whole action into a vector action, whatever its expected control type
// says.
void InputAction::addComposite(const InputBinding& binding, SourceKind kind) {
    sources_.push_back({kind, &binding, {}, {}, {}, {}, false});
    if (kind == SourceKind::Vector2D) vector_ = true;
}

// The part joins the source added last, so its composite must have been added just before;
// sources_ must not be empty here.
void InputAction::addPart(const InputBinding& binding, PartRole role) {
    sources_.back().parts.push_back({role, &binding, controlpath::resolve(binding.path)});
}

// Clears only what was read; the resolved controls and parts stay, so the action can be enabled
// again without being rebuilt.
void InputAction::resetSources() {
    for (Source& source : sources_) {
        source.last = source.current = {};
        source.pressed = false;
    }
    value_ = {};
    pressed_ = false;
}

void InputAction::enable() {
    if (enabled()) return;
    // A handler that disables and enables again leaves the action enabled, but the changed count
    // still tells the evaluation in progress to stop.
    ++epoch_;
    resetSources();
    phase_ = InputActionPhase::Waiting;
    // Controls already held are looked at in the next update: they count for actions that check the
    // initial state and are taken as the starting point by the others.
    needsBaseline_ = true;
}

void InputAction::disable() {
    if (!enabled()) return;
    ++epoch_;
    const bool wasInProgress = inProgress();
    resetSources();
    needsBaseline_ = false;
    phase_ = InputActionPhase::Disabled;
    // Sent last, when the state is already cleared: handlers see a disabled action with value 0,
    // and one that enables it again does not have its work overwritten.
    if (wasInProgress) canceled.invoke({this, InputActionPhase::Canceled, {}});
}

// The phase is set before the handlers run, so phase() agrees with the context they receive. After
// a false result the caller must not touch the state, which enable or disable has reset.
bool InputAction::send(ActionEvent& event, InputActionPhase phase, InputValue value) {
    const unsigned epoch = epoch_;
    phase_ = phase;
    event.invoke({this, phase, value});
    return epoch == epoch_;
}

bool InputAction::readsControl(std::string_view path) const {
    auto reads = [&](const std::vector<std::string>& controls) {
        return std::any_of(controls.begin(), controls.end(),
                           [&](const std::string& control) { return controlpath::related(control, path); });
    };
    return std::any_of(sources_.begin(), sources_.end(), [&](const Source& source) {
        return reads(source.controls) || std::any_of(source.parts.begin(), source.parts.end(),
                                                     [&](const Part& part) { return reads(part.controls); });
    });
}

// Returns the strongest actuation among the live controls. The comparison is strict, so the first
// of several equal controls wins, and `value` stays untouched when all are at rest or the binding
// is masked out.
float InputAction::readControls(const InputBinding& binding, const std::vector<std::string>& controls,
                                const DeviceState& state, InputValue* value) const {
    const InputActionAsset& asset = map_.asset();
    float strongest = 0.0f;
    if (!asset.bindingLive(binding)) return strongest;
    for (const std::string& control : controls) {
        if (!asset.deviceLive(control)) continue;
        const InputValue read = state.read(control);
        if (read.magnitude() > strongest) {
            strongest = read.magnitude();
            if (value) *value = read;
        }
    }
    return strongest;
}

InputValue InputAction::readSource(const Source& source, const DeviceState& state) const {
    if (source.kind == SourceKind::Control) {
        InputValue value;
        readControls(*source.binding, source.controls, state, &value);
        return value;
    }
    // One slot for each PartRole, indexed by its enum value; a new role needs a larger array.
    float strength[6] = {};
    for (const Part& part : source.parts) {
        float& slot = strength[static_cast<int>(part.role)];
        // Parts sharing a role do not add up: two "up" keys at 1 still give 1.
        slot = std::max(slot, readControls(*part.binding, part.controls, state, nullptr));
    }
    auto of = [&](PartRole role) { return strength[static_cast<int>(role)]; };
    if (source.kind == SourceKind::Axis1D) {
        const float negative = of(PartRole::Negative);
        const float positive = of(PartRole::Positive);
        // Both sides (or neither) held: the axis rests at 0.
        if ((negative > 0.0f) == (positive > 0.0f)) return 0.0f;
        return negative > 0.0f ? -negative : positive;
    }
    // Opposite directions subtract, unlike on the 1D axis: right at 1 with left at 0.4 gives x =
    // 0.6. Up and right both at 1 give (1, 1), length about 1.41, which is scaled to about (0.71,
    // 0.71); shorter vectors keep their length.
    InputValue vector{of(PartRole::Right) - of(PartRole::Left), of(PartRole::Up) - of(PartRole::Down)};
    // Diagonals are as long as straight moves.
    if (const float length = vector.magnitude(); length > 1.0f)
        vector = {vector.x / length, vector.y / length};
    return vector;
}

void InputAction::evaluate(const DeviceState& state, std::string_view changedControl) {
    if (!enabled()) return;
    // The first evaluation after enable ignores this filter, because no source has been read yet.
    // An empty path means that every source is read.
    if (!needsBaseline_ && !changedControl.empty() && !readsControl(changedControl)) return;

    InputValue strongest;
    for (Source& source : sources_) {
        source.current = readSource(source, state);
        if (source.current.magnitude() > strongest.magnitude()) strongest = source.current;
    }

    if (needsBaseline_) {
        needsBaseline_ = false;
        // Controls held at enable become the starting point without a notification, so a held
        // button must first drop below kReleasePoint before it can press. Actions that check the
        // initial state go on instead: a stick already at (0, 1) is compared with the cleared
        // value and sends started and performed.
        if (!checksInitialState()) {
            for (Source& source : sources_) {
                source.last = source.current;
                source.pressed = source.current.magnitude() >= kPressPoint;
            }
            value_ = strongest;
            pressed_ = strongest.magnitude() >= kPressPoint;
            return;
        }
    }

    switch (def_.type) {
    case InputActionType::Value:
        if (strongest == value_) break;
        value_ = strongest;
        if (!strongest.isZero()) {
            if (phase_ == InputActionPhase::Waiting && !send(started, InputActionPhase::Started, strongest))
                return;
            if (!send(performed, InputActionPhase::Performed, strongest)) return;
        } else if (inProgress()) {
            if (!send(canceled, InputActionPhase::Canceled, strongest)) return;
            // Set after the handlers, so they still see Canceled, and only if send succeeded;
            // otherwise it would overwrite the phase left by disable.
            phase_ = InputActionPhase::Waiting;
        }
        break;

    case InputActionType::Button: {
        value_ = strongest;
        const float actuation = strongest.magnitude();
        // The two thresholds keep a trembling trigger from repeating: 0.5 presses, 0.4 changes
        // nothing, 0.37 releases, and the next press needs 0.5 again.
        if (!pressed_ && actuation >= kPressPoint) {
            pressed_ = true;
            if (!send(started, InputActionPhase::Started, strongest)) return;
            if (!send(performed, InputActionPhase::Performed, strongest)) return;
        } else if (pressed_ && actuation < kReleasePoint) {
            pressed_ = false;
            // A button taken as held at enable never sent started, so its release sends no
            // canceled.
            if (inProgress()) {
                if (!send(canceled, InputActionPhase::Canceled, strongest)) return;
                phase_ = InputActionPhase::Waiting;
            }
        }
        break;
    }

    case InputActionType::PassThrough: {
        const bool button = isButton();
        bool anyActuated = false;
        // Sources are handled one by one, so two that changed in the same evaluation give two
        // notifications, each with its own value.
        for (Source& source : sources_) {
            anyActuated = anyActuated || !source.current.isZero();
            if (source.current == source.last) continue;
            const InputValue now = source.current;
            // Stored before the notification, since a handler that switches the action resets the
            // sources and a later write would spoil that.
            source.last = now;
            value_ = now;
            if (!button) {
                if (!send(performed, InputActionPhase::Performed, now)) return;
                continue;
            }
            const float actuation = now.magnitude();
            const bool pressed = source.pressed ? actuation >= kReleasePoint : actuation >= kPressPoint;
            const bool pressedNow = pressed && !source.pressed;
            // Press state is kept per source: a second button performs even while the first is
            // held.
            source.pressed = pressed;
            if (pressedNow && !send(performed, InputActionPhase::Performed, now)) return;
        }
        // Once all sources rest, the phase returns to Waiting without a canceled notification.
        if (!anyActuated && phase_ == InputActionPhase::Performed) phase_ = InputActionPhase::Waiting;
        break;
    }
    }
}

} // namespace tw
