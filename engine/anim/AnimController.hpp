#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// A small state machine read from content (content/anim/NAME.anim.json): named parameters, states
/// that play sprite-frame sequences and keyed tracks, transitions on parameter conditions and timed
/// events that call a component operation. Immutable once read; animators share it.
///
///   {"version": 1,
///    "parameters": [{"name": "aspeed", "type": "float", "default": 1},   // float, int, bool, trigger
///                   {"name": "zstate", "type": "int"}],
///    "start": "roll",                                                    // default: the first state
///    "states": [
///      {"name": "roll", "loop": true, "speed": 1, "speedParameter": "aspeed",
///       "length": 0.5,                              // default: the last key, frame or event
///       "frames": {"sprites": ["art/a.png", "art/b.png"], "fps": 8,
///                  "target": "", "component": "SpriteRenderer", "field": "sprite"},
///       "tracks": [{"property": "color",            // color, alpha, position, scale, active
///                   "target": "child/name",         // "" = the animator's own object
///                   "component": "SpriteRenderer", "field": "color",   // color and alpha only
///                   "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 0.5, "value": [1, 1, 1, 0]}]}],
///       "events": [{"time": 0.25, "call": "destroy", "component": "zombiemovement"}],
///       "transitions": [{"to": "dead", "exitTime": 1, "when": [   // ops: greater, less, equals,
///           {"parameter": "zstate", "op": "equals", "value": 1}]}]},   //   notEqual, trigger
///      {"name": "dead"}],
///    "anyState": [{"to": "dead", "when": [{"parameter": "zstate", "op": "equals", "value": 1}]}]}
class AnimController {
public:
    enum class ParamKind { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamKind kind = ParamKind::Float;
        float value = 0.0f; // the default; ints and bools as whole numbers
    };

    enum class Op { Greater, Less, Equals, NotEqual, Trigger };
    struct Condition {
        std::string parameter;
        Op op = Op::Trigger;
        float value = 0.0f;
    };
    struct Transition {
        int to = 0;
        std::vector<Condition> conditions;
        /// Earliest point, as a fraction of the state's length played so far, at which it may fire.
        std::optional<float> exitTime;
        /// Transitions from any state skip the state they would restart unless this is set.
        bool canRestart = false;
    };

    enum class Property { Color, Alpha, Position, Scale, Active };
    struct Key {
        float time = 0.0f;
        glm::vec4 value{0.0f}; // colours rgba; positions and scales xyz; active switches x (0 or 1)
    };
    struct Track {
        Property property = Property::Color;
        std::string target;    // child path from the animator's object ("" = the object itself)
        std::string component; // colour and alpha: the component and field written
        std::string field;
        int dims = 3;          // position and scale keys with two numbers leave z alone
        std::vector<Key> keys; // in time order
        /// The value at `time`: held before the first and after the last key, linear between
        /// (stepped for active switches).
        glm::vec4 sample(float time) const;
    };
    struct Frames {
        /// What each frame writes into the field: a sprite as content gives it (a texture path or
        /// an object with a texture region).
        std::vector<nlohmann::json> values;
        /// A name per frame: the path itself, or the region's texture path.
        std::vector<std::string> sprites;
        float fps = 12.0f;
        std::string target;
        std::string component = "SpriteRenderer";
        std::string field = "sprite";
        bool empty() const { return sprites.empty() || fps <= 0.0f; }
    };
    struct Event {
        float time = 0.0f;
        std::string call;      // operation name
        std::string component; // only components of this type ("" = every component that has it)
    };
    struct State {
        std::string name;
        float length = 0.0f;
        bool loop = false;
        float speed = 1.0f;
        std::string speedParameter; // float parameter multiplying the speed ("" = none)
        Frames frames;
        std::vector<Track> tracks;
        std::vector<Event> events;
        std::vector<Transition> transitions;
    };

    /// Reads a controller document; throws ContentError naming `file`, the JSON path and the problem.
    static std::shared_ptr<const AnimController> fromJson(const nlohmann::json& doc, const std::string& file);
    static std::shared_ptr<const AnimController> load(const std::filesystem::path& file,
                                                      const std::string& label);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& anyState() const { return anyState_; }
    int startState() const { return start_; }
    /// Index of a state by name, or -1.
    int stateIndex(std::string_view name) const;
    const Parameter* parameter(std::string_view name) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> anyState_;
    int start_ = 0;
};

} // namespace tw
