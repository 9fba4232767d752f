#pragma once

#include "engine/anim/AnimController.hpp"
#include "engine/anim/AnimControllerRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// Runs an animation controller on its object: keeps the named parameters the game sets, plays the
/// current state's sprite frames and tracks, fires its events and follows its transitions. It
/// advances in onFrame by the scaled frame time (time scale 0 holds it) times `speed`; its enable
/// switch is the component's own (a disabled animator keeps its parameters but does not move).
///
/// Sprite frames and colour tracks write a field of a component by name through the component
/// registry ("SpriteRenderer"."sprite" unless the controller says otherwise), so any renderer or
/// widget that registers such a field can be animated; the frame shown is also kept here
/// (currentFrame()).
class Animator : public Component {
public:
    AnimControllerRef controller;
    float speed = 1.0f;

    static void describe(Fields<Animator>& f);

    // Parameters. Setting a parameter the controller does not declare creates it.
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    /// Stays set until a transition that tests it is taken (which consumes it) or resetTrigger.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;
    bool getTrigger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    /// Uses a controller made in code instead of the `controller` file.
    void setController(std::shared_ptr<const AnimController> data);
    const AnimController* controllerData() const { return data_.get(); }

    /// Jumps to a state by name (false when there is none).
    bool play(std::string_view state);
    /// Current state's name ("" before a controller is in place).
    std::string_view currentState() const;
    /// Seconds into the current state (within its length).
    float stateTime() const { return time_; }
    /// How much of the state has played, in state lengths (keeps counting over loops).
    float normalizedTime() const;
    /// The sprite the current frame sequence shows ("" when the state has none).
    const std::string& currentFrame() const { return frame_; }

    /// Advances by `dt` seconds of game time (onFrame does this with the scaled frame time).
    void update(float dt);

    void onStart() override;
    void onFrame() override;

private:
    struct Param {
        AnimController::ParamKind kind;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    Param& param(std::string_view name, AnimController::ParamKind kind);
    const Param* find(std::string_view name) const;
    void ensureController();
    void adopt(std::shared_ptr<const AnimController> data);
    void enter(int state);
    bool holds(const AnimController::Condition& c) const;
    bool tryTransitions(const std::vector<AnimController::Transition>& list, bool fromAny);
    void fireEvents(const AnimController::State& s, float from, float to);
    void apply(const AnimController::State& s, bool force);
    SceneObject* resolve(const std::string& path) const;
    /// The object track `i` of the current state animates, found once and kept until objects are
    /// re-parented or renamed (or it goes).
    SceneObject* trackTarget(std::size_t i, const std::string& path);
    void writeField(SceneObject& target, const std::string& component, const std::string& field,
                    const nlohmann::json& value, const std::string& what);
    nlohmann::json readField(SceneObject& target, const std::string& component,
                             const std::string& field) const;
    void reportOnce(const std::string& key, const std::string& message);

    std::map<std::string, Param, std::less<>> params_;
    std::shared_ptr<const AnimController> data_;
    std::string loadedPath_;
    int state_ = -1;
    unsigned entries_ = 0; // counts state entries, so an event that changes state ends the event run
    float time_ = 0.0f;
    float played_ = 0.0f;
    bool fresh_ = false; // just entered: events at the state's start are still due
    std::string frame_;
    long frameIndex_ = -1;
    std::vector<glm::vec4> written_;        // last value written per track of the current state
    std::vector<Ref<SceneObject>> targets_; // per track of the current state: its object, once found
    const Scene* targetsScene_ = nullptr;
    std::uint64_t targetsSeen_ = 0; // the scene's re-parentings plus renames when they were found
    std::set<std::string> reported_;
};

} // namespace tw
