#pragma once

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/EventTrace.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabRef.hpp"
#include "engine/core/ProjectSettings.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneProvider.hpp"
#include "engine/core/System.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tw {

/// The engine: owns the current scene, time, the registry, log, trace, the subsystems and the
/// services, and runs frames in a fixed order:
///  1. systems' frameBegin (input);  2. pending starts;
///  3. fixed steps while the scaled-time accumulator holds a full step (bounded per frame):
///     pending starts, onFixedStep, systems' fixedStep, watched poses;
///  4. onFrame, then sequences whose waits have run out; systems' frameLate;
///  5. removals, then a requested scene load (surviving objects move along); systems' frameEnd.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    ComponentRegistry& registry() { return registry_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    EventTrace& trace() { return trace_; }
    const EventTrace& trace() const { return trace_; }
    ProjectSettings& settings() { return settings_; }
    const ProjectSettings& settings() const { return settings_; }

    // Scenes.
    void setSceneProvider(std::unique_ptr<SceneProvider> provider);
    SceneProvider* sceneProvider() const { return provider_.get(); }
    Scene& scene() { return *scene_; }
    /// Index of a scene name in the scene list, or -1.
    int sceneIndex(std::string_view name) const;
    /// Makes `scene` the running scene at once (start-up and tests).
    void setScene(std::unique_ptr<Scene> scene);
    /// Builds and starts scene `index` at once; throws ContentError (or std::out_of_range) on failure.
    void loadSceneNow(int index);
    /// Asks for a scene load at the end of the frame. An unknown name or index is logged as an
    /// error and changes nothing; returns whether the request was accepted.
    bool requestLoad(std::string_view name);
    bool requestLoad(int index);
    bool loadPending() const { return pendingLoad_.has_value(); }

    // Objects.
    SceneObject& createObject(std::string name = {}, SceneObject* parent = nullptr);
    SceneObject* findWithTag(std::string_view tag) const { return scene_->findWithTag(tag); }
    /// Copies an object with its children and components; references into the copied tree follow the copy.
    SceneObject& copyObject(const SceneObject& source, SceneObject* parent = nullptr);
    /// Removes an object (children and sequences too) at the end of this frame, or after `delay` seconds.
    void removeObject(SceneObject& object, double delay = 0.0);
    /// A live copy of a prefab, placed at `position` (world) under `parent`; null (and an error
    /// in the log) when the prefab cannot be loaded.
    SceneObject* instantiate(const PrefabRef& prefab, glm::vec3 position, SceneObject* parent = nullptr);
    void setPrefabSource(PrefabSource* source) { prefabs_ = source; }
    /// The object (a root) survives scene loads, moving into each next scene with its components and
    /// sequences.
    void keepAcrossLoads(SceneObject& object);
    bool keptAcrossLoads(const SceneObject& object) const;

    // Time.
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    /// This frame's real duration, whatever the time scale (audio keeps playing at time scale 0).
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedStep() const { return settings_.fixedStep; }
    double fixedTime() const { return fixedTime_; }
    /// How far the time left in the accumulator goes towards the next fixed step (0..1): rendering
    /// blends poses between the last two steps by it.
    double stepFraction() const { return settings_.fixedStep > 0 ? accumulator_ / settings_.fixedStep : 0.0; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    /// Frames run so far (the current frame's number while it runs).
    long long frame() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// Runs one frame of `dt` unscaled seconds.
    void runFrame(double dt);

    // Subsystems and services.
    template <class T, class... Args> T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        // After every system of the same or an earlier phase, before the later ones.
        const SystemPhase phase = ref.phase();
        auto at =
            std::find_if(systems_.begin(), systems_.end(),
                         [phase](const std::unique_ptr<System>& other) { return other->phase() > phase; });
        systems_.insert(at, std::move(s));
        services_[std::type_index(typeid(T))] = &ref;
        return ref;
    }
    /// Registers a service object under type T (the runtime owns it).
    template <class T> T& provide(std::unique_ptr<T> service) {
        T& ref = *service;
        owned_.push_back(std::shared_ptr<void>(std::move(service)));
        services_[std::type_index(typeid(T))] = &ref;
        return ref;
    }
    /// Makes an object the runtime already owns reachable under another type (an interface it implements).
    template <class T> void expose(T& service) { services_[std::type_index(typeid(T))] = &service; }
    template <class T> T* system() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T> T* service() const { return system<T>(); }

    /// `visibility` events: an object with a content id shown or hidden while its scene runs.
    void setTraceVisibility(bool on) { traceVisibility_ = on; }
    bool traceVisibility() const { return traceVisibility_ && trace_.enabled(); }

    /// `pose` events are written after every fixed step for objects with these tags.
    void watchTag(std::string tag) { watchTags_.push_back(std::move(tag)); }
    /// Lets physics report body velocity for `pose` events.
    void setVelocityProbe(std::function<glm::vec2(const SceneObject&)> probe) {
        velocityProbe_ = std::move(probe);
    }

    /// Window focus changes are passed to every active component.
    void notifyFocus(bool focused);
    void requestQuit();
    bool quitRequested() const { return quit_; }

private:
    friend class Scene;
    friend class SceneObject;
    void runFixedStep();
    void finishLoad();
    void emitWatchedPoses();
    void writeTimeScaleTrace();
    template <class F> void forEachActive(F&& f);

    ComponentRegistry registry_;
    Log log_;
    EventTrace trace_;
    ProjectSettings settings_;
    std::unique_ptr<SceneProvider> provider_;
    PrefabSource* prefabs_ = nullptr;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> owned_;
    std::vector<Ref<SceneObject>> kept_;
    struct DelayedRemoval {
        Ref<SceneObject> object;
        double at;
    };
    std::vector<DelayedRemoval> delayedRemovals_;
    std::optional<int> pendingLoad_;
    std::vector<std::string> watchTags_;
    std::function<glm::vec2(const SceneObject&)> velocityProbe_;

    double time_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    float timeScale_ = 1.0f;
    long long frame_ = 0;
    bool inFixedStep_ = false;
    bool quit_ = false;
    bool traceVisibility_ = false;
};

} // namespace tw
