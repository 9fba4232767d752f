/*
 * Owns the current scene, advances game time and calls components and systems in a fixed order.
 * runFrame is the entry point: it starts waiting components, runs the fixed steps that are due,
 * then frame calls, sequences, removals and any requested scene load. Changes that would upset a
 * running pass are put off: requestLoad only stores an index and removeObject only marks or
 * queues, and runFrame acts on them near its end. Object copying and the pose trace are here too.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tw {

Runtime::Runtime() : scene_(std::make_unique<Scene>(*this, "", -1)) {
    scene_->activate();
    log_.addListener([this](const LogLine& line) {
        if (!trace_.enabled()) return;
        nlohmann::json fields{{"level", line.level == LogLevel::Info ? "info" : "error"},
                              {"text", line.text}};
        if (!line.context.empty()) fields["object"] = line.context;
        trace_.emit("log", std::move(fields));
    });
}

Runtime::~Runtime() {
    // Components may still reach the runtime's services while the scene goes.
    scene_.reset();
    systems_.clear();
}

void Runtime::setSceneProvider(std::unique_ptr<SceneProvider> provider) {
    provider_ = std::move(provider);
}

int Runtime::sceneIndex(std::string_view name) const {
    if (!provider_) return -1;
    const auto& names = provider_->sceneNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

void Runtime::setScene(std::unique_ptr<Scene> next) {
    // Surviving objects leave the old scene before it is torn down.
    std::vector<std::vector<std::unique_ptr<SceneObject>>> carried;
    std::erase_if(kept_, [](const Ref<SceneObject>& r) { return !r; });
    // Only live objects of the scene being replaced move on; one already marked for removal goes
    // down with it.
    for (auto& k : kept_)
        if (SceneObject* o = k.get(); o && &o->scene() == scene_.get() && !o->removalPending())
            carried.push_back(scene_->takeTree(*o));
    scene_->tearDown();
    for (auto& tree : carried)
        next->adoptTree(std::move(tree));
    scene_ = std::move(next);
    // Removals whose object went with the old scene are dropped; those for carried objects keep
    // their due time.
    delayedRemovals_.erase(std::remove_if(delayedRemovals_.begin(), delayedRemovals_.end(),
                                          [](const DelayedRemoval& d) { return !d.object; }),
                           delayedRemovals_.end());
    trace_.setClock(frame_, time_);
    if (trace_.enabled())
        trace_.emit("scene_load", {{"name", scene_->name()}, {"index", scene_->buildIndex()}});
    for (auto& s : systems_)
        s->sceneChanged(*this, *scene_);
    scene_->activate();
}

void Runtime::loadSceneNow(int index) {
    if (!provider_ || index < 0 || index >= static_cast<int>(provider_->sceneNames().size()))
        throw std::out_of_range("no scene with build index " + std::to_string(index));
    setScene(provider_->build(*this, index));
}

bool Runtime::requestLoad(std::string_view name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("Unknown scene \"" + std::string(name) + "\": it is not in the scene list");
        return false;
    }
    pendingLoad_ = index;
    return true;
}

bool Runtime::requestLoad(int index) {
    if (!provider_ || index < 0 || index >= static_cast<int>(provider_->sceneNames().size())) {
        log_.error("Unknown scene: no scene with build index " + std::to_string(index));
        return false;
    }
    pendingLoad_ = index;
    return true;
}

// The caller has checked that a load is pending. The request is cleared before building, so a
// scene that fails to build is reported once and not tried again next frame.
void Runtime::finishLoad() {
    int index = *pendingLoad_;
    pendingLoad_.reset();
    std::unique_ptr<Scene> next;
    try {
        next = provider_->build(*this, index);
    } catch (const std::exception& e) {
        log_.error(e.what()); // the running scene goes on
        return;
    }
    setScene(std::move(next));
    // A loaded scene takes its fixed steps at the same moments of its frames as a scene the game starts
    // in, whatever frame it was loaded on, so a timeline plays the same either way.
    accumulator_ = 0.0;
}

SceneObject& Runtime::createObject(std::string name, SceneObject* parent) {
    return scene_->createObject(std::move(name), parent);
}

namespace {
// Makes objects and components without their fields, parent before children, and records in map
// and pairs which copy belongs to which source. A component without type info is left out of both,
// so a reference to it is not redirected.
void copyTree(const SceneObject& src, SceneObject* parent, Scene& scene, CopyMap& map,
              std::vector<std::pair<const Component*, Component*>>& pairs, Log& log) {
    SceneObject& dst = scene.createObject(src.name(), nullptr);
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.setActive(src.activeSelf());
    if (parent) dst.setParent(parent, false);
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    map.objects[&src] = &dst;
    for (auto& c : src.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info) {
            log.error("copyObject: component of an unregistered type left out", &src);
            continue;
        }
        auto copy = info->create();
        Component& added = dst.attach(std::move(copy));
        map.components[c.get()] = &added;
        pairs.emplace_back(c.get(), &added);
    }
    for (auto* child : src.children())
        copyTree(*child, &dst, scene, map, pairs, log);
}
} // namespace

SceneObject& Runtime::copyObject(const SceneObject& source, SceneObject* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    scene_->holdCallbacks();
    copyTree(source, parent, *scene_, map, pairs, log_);
    SceneObject& root = *map.objects.at(&source);
    if (!parent) {
        // A copy without a parent appears where the original is in the world.
        root.transform().setPosition(source.transform().position());
        root.transform().setRotation(source.transform().rotation());
        root.transform().setLocalScale(source.transform().lossyScale());
    }
    // Fields wait until the whole tree exists: a reference from the root to a child can only
    // follow the copy once the child is in the map. Callbacks stay held until this is done.
    for (auto& [from, to] : pairs)
        for (auto& f : from->typeInfo()->fields)
            f.copy(*from, *to, map);
    scene_->releaseCallbacks();
    return root;
}

SceneObject* Runtime::instantiate(const PrefabRef& prefab, glm::vec3 position, SceneObject* parent) {
    if (!prefabs_) {
        log_.error("No prefab source: cannot make " + prefab.path);
        return nullptr;
    }
    try {
        const SceneObject& root = prefabs_->prefabRoot(prefab.path);
        SceneObject& copy = copyObject(root, nullptr);
        // Setting the position after the parent makes it a world position, whatever the parent's
        // own placement.
        if (parent) copy.setParent(parent, true);
        copy.transform().setPosition(position);
        return &copy;
    } catch (const std::exception& e) {
        log_.error(e.what());
        return nullptr;
    }
}

void Runtime::removeObject(SceneObject& object, double delay) {
    // The due time is in scaled game time: at time 10 a delay of 2 falls due at 12, and a time
    // scale of 0 holds it back.
    if (delay > 0.0) {
        delayedRemovals_.push_back({Ref<SceneObject>(&object), time_ + delay});
        return;
    }
    object.scene().markForRemoval(object);
}

// Carrying works on whole trees, so the topmost ancestor is stored, once, even when a child was
// passed.
void Runtime::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent())
        root = root->parent();
    if (!keptAcrossLoads(*root)) kept_.emplace_back(root);
}

bool Runtime::keptAcrossLoads(const SceneObject& object) const {
    return std::any_of(kept_.begin(), kept_.end(),
                       [&](const Ref<SceneObject>& r) { return r.get() == &object; });
}

// Zero, which negative values also become, stops game time and fixed steps; onFrame calls still
// come.
void Runtime::setTimeScale(float scale) {
    if (scale < 0) scale = 0;
    timeScale_ = scale;
    if (trace_.enabled()) trace_.emit("time_scale", {{"value", scale}});
}

template <class F> void Runtime::forEachActive(F&& f) {
    auto& objects = scene_->objects_;
    // The counts are taken first, so objects and components that f adds are not visited; testing
    // the current size as well covers lists that shrink.
    const std::size_t n = objects.size();
    for (std::size_t i = 0; i < n && i < objects.size(); ++i) {
        SceneObject* o = objects[i].get();
        if (!o->activeInHierarchy()) continue;
        const std::size_t m = o->components_.size();
        for (std::size_t j = 0; j < m && j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->enabled_ && c->started_) f(*c);
        }
    }
}

void Runtime::runFrame(double dt) {
    trace_.setClock(frame_, time_);
    for (auto& s : systems_)
        s->frameBegin(*this);
    scene_->runPendingStarts();

    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * static_cast<double>(timeScale_);
    time_ += deltaTime_;
    trace_.setClock(frame_, time_);
    accumulator_ += deltaTime_;
    // With a step of 0.02 and at most 8 steps, 0.05 s accumulated gives two steps and leaves 0.01;
    // 0.25 s gives eight steps, and of the 0.09 left fmod keeps 0.01. The 1e-9 lets a sum that
    // rounding left just short of a step still count.
    const double step = settings_.fixedStep;
    int steps = 0;
    while (accumulator_ + 1e-9 >= step && steps < settings_.maxStepsPerFrame) {
        accumulator_ -= step;
        runFixedStep();
        ++steps;
    }
    if (accumulator_ >= step)
        accumulator_ = std::fmod(accumulator_, step); // catching up is bounded: drop what is left over

    scene_->frameList_.forEach([](Component& c) {
        // An earlier call in this pass may have disabled the component or its object, so the state
        // is tested at its turn.
        if (c.enabled_ && c.started_ && c.object_->activeInHierarchy())
            c.guard("onFrame", [&c] { c.onFrame(); });
    });

    scene_->sequenceList_.forEach([this](Component& c) { c.resumeSequences(time_, frame_); });

    for (auto& d : delayedRemovals_)
        if (d.object && d.at <= time_ + 1e-7) {
            removeObject(*d.object);
            d.object.reset();
        }
    // Clears removals that just fired, whose Ref was reset, along with those whose object was
    // already gone.
    std::erase_if(delayedRemovals_, [](const DelayedRemoval& d) { return !d.object; });

    for (auto& s : systems_)
        s->frameLate(*this);

    for (const Scene::Removed& r : scene_->processRemovals())
        if (trace_.enabled()) trace_.emit("remove", {{"object", r.name}, {"id", r.id}});
    // Loading replaces scene_ and destroys the old one, so it must wait until no pass over its
    // lists is running; frameEnd then sees the new scene.
    if (pendingLoad_) finishLoad();
    for (auto& s : systems_)
        s->frameEnd(*this);
    trace_.flush();
    ++frame_;
}

void Runtime::runFixedStep() {
    inFixedStep_ = true;
    // Runs before each step, so that a component created in one step can start before the next in
    // the same frame.
    scene_->runPendingStarts();
    scene_->fixedList_.forEach([](Component& c) {
        if (c.enabled_ && c.started_ && c.object_->activeInHierarchy())
            c.guard("onFixedStep", [&c] { c.onFixedStep(); });
    });
    for (auto& s : systems_)
        s->fixedStep(*this, settings_.fixedStep);
    fixedTime_ += settings_.fixedStep;
    emitWatchedPoses();
    inFixedStep_ = false;
}

// Writes one event per watched tag and object after a fixed step. The trace clock moves only per
// frame, so the poses of several steps in one frame share the same t.
void Runtime::emitWatchedPoses() {
    if (watchTags_.empty() || !trace_.enabled()) return;
    for (const std::string& tag : watchTags_)
        for (SceneObject* o : scene_->findAllWithTag(tag)) {
            glm::vec3 p = o->transform().position();
            glm::vec2 v = velocityProbe_ ? velocityProbe_(*o) : glm::vec2(0.0f);
            trace_.emit("pose", {{"tag", tag},
                                 {"x", p.x},
                                 {"y", p.y},
                                 {"angle", o->transform().angleZ()},
                                 {"vx", v.x},
                                 {"vy", v.y}});
        }
}

void Runtime::notifyFocus(bool focused) {
    for (auto& s : systems_)
        s->focusChanged(*this, focused);
    forEachActive([focused](Component& c) { c.guard("onFocusChanged", [&] { c.onFocusChanged(focused); }); });
}

// Only raises a flag; repeated calls trace a single quit event.
void Runtime::requestQuit() {
    if (!quit_ && trace_.enabled()) trace_.emit("quit");
    quit_ = true;
}

} // namespace tw
