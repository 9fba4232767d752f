#pragma once

namespace tw {

class Runtime;
class Scene;

/// An engine subsystem (physics, input, audio, rendering) that the runtime calls at fixed points
/// of the frame. Components reach a system through Runtime::system<T>().
class System {
public:
    virtual ~System() = default;
    /// Start of a frame, before anything else: input is read here.
    virtual void frameBegin(Runtime&) {}
    /// After every component's onFixedStep: push poses, step, pull poses, dispatch contacts.
    virtual void fixedStep(Runtime&, double /*dt*/) {}
    /// After onFrame and sequences, before removals and scene loads.
    virtual void frameLate(Runtime&) {}
    /// After removals and any scene load of the frame.
    virtual void frameEnd(Runtime&) {}
    /// A new scene has become the current one.
    virtual void sceneChanged(Runtime&, Scene&) {}
    /// The window gained or lost input focus (before the components hear of it).
    virtual void focusChanged(Runtime&, bool /*focused*/) {}
};

} // namespace tw
