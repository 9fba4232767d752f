#pragma once

#include "engine/core/PhaseList.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Runtime;
class Component;

/// The objects of one loaded scene. Objects are owned here; everything else holds handles.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return *runtime_; }
    /// True while the scene is the running one (components get their calls); false again from the
    /// moment its teardown begins.
    bool live() const { return live_; }
    /// Counts transform writes in this scene: physics skips its look at every collider when nothing moved.
    std::uint64_t poseWrites() const { return poseWrites_; }
    void notePoseWrite() { ++poseWrites_; }
    /// Counts re-parentings in this scene.
    std::uint64_t hierarchyChanges() const { return hierarchyChanges_; }
    /// Counts objects renamed in this scene (after they were made).
    std::uint64_t renames() const { return renames_; }

    SceneObject& createObject(std::string name = {}, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    /// First active object with the tag, in creation order.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* findById(std::string_view id) const;
    SceneObject* findByName(std::string_view name) const;

private:
    friend class Runtime;
    friend class SceneObject;
    friend class Component;

    /// While held, components attached to this scene wait for their onCreate/onEnable until release
    /// (copies and prefab instances get their fields first).
    void holdCallbacks();
    void releaseCallbacks();

    void activate();
    void deliverCreate(Component& c);
    void componentAttached(Component& c);
    void queueStart(Component& c);
    void forgetComponent(Component& c);
    /// Takes a component out of every phase list (it is going, or moving to another scene).
    void leavePhases(Component& c);
    void joinPhases(Component& c);
    void runPendingStarts();
    void markForRemoval(SceneObject& o);
    /// Removes every object marked this frame; returns the names of the removed roots.
    /// An object removed by processRemovals: its name and content id.
    struct Removed {
        std::string name, id;
    };
    std::vector<Removed> processRemovals();
    /// Tears everything down (a scene being replaced), except objects in `keep`.
    void tearDown();
    std::vector<std::unique_ptr<SceneObject>> takeTree(SceneObject& root);
    void adoptTree(std::vector<std::unique_ptr<SceneObject>> tree);
    void destroyTree(SceneObject& root);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> removals_;
    int hold_ = 0;
    std::vector<Ref<Component>> deferred_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t poseWrites_ = 0;
    bool dying_ = false;
    std::uint64_t hierarchyChanges_ = 0;
    std::uint64_t renames_ = 0;
    PhaseList frameList_{0};    // components with a frame call
    PhaseList fixedList_{1};    // components with a fixed-step call
    PhaseList sequenceList_{2}; // components with timed sequences
};

} // namespace tw
