#pragma once

#include "engine/core/Referable.hpp"
#include "engine/core/Sequence.hpp"

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tw {

class SceneObject;
class Transform;
class Runtime;
class Scene;
struct TypeInfo;
class Collider2D;
class Collider3D;
struct CharacterHit;
class DebugDraw;

/// Base of every component. The engine calls the on* hooks in the frame order of the runtime;
/// components override the ones they need.
class Component : public Referable {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy: only then does it get frame and step calls.
    bool isActiveAndEnabled() const;

    /// The registered type, or null for a type that was never registered.
    const TypeInfo* typeInfo() const { return type_; }
    std::string_view typeName() const;

    /// Adopts a sequence created by one of this component's methods. Its first step has already
    /// run; it resumes after the wait it is suspended on.
    void start(Sequence sequence);
    void stopAllSequences();
    std::size_t runningSequences() const;

    template <class T> T* getComponent() const;

    /// Runs one engine call of this component (`hook` names it in the log) under the failure rule that
    /// hooks and timed sequences share: an exception is logged with the object and play goes on; a
    /// component that fails a second time is also disabled.
    template <class F> void guard(std::string_view hook, F&& call) {
        try {
            call();
        } catch (...) {
            failed(hook, std::current_exception());
        }
    }
    /// Failures so far (hooks and sequences).
    int failures() const { return failures_; }

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onFixedStep() {}
    virtual void onTriggerEnter(Collider2D& /*other*/) {}
    virtual void onTriggerStay(Collider2D& /*other*/) {}
    virtual void onTriggerLeave(Collider2D& /*other*/) {}
    virtual void onCollisionBegin(Collider2D& /*other*/) {}
    virtual void onCollisionEnd(Collider2D& /*other*/) {}
    virtual void onTriggerEnter3D(Collider3D& /*other*/) {}
    virtual void onCharacterHit(const CharacterHit& /*hit*/) {}
    /// The window gained or lost input focus.
    virtual void onFocusChanged(bool /*focused*/) {}
    /// Each rendered frame, inside the immediate-mode GUI frame (never in headless runs).
    virtual void onGui() {}
    /// When the debug overlay shows shapes: draw this component's own (paths, areas) in world units.
    virtual void onDebugDraw(DebugDraw& /*draw*/) {}
    virtual void onRemove() {}
    /// Told as content, a copy, an animation or the inspector writes one of its described fields (just
    /// before the write).
    virtual void onFieldsWritten() {}

    /// Which of the frame and fixed-step calls a type overrides: components without them stay out of
    /// those phases.
    enum Hooks : std::uint8_t { FrameHook = 1, FixedStepHook = 2, AllHooks = 3 };
    template <class T> static constexpr std::uint8_t hooksOf();

private:
    friend class SceneObject;
    friend class Scene;
    friend class Runtime;
    friend class ComponentRegistry;
    friend class PhaseList;

    struct Running {
        Sequence sequence;
        long long adoptedFrame; // frame it last ran in: a sequence runs at most once per frame
        bool cancelled;
    };
    void resumeSequences(double now, long long frame);
    void refreshActive();
    void failed(std::string_view what, std::exception_ptr error);
    /// Scene order: the object's creation order, then the order of attachment.
    std::uint64_t orderKey() const;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;     // onCreate delivered
    bool enableSent_ = false;  // onEnable delivered without a matching onDisable
    bool started_ = false;     // onStart delivered
    bool startQueued_ = false; // waiting in the scene's pending-start list
    bool resuming_ = false;
    int failures_ = 0;
    std::uint8_t hooks_ = AllHooks;            // unknown types get every call
    std::uint32_t seq_ = 0;                    // attachment order on its object
    std::int32_t listIndex_[3] = {-1, -1, -1}; // its place in the scene's phase lists
    std::vector<std::unique_ptr<Running>> sequences_;
};

template <class T> constexpr std::uint8_t Component::hooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) hooks |= FrameHook;
    if constexpr (!std::is_same_v<decltype(&T::onFixedStep), void (Component::*)()>) hooks |= FixedStepHook;
    return hooks;
}

} // namespace tw

#include "engine/core/SceneObject.hpp"

template <class T> T* tw::Component::getComponent() const {
    return object_->getComponent<T>();
}
