#pragma once

#include "engine/core/Referable.hpp"
#include "engine/core/Sequence.hpp"

#include <exception>
#include <memory>
#include <string_view>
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

private:
    friend class SceneObject;
    friend class Scene;
    friend class Runtime;
    friend class ComponentRegistry;

    struct Running {
        Sequence sequence;
        long long adoptedFrame; // frame it last ran in: a sequence runs at most once per frame
        bool cancelled;
    };
    void resumeSequences(double now, long long frame);
    void refreshActive();
    void failed(std::string_view what, std::exception_ptr error);

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;     // onCreate delivered
    bool enableSent_ = false;  // onEnable delivered without a matching onDisable
    bool started_ = false;     // onStart delivered
    bool startQueued_ = false; // waiting in the scene's pending-start list
    bool resuming_ = false;
    int failures_ = 0;
    std::vector<std::unique_ptr<Running>> sequences_;
};

} // namespace tw

#include "engine/core/SceneObject.hpp"

template <class T> T* tw::Component::getComponent() const {
    return object_->getComponent<T>();
}
