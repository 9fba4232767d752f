/*
 * Implements one node of the scene tree: its parent links, active state, components and pose
 * watchers. Changes to the active flag or the parent follow one pattern: record each descendant's
 * effective state, make the change, then notify the components of objects whose state differs.
 * Watcher counts are kept along the parent chain, so every relinking has to adjust them. Attached
 * components are handed to the scene, which decides when their callbacks run.
 */
#include "engine/core/SceneObject.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <typeindex>

namespace tw {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go first and in reverse order, while the object is still whole.
    while (!components_.empty())
        components_.pop_back();
}

void SceneObject::setName(std::string n) {
    name_ = std::move(n);
    ++scene_->renames_;
}

void SceneObject::addPoseWatcher(PoseWatcher& watcher) {
    watchers_.push_back(&watcher);
    countWatchersUp(1);
}

void SceneObject::removePoseWatcher(PoseWatcher& watcher) {
    const auto at = std::find(watchers_.begin(), watchers_.end(), &watcher);
    if (at == watchers_.end()) return;
    watchers_.erase(at);
    if (scene_->dying_) { // the hierarchy is going in no particular order: no walk up
        --watchedBelow_;
        return;
    }
    countWatchersUp(-1);
}

// Keeps watchedBelow_ equal to the watchers on an object plus those on all its descendants. With
// one watcher on a parent and two on its child, the child counts 2 and the parent 3.
void SceneObject::countWatchersUp(std::int64_t delta) {
    for (SceneObject* o = this; o; o = o->parent_)
        o->watchedBelow_ += delta;
}

void SceneObject::unlinkFromParent() {
    if (!parent_) return;
    // Has to run while parent_ is still set: the subtree's whole count leaves every ancestor.
    if (watchedBelow_ > 0) parent_->countWatchersUp(-watchedBelow_);
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

// Goes down only into children with a watcher somewhere below, so a pose change in an unwatched
// subtree costs nothing further.
void SceneObject::tellPoseWatchers() {
    for (PoseWatcher* w : watchers_)
        w->poseChanged();
    for (SceneObject* child : children_)
        if (child->watchedBelow_ > 0) child->tellPoseWatchers();
}

Runtime& SceneObject::runtime() const {
    return scene_->runtime();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

namespace {
// Effective states must be recorded before the change, because activeInHierarchy() is computed on
// demand and the old answer can't be recovered afterwards.
void collect(SceneObject& o, std::vector<std::pair<SceneObject*, bool>>& out) {
    out.emplace_back(&o, o.activeInHierarchy());
    for (auto* c : o.children())
        collect(*c, out);
}

} // namespace

// Delivers onEnable/onDisable to the components whose effective state changed.
void SceneObject::deliverActiveChanges(const std::vector<std::pair<SceneObject*, bool>>& before) {
    for (auto [o, was] : before) {
        // Read at delivery time, so changes made by earlier handlers count. A child switched off
        // by its own flag was false and stays false when its parent is toggled, and gets no call.
        bool now = o->activeInHierarchy();
        if (now == was) continue;
        const auto& comps = o->components();
        for (std::size_t i = 0; i < comps.size(); ++i)
            comps[i]->refreshActive();
    }
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    std::vector<std::pair<SceneObject*, bool>> before;
    collect(*this, before);
    active_ = active;
    deliverActiveChanges(before);
    // Content setting up a scene is not news; a running scene's objects showing and hiding is.
    if (!id_.empty() && scene_->live() && runtime().traceVisibility())
        runtime().trace().emit("visibility", {{"object", name_}, {"id", id_}, {"shown", active}});
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    // Rejects a parent that is this object or one of its descendants: the cycle would make the
    // walks along parent_ endless.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    std::vector<std::pair<SceneObject*, bool>> before;
    collect(*this, before);
    // Must be read before unlinking, while the old parent still contributes to the world pose.
    glm::vec3 worldPos = transform_.position();
    glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();
    unlinkFromParent();
    parent_ = parent;
    ++scene_->hierarchyChanges_;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedBelow_ > 0) parent_->countWatchersUp(watchedBelow_);
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // Divides by the parent's scale with its size kept at 1e-6 or more, then puts the sign
        // back. World scale 6 under parent scale -2 gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again.
        // A parent scale of 0 gives local scale 0 rather than infinity.
        transform_.setLocalScale(worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps));
    } else {
        transform_.setLocalPosition(transform_.localPosition()); // bumps the version: the world pose moved
    }
    deliverActiveChanges(before);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // typeid gives the dynamic type here, so the lookup finds the derived component's entry. The
    // hooks must be filled in before componentAttached, which picks the phase lists by them.
    if (!c.type_) c.type_ = runtime().registry().find(std::type_index(typeid(c)));
    if (c.type_) c.hooks_ = c.type_->hooks;
    c.seq_ = nextComponentSeq_++;
    components_.push_back(std::move(component));
    scene_->componentAttached(c);
    return c;
}

void SceneObject::destroyComponent(Component& component) {
    // A lambda because the search is done twice: an iterator from before the hooks may be invalid
    // after them.
    auto owned = [&] {
        return std::find_if(components_.begin(), components_.end(),
                            [&](auto& p) { return p.get() == &component; });
    };
    if (owned() == components_.end()) return;
    if (component.enableSent_) {
        component.enableSent_ = false;
        component.guard("onDisable", [&] { component.onDisable(); });
    }
    if (component.created_) component.guard("onRemove", [&] { component.onRemove(); });
    auto it = owned(); // the hooks may have attached components
    // Taken out of the list before it is destroyed, so the component's destructor runs at the end
    // of this function, when components_ no longer holds an entry for it.
    std::unique_ptr<Component> doomed = std::move(*it);
    components_.erase(it);
}

void SceneObject::remove() {
    runtime().removeObject(*this);
}

} // namespace tw
