/*
 * Owns the objects of one scene and moves their components through creation, starting, removal and
 * transfer. Attaching a component files it in the phase lists, and its onCreate is sent once the
 * scene is live and no hold is active; onStart follows later from a queue that is drained in
 * passes. Removal has two steps: a tree is marked first and destroyed when processRemovals runs. A
 * tree can also leave alive through takeTree and enter another scene through adoptTree, keeping
 * its components' created and started state.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <unordered_set>

namespace tw {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // SceneObject::removePoseWatcher reads this flag to skip its walk up the parents: pop_back
    // destroys the newest object first whatever the hierarchy, so a parent may already be gone.
    dying_ = true;
    // Objects first: their components still talk to the lists below while they go.
    while (!objects_.empty())
        objects_.pop_back();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.order_ = nextOrder_++;
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && !o->removalPending() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag() == tag && !o->removalPending() && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::findById(std::string_view id) const {
    for (auto& o : objects_)
        if (o->id() == id) return o.get();
    return nullptr;
}

SceneObject* Scene::findByName(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

void Scene::holdCallbacks() {
    ++hold_;
}

// Holds nest: with two holders the first release takes hold_ from 2 to 1 and returns, and the
// second reaches 0 and delivers. The list is moved out first because an onCreate may start another
// hold and add to deferred_ during the loop. Handles whose component has died meanwhile give null
// and are skipped.
void Scene::releaseCallbacks() {
    if (--hold_ > 0) return;
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& ref : deferred)
        if (Component* c = ref.get()) deliverCreate(*c);
}

void Scene::joinPhases(Component& c) {
    if (c.hooks_ & Component::FrameHook) frameList_.insert(c);
    if (c.hooks_ & Component::FixedStepHook) fixedList_.insert(c);
    if (!c.sequences_.empty()) sequenceList_.insert(c);
}

void Scene::leavePhases(Component& c) {
    frameList_.erase(c);
    fixedList_.erase(c);
    sequenceList_.erase(c);
}

// Phase lists are joined even before the scene is live; only onCreate waits. In a scene that isn't
// live nothing is deferred, since activate() visits every component anyway.
void Scene::componentAttached(Component& c) {
    joinPhases(c);
    if (!live_) return;
    if (hold_ > 0) {
        deferred_.emplace_back(&c);
        return;
    }
    deliverCreate(c);
}

void Scene::deliverCreate(Component& c) {
    if (c.created_) return;
    // Set before the call, so a delivery reached again from inside onCreate returns at once.
    c.created_ = true;
    c.guard("onCreate", [&c] { c.onCreate(); });
    c.refreshActive();
}

void Scene::activate() {
    live_ = true;
    ++hold_; // components made by onCreate handlers wait until the loaded ones are done
    // Both loops use indices and read the size afresh, because an onCreate may add objects or
    // components and reallocate the vectors.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        for (std::size_t j = 0; j < o.components().size(); ++j)
            deliverCreate(*o.components()[j]);
    }
    releaseCallbacks();
}

// The startQueued_ flag keeps a component from being in the queue twice, and started_ limits
// onStart to one call.
void Scene::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void Scene::forgetComponent(Component& c) {
    // Null rather than erase: runPendingStarts may be walking the list.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    c.startQueued_ = false;
}

void Scene::runPendingStarts() {
    // Components made by an onStart join the end of the list and start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        pendingStart_[i] = nullptr;
        // Cleared before the checks below, so that a component skipped as inactive can be queued
        // again by queueStart.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || c->object().removalPending())
            continue; // started later, when it becomes active
        c->started_ = true;
        c->guard("onStart", [c] { c->onStart(); });
    }
    pendingStart_.clear();
}

// Marks the whole subtree but records just its top. Marking a parent and then its child adds one
// entry, as the child is already pending; child first and then parent adds two, which
// processRemovals sorts out.
void Scene::markForRemoval(SceneObject& o) {
    if (o.removalPending_) return;
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        x->removalPending_ = true;
        for (auto* c : x->children_)
            stack.push_back(c);
    }
    removals_.push_back(&o);
}

namespace {
// Lists children before their parent, the order in which destroyTree sends its calls and frees
// objects.
void postOrder(SceneObject& o, std::vector<SceneObject*>& out) {
    for (auto* c : o.children())
        postOrder(*c, out);
    out.push_back(&o);
}
} // namespace

void Scene::destroyTree(SceneObject& root) {
    std::vector<SceneObject*> order;
    postOrder(root, order);
    // The whole tree gets onDisable before any of it gets onRemove, so every object still exists
    // during both passes. Index loops allow for hooks that attach components.
    for (SceneObject* o : order)
        for (std::size_t j = 0; j < o->components_.size(); ++j) {
            Component& c = *o->components_[j];
            if (c.enableSent_) {
                c.enableSent_ = false;
                c.guard("onDisable", [&c] { c.onDisable(); });
            }
        }
    for (SceneObject* o : order)
        for (std::size_t j = 0; j < o->components_.size(); ++j)
            if (Component& c = *o->components_[j]; c.created_) c.guard("onRemove", [&c] { c.onRemove(); });
    // Takes the tree's watcher count off its ancestors and drops it from the parent's child list,
    // which would otherwise keep a dangling pointer.
    root.unlinkFromParent();
    std::unordered_set<SceneObject*> doomed(order.begin(), order.end());
    // Keep the unique_ptrs alive until they are out of the list so that destructors see a consistent scene.
    std::vector<std::unique_ptr<SceneObject>> dying;
    for (auto& p : objects_)
        if (doomed.count(p.get())) dying.push_back(std::move(p));
    std::erase_if(objects_, [](auto& p) { return !p; });
    // Children before parents.
    std::sort(dying.begin(), dying.end(), [&](auto& a, auto& b) {
        return std::find(order.begin(), order.end(), a.get()) <
               std::find(order.begin(), order.end(), b.get());
    });
    for (auto& d : dying) {
        // The children were destroyed earlier in this loop, so these pointers are already stale.
        d->children_.clear();
        d.reset();
    }
}

std::vector<Scene::Removed> Scene::processRemovals() {
    std::vector<Removed> removed;
    // Hooks run by destroyTree may mark further objects, which land in the emptied removals_ and
    // go in the next round. After 16 rounds the rest stays queued for a later call, so objects
    // that keep marking others can't loop forever.
    for (int round = 0; round < 16 && !removals_.empty(); ++round) {
        std::vector<SceneObject*> batch;
        batch.swap(removals_);
        // Only the topmost of each marked tree; its children go with it.
        std::vector<SceneObject*> roots;
        for (SceneObject* o : batch)
            if (!(o->parent_ && o->parent_->removalPending_)) roots.push_back(o);
        for (SceneObject* r : roots) {
            // Name and id are copied now because destroyTree frees the object.
            removed.push_back({r->name(), r->id()});
            destroyTree(*r);
        }
    }
    return removed;
}

void Scene::tearDown() {
    live_ = false; // no longer the running scene: its objects go without further game calls
    // Roots are gathered up front since destroyTree erases from objects_, which would break a loop
    // over it.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    for (SceneObject* r : roots)
        destroyTree(*r);
    objects_.clear();
    removals_.clear();
}

// Hands over ownership of the tree without destroying it or sending hooks. Start-queue entries and
// phase-list places are given up here because they belong to this scene; adoptTree sets them up
// again in the next one.
std::vector<std::unique_ptr<SceneObject>> Scene::takeTree(SceneObject& root) {
    std::vector<SceneObject*> members;
    postOrder(root, members);
    std::unordered_set<SceneObject*> set(members.begin(), members.end());
    std::vector<std::unique_ptr<SceneObject>> out;
    for (auto& p : objects_)
        if (set.count(p.get())) out.push_back(std::move(p));
    std::erase_if(objects_, [](auto& p) { return !p; });
    for (auto& o : out)
        for (auto& c : o->components_) {
            if (c->startQueued_) forgetComponent(*c);
            leavePhases(*c);
        }
    return out;
}

void Scene::adoptTree(std::vector<std::unique_ptr<SceneObject>> tree) {
    for (auto& o : tree) {
        o->scene_ = this;
        // Numbers are handed out afresh from this scene's counter, so adopted objects rank after
        // those already here.
        o->order_ = nextOrder_++;
        for (auto& c : o->components_) {
            joinPhases(*c);
            // Restores the queue entry dropped by takeTree for a component that was created but
            // hadn't started. Inactive ones are left out, as runPendingStarts would skip them.
            if (c->created_ && !c->started_ && c->isActiveAndEnabled()) queueStart(*c);
        }
        objects_.push_back(std::move(o));
    }
}

} // namespace tw
