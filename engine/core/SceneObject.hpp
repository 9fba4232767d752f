#pragma once

#include "engine/core/PoseWatcher.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Referable.hpp"
#include "engine/core/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Component;
class Scene;
class Runtime;

/// A node of a scene: name, tag, layer, active switch, parent and children, a transform and components.
class SceneObject : public Referable {
public:
    explicit SceneObject(Scene& scene, std::string name = {});
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    /// The id the object has in its content file ("" for objects made in code).
    const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    /// Shows or hides the object; components whose effective state changes get onEnable/onDisable.
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    /// Re-parents; keeps the world pose when `keepWorldPose` (the default).
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    SceneObject* findChild(std::string_view name) const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->hooks_ = T::template hooksOf<T>();
        attach(std::move(c));
        return ref;
    }
    /// Attaches a component made elsewhere (the registry, the loader).
    Component& attach(std::unique_ptr<Component> component);
    /// Destroys one component of this object at once, after its onDisable and onRemove.
    void destroyComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// `watcher` hears of every change of this object's world pose until it is taken off again.
    void addPoseWatcher(PoseWatcher& watcher);
    void removePoseWatcher(PoseWatcher& watcher);
    /// Tells the watchers of this object and of its descendants (the transform calls this).
    void poseChanged() {
        if (watchedBelow_ > 0) tellPoseWatchers();
    }

    /// Asks for removal at the end of the frame (with children and sequences).
    void remove();
    bool removalPending() const { return removalPending_; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Component;
    static void deliverActiveChanges(const std::vector<std::pair<SceneObject*, bool>>& before);
    void tellPoseWatchers();
    void countWatchersUp(std::int64_t delta);
    /// Leaves its parent, taking its watchers out of the ancestors' counts.
    void unlinkFromParent();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string id_;
    int layer_ = 0;
    bool active_ = true;
    bool removalPending_ = false;
    std::uint64_t order_ = 0;            // creation order in its scene (adoption counts as creation)
    std::uint32_t nextComponentSeq_ = 0; // attachment counter
    std::vector<PoseWatcher*> watchers_;
    std::int64_t watchedBelow_ = 0; // watchers on this object and its descendants
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

/// Shows or hides a referenced object. False when the reference is empty: game code treats a
/// missing object as the end of the step that needed it.
inline bool setShown(const Ref<SceneObject>& o, bool shown) {
    if (!o) return false;
    o->setActive(shown);
    return true;
}

} // namespace tw
