#pragma once

#include "engine/input/ActionEvent.hpp"
#include "engine/input/CallbackContext.hpp"
#include "engine/input/InputBinding.hpp"
#include "engine/input/InputValue.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class DeviceState;
class InputActionMap;

/// How an action turns its controls into notifications.
enum class InputActionType {
    /// Reads the strongest of its bindings; started when it leaves rest, performed on every change,
    /// canceled when it comes back to rest.
    Value,
    /// Started and performed when pressed, canceled when released.
    Button,
    /// Performed for each change of any binding; for button actions ("Button" expected control type)
    /// only when a bound control is pressed, once per press.
    PassThrough,
};

/// One named action of an action map, fed by its bindings. Owned by its map.
class InputAction {
public:
    /// A control counts as pressed from this actuation on, and as released again below kReleasePoint.
    static constexpr float kPressPoint = 0.5f;
    static constexpr float kReleasePoint = 0.375f;

    struct Definition {
        std::string name;
        std::string id;
        InputActionType type = InputActionType::Value;
        std::string expectedControlType;
        std::string processors;
        std::string interactions;
        bool initialStateCheck = false;
    };

    InputAction(InputActionMap& map, Definition definition);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return def_.name; }
    const std::string& id() const { return def_.id; }
    InputActionType type() const { return def_.type; }
    const std::string& expectedControlType() const { return def_.expectedControlType; }
    const std::string& processors() const { return def_.processors; }
    const std::string& interactions() const { return def_.interactions; }
    bool initialStateCheck() const { return def_.initialStateCheck; }

    InputActionMap& actionMap() const { return map_; }
    /// The bindings that feed this action, in map order (composites followed by their parts).
    const std::vector<const InputBinding*>& bindings() const { return bindings_; }

    bool enabled() const { return phase_ != InputActionPhase::Disabled; }
    InputActionPhase phase() const { return phase_; }
    /// Started or performed and not yet back at rest.
    bool inProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }
    /// True for actions with 2D values (2D composites, vector control types).
    bool valueIsVector() const { return vector_; }

    /// The current value as one number (x, or the length of a 2D value); 0 while disabled.
    float readValue() const;
    /// The current value; (0, 0) while disabled.
    InputValue readVector2() const { return value_; }

    ActionEvent started;
    ActionEvent performed;
    ActionEvent canceled;

private:
    friend class InputActionMap;
    friend class InputActionAsset;

    enum class PartRole { Negative, Positive, Up, Down, Left, Right };
    struct Part {
        PartRole role;
        const InputBinding* binding;
        std::vector<std::string> controls;
    };
    enum class SourceKind { Control, Axis1D, Vector2D };
    /// A plain binding or a composite with its parts, and what it read at the last evaluation.
    struct Source {
        SourceKind kind;
        const InputBinding* binding;
        std::vector<std::string> controls;
        std::vector<Part> parts;
        InputValue last;
        InputValue current;
        bool pressed = false;
    };

    void addBinding(const InputBinding& binding) { bindings_.push_back(&binding); }
    void addControl(const InputBinding& binding);
    void addComposite(const InputBinding& binding, SourceKind kind);
    void addPart(const InputBinding& binding, PartRole role);

    void enable();
    void disable();
    /// Reads the bindings and sends what changed; with a control path, only if this action reads it.
    void evaluate(const DeviceState& state, std::string_view changedControl);
    bool readsControl(std::string_view path) const;

    InputValue readSource(const Source& source, const DeviceState& state) const;
    float readControls(const InputBinding& binding, const std::vector<std::string>& controls,
                       const DeviceState& state, InputValue* value) const;
    bool checksInitialState() const { return def_.type == InputActionType::Value || def_.initialStateCheck; }
    bool isButton() const {
        return def_.expectedControlType == "Button" || def_.expectedControlType == "Key";
    }
    /// Sends one notification; false when a handler disabled the action meanwhile.
    bool send(ActionEvent& event, InputActionPhase phase, InputValue value);
    void resetSources();

    InputActionMap& map_;
    Definition def_;
    std::vector<const InputBinding*> bindings_;
    std::vector<Source> sources_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    InputValue value_;
    bool pressed_ = false;
    bool vector_ = false;
    bool needsBaseline_ = false;
    /// Counts enables and disables, so that a notification can tell whether its handlers switched the action.
    unsigned epoch_ = 0;
};

} // namespace tw
