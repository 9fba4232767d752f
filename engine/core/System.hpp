#pragma once

namespace tw {

class Runtime;
class Scene;

/// Where a system runs among the others at each fixed point of the frame. Systems are called in
/// this order, and in the order they were added within one phase, so that the frame's order follows
/// from what each system is, not from the order in which modules happen to be registered.
enum class SystemPhase {
    Input,        ///< reads the devices before anything else
    Physics,      ///< steps the worlds and dispatches contacts (2D before 3D: added in that order)
    Interface,    ///< the canvas: pointer and focus, layout on a scene change
    Sound,        ///< audio sources and the listener
    Gameplay,     ///< scene-wide helpers of the game and its samples
    Services,     ///< advertising and other platform services
    Storage,      ///< the SaveStore's checkpoints
    Report,       ///< observers of what happened this frame (run reports, probes)
    Presentation, ///< drawing: takes its poses after every other system's step
};

/// An engine subsystem (physics, input, audio, rendering) that the runtime calls at fixed points
/// of the frame. Components reach a system through Runtime::system<T>().
class System {
public:
    virtual ~System() = default;
    /// Its place among the systems at every call below.
    virtual SystemPhase phase() const = 0;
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
