/*
 * Plays a shared, read-only controller on a scene object: it advances the state's time, fires
 * timed events, writes sampled frames and tracks into components and transforms, and follows
 * transitions on named parameters. An update runs ensureController, fireEvents, the time step,
 * apply and tryTransitions in that order. States are entered through enter, which resets the
 * per-state caches and bumps a counter, so that code running an event can tell that its state was
 * left. Parameters belong to the animator, not the controller, so they can be set before it loads
 * and outlast a swap.
 */
#include "engine/anim/Animator.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/AnimControllerLibrary.hpp"
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw {

using Kind = AnimController::ParamKind;
using Op = AnimController::Op;
using Property = AnimController::Property;

namespace {

// Field values written by tracks may name objects or layers; resolve them in the running scene.
class SceneFieldContext final : public FieldContext {
public:
    explicit SceneFieldContext(Runtime& rt) : rt_(rt) {}
    SceneObject* resolveObject(std::string_view id) override { return rt_.scene().findById(id); }
    int layerIndex(std::string_view name) override { return rt_.settings().layerIndex(name); }

private:
    Runtime& rt_;
};

nlohmann::json toJson(const glm::vec4& v) {
    return nlohmann::json::array({v.r, v.g, v.b, v.a});
}

// NaN compares unequal to everything, itself included, so a track still holding this value counts
// as changed whatever it samples.
const glm::vec4 kUnwritten(std::numeric_limits<float>::quiet_NaN());

} // namespace

void Animator::describe(Fields<Animator>& f) {
    f.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

// Parameters.

Animator::Param& Animator::param(std::string_view name, Kind kind) {
    // The kind matters only when the name is new; an existing parameter comes back with its own
    // kind, which is why the setters branch on p.kind.
    auto it = params_.find(name);
    if (it == params_.end()) it = params_.emplace(std::string(name), Param{kind}).first;
    return it->second;
}

const Animator::Param* Animator::find(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

// A parameter keeps the kind it was declared (or first set) with; setters of another kind convert.
void Animator::setFloat(std::string_view name, float value) {
    Param& p = param(name, Kind::Float);
    if (p.kind == Kind::Float)
        p.f = value;
    else if (p.kind == Kind::Int)
        p.i = static_cast<int>(std::lround(value));
    else
        p.b = value != 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    Param& p = param(name, Kind::Int);
    if (p.kind == Kind::Int)
        p.i = value;
    else if (p.kind == Kind::Float)
        p.f = static_cast<float>(value);
    else
        p.b = value != 0;
}

void Animator::setBool(std::string_view name, bool value) {
    Param& p = param(name, Kind::Bool);
    if (p.kind == Kind::Float)
        p.f = value ? 1.0f : 0.0f;
    else if (p.kind == Kind::Int)
        p.i = value ? 1 : 0;
    else
        p.b = value;
}

void Animator::setTrigger(std::string_view name) {
    param(name, Kind::Trigger).b = true;
}

void Animator::resetTrigger(std::string_view name) {
    // Does nothing for unknown names and for other kinds, so a Bool tested with the trigger op is
    // not cleared when a transition fires.
    if (auto it = params_.find(name); it != params_.end() && it->second.kind == Kind::Trigger)
        it->second.b = false;
}

float Animator::getFloat(std::string_view name) const {
    const Param* p = find(name);
    if (!p) return 0.0f;
    return p->kind == Kind::Float ? p->f
           : p->kind == Kind::Int ? static_cast<float>(p->i)
                                  : (p->b ? 1.0f : 0.0f);
}

int Animator::getInteger(std::string_view name) const {
    const Param* p = find(name);
    if (!p) return 0;
    // A float is truncated toward zero here, while setFloat on an Int parameter rounds: 2.7 reads
    // as 2 from a Float but is stored as 3 in an Int.
    return p->kind == Kind::Int ? p->i : p->kind == Kind::Float ? static_cast<int>(p->f) : (p->b ? 1 : 0);
}

bool Animator::getBool(std::string_view name) const {
    const Param* p = find(name);
    if (!p) return false;
    return p->kind == Kind::Float ? p->f != 0.0f : p->kind == Kind::Int ? p->i != 0 : p->b;
}

bool Animator::getTrigger(std::string_view name) const {
    const Param* p = find(name);
    return p && p->kind == Kind::Trigger && p->b;
}

bool Animator::hasParameter(std::string_view name) const {
    return find(name) != nullptr;
}

// Controller.

void Animator::setController(std::shared_ptr<const AnimController> data) {
    // Marks the current path as already handled, so ensureController does not replace the supplied
    // controller until the path changes.
    loadedPath_ = controller.path;
    adopt(std::move(data));
}

void Animator::ensureController() {
    if (controller.path == loadedPath_) return;
    // Recorded before the load is tried, so a failing path is attempted once and not on every
    // update. Assigning a different path starts a new attempt.
    loadedPath_ = controller.path;
    if (controller.empty()) return;
    auto* lib = runtime().service<AnimControllerLibrary>();
    if (!lib) {
        reportOnce("library", "Animator: no animation controller library in this runtime");
        return;
    }
    try {
        adopt(lib->get(controller.path));
    } catch (const std::exception& e) {
        reportOnce("load:" + controller.path, e.what());
    }
}

void Animator::adopt(std::shared_ptr<const AnimController> data) {
    data_ = std::move(data);
    // With null data the animator stays in this stateless condition: update does nothing,
    // currentState is empty and normalizedTime is 0. Parameters are kept.
    state_ = -1;
    frame_.clear();
    if (!data_) return;
    for (const auto& decl : data_->parameters()) {
        auto it = params_.find(decl.name);
        // The declared default applies only to names not set yet. If game code called
        // setInteger("zstate", 1) before loading, the 1 survives a declared default of 0.
        if (it == params_.end()) {
            Param p{decl.kind};
            p.f = decl.value;
            p.i = static_cast<int>(decl.value);
            p.b = decl.value != 0.0f;
            params_.emplace(decl.name, p);
        } else if (it->second.kind != decl.kind) {
            // Set before the controller arrived under another kind: keep the value, take the declared kind.
            Param& p = it->second;
            // getFloat picks the member to read by the current kind, so the value must be taken
            // before the kind is replaced.
            const float v = getFloat(decl.name);
            p.kind = decl.kind;
            p.f = v;
            p.i = static_cast<int>(std::lround(v));
            p.b = v != 0.0f;
        }
    }
    enter(data_->startState());
}

// States.

std::string_view Animator::currentState() const {
    // The returned view points into the controller's own string, so it must not be kept beyond
    // that controller's lifetime.
    if (!data_ || state_ < 0) return {};
    return data_->states()[static_cast<std::size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    if (!data_ || state_ < 0) return 0.0f;
    const float length = data_->states()[static_cast<std::size_t>(state_)].length;
    // In a loop played_ keeps growing across laps, so the result can pass 1: 0.75 played of a 0.5
    // long state gives 1.5. A state without length counts as finished.
    return length > 0.0f ? played_ / length : 1.0f;
}

bool Animator::play(std::string_view state) {
    // Loads a newly assigned controller first, so play works before onStart or the first update.
    // Naming the current state restarts it.
    ensureController();
    if (!data_) return false;
    const int index = data_->stateIndex(state);
    if (index < 0) return false;
    enter(index);
    return true;
}

void Animator::enter(int state) {
    state_ = state;
    // Counts re-entries of the same state too, which a comparison of state_ before and after an
    // event would miss.
    ++entries_;
    time_ = 0.0f;
    played_ = 0.0f;
    // Lets the first fireEvents call include events lying exactly at the entry time.
    fresh_ = true;
    const auto& s = data_->states()[static_cast<std::size_t>(state)];
    // One slot per track of the new state; apply indexes written_ by track, so both arrays must be
    // sized before it runs.
    written_.assign(s.tracks.size(), kUnwritten);
    targets_.assign(s.tracks.size(), Ref<SceneObject>());
    frame_.clear();
    frameIndex_ = -1;
    // Forced, so the state's first frame and keys show at once instead of at the next update.
    apply(s, true);
}

bool Animator::holds(const AnimController::Condition& c) const {
    const Param* p = find(c.parameter);
    // An unknown parameter fails every condition, notEqual included.
    if (!p) return false;
    if (c.op == Op::Trigger) return p->b;
    float v = 0.0f;
    switch (p->kind) {
    case Kind::Float:
        v = p->f;
        break;
    case Kind::Int:
        v = static_cast<float>(p->i);
        break;
    default:
        v = p->b ? 1.0f : 0.0f;
    }
    // Int parameters are compared with a rounded threshold, so a condition value of 1.2 behaves as
    // 1.
    const float want = p->kind == Kind::Int ? std::round(c.value) : c.value;
    switch (c.op) {
    case Op::Greater:
        return v > want;
    case Op::Less:
        return v < want;
    case Op::Equals:
        return v == want;
    case Op::NotEqual:
        return v != want;
    default:
        return false;
    }
}

bool Animator::tryTransitions(const std::vector<AnimController::Transition>& list, bool fromAny) {
    for (const auto& t : list) {
        if (fromAny && t.to == state_ && !t.canRestart) continue;
        // The small tolerance keeps accumulated rounding from delaying an exit that is due. An
        // exit time of 1.5 on a looping state waits for one and a half laps.
        if (t.exitTime && normalizedTime() + 1e-6f < *t.exitTime) continue;
        // An empty condition list passes, so a transition with just an exit time fires once that
        // point is reached.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return holds(c); }))
            continue;
        // Triggers are consumed only by the transition that fires; one whose other conditions fail
        // leaves them set for a later update.
        for (const auto& c : t.conditions)
            if (c.op == Op::Trigger) resetTrigger(c.parameter);
        enter(t.to);
        return true;
    }
    return false;
}

// Playback.

void Animator::onStart() {
    // Adopting the controller enters its start state and applies it, so the first pose is in place
    // before the first onFrame.
    ensureController();
}

void Animator::onFrame() {
    const double dt = runtime().deltaTime();
    if (dt <= 0.0) return; // time scale 0: the animation holds, transitions included
    update(static_cast<float>(dt));
}

void Animator::update(float dt) {
    ensureController();
    if (!data_ || state_ < 0) return;
    const auto hold = data_; // an event may swap the controller
    const auto& s = hold->states()[static_cast<std::size_t>(state_)];
    // The factors multiply, so state speed 1, animator speed 2 and a parameter of 0.5 give rate 1.
    // A negative rate plays backwards and zero holds the time.
    float rate = s.speed * speed;
    if (!s.speedParameter.empty()) rate *= getFloat(s.speedParameter);
    const float delta = dt * rate;

    const unsigned entry = entries_;
    // Events get the unwrapped end time, so a loop can see how many laps the step crosses. This
    // must come before time_ moves and fresh_ is cleared.
    fireEvents(s, time_, time_ + delta);
    // Leaves the new state at time 0 with fresh_ set, so its own first update can fire events
    // placed at 0.
    if (entry != entries_) return; // an event moved the animator to another state
    fresh_ = false;

    const float length = s.length;
    if (s.loop && length > 0.0f) {
        // Uses the absolute step, so exit times also progress during backward play.
        played_ += std::fabs(delta);
        time_ = std::fmod(time_ + delta, length);
        // fmod keeps the sign of its first argument, so a backward step needs the correction: with
        // length 0.5, -0.3 stays -0.3 and becomes 0.2.
        if (time_ < 0.0f) time_ += length;
    } else {
        const float next = std::clamp(time_ + delta, 0.0f, length);
        played_ += std::fabs(next - time_);
        if (delta > 0.0f && next == length)
            played_ = std::max(played_, length); // reached the end: rounding must not hold back exit times
        time_ = next;
    }
    apply(s, false);
    // Transitions from any state take precedence, and at most one transition fires per update; the
    // state's own list is skipped once s has been left.
    if (!tryTransitions(hold->anyState(), true)) tryTransitions(s.transitions, false);
}

void Animator::fireEvents(const AnimController::State& s, float from, float to) {
    // A step of no length fires nothing, except on the first update after entry, when an event at
    // the entry time is still due.
    if (s.events.empty() || (from == to && !fresh_)) return;
    const float length = s.length;
    const bool forward = to >= from;
    // Occurrences of each event between `from` and `to` (repeated every length in a loop), in play order.
    std::vector<std::pair<float, std::size_t>> due;
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const float t = s.events[i].time;
        if (!(s.loop && length > 0.0f)) {
            // The interval excludes its start and includes its end, so an event at 0.3 fires in
            // the step from 0.2 to 0.3 and not again in the next. fresh_ includes the start as
            // well.
            const bool hit = forward ? ((fresh_ ? t >= from : t > from) && t <= std::min(to, length))
                                     : ((fresh_ ? t <= from : t < from) && t >= std::max(to, 0.0f));
            if (hit) due.emplace_back(t, i);
            continue;
        }
        constexpr int kMaxLaps = 8; // a huge step fires each event a bounded number of times
        if (forward) {
            // k is the first lap whose occurrence lies after from. With length 0.5, an event at
            // 0.25 and a step from 0.4 to 0.9, k is 1 and the event fires at 0.75; the next, at
            // 1.25, is out of reach.
            float k = std::floor((from - t) / length) + 1.0f;
            if (fresh_ && t + (k - 1.0f) * length >= from) k -= 1.0f;
            for (int lap = 0; lap < kMaxLaps && t + k * length <= to; ++lap, k += 1.0f)
                due.emplace_back(t + k * length, i);
        } else {
            // The mirror image for backward play: from 0.1 to -0.3 with length 0.5, an event at
            // 0.25 gets k = -1 and fires at -0.25.
            float k = std::ceil((from - t) / length) - 1.0f;
            if (fresh_ && t + (k + 1.0f) * length <= from) k += 1.0f;
            for (int lap = 0; lap < kMaxLaps && t + k * length >= to; ++lap, k -= 1.0f)
                due.emplace_back(t + k * length, i);
        }
    }
    if (due.empty()) return;
    // Being stable, the sort leaves events with equal times in the order the state lists them.
    std::stable_sort(due.begin(), due.end(), [forward](const auto& a, const auto& b) {
        return forward ? a.first < b.first : a.first > b.first;
    });

    const unsigned entry = entries_;
    for (const auto& [when, index] : due) {
        const auto& e = s.events[index];
        // Receivers are gathered before any call, because an operation may change the object's
        // component list while it would be iterated. Each reference is tested again just before
        // its call.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : object().components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info || !info->operations.count(e.call)) continue;
            if (!e.component.empty() && info->name != e.component) continue;
            receivers.emplace_back(c.get());
        }
        if (receivers.empty())
            reportOnce("event:" + e.call, "Animation event \"" + e.call + "\" in state \"" + s.name +
                                              "\": no component of " + object().name() +
                                              " has that operation");
        for (auto& r : receivers)
            if (r) ComponentRegistry::call(*r, e.call);
        // Every receiver of the current event is called first; then a state change drops the
        // remaining events, which belong to the state that was left.
        if (entry != entries_ || !data_) return;
    }
}

SceneObject* Animator::resolve(const std::string& path) const {
    SceneObject* o = &object();
    std::size_t start = 0;
    while (o && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        // Empty segments are skipped, so "a//b" equals "a/b" and an empty path yields the
        // animator's own object. A missing child ends the walk with null.
        if (end > start) o = o->findChild(std::string_view(path).substr(start, end - start));
        start = end + 1;
    }
    return o;
}

SceneObject* Animator::trackTarget(std::size_t i, const std::string& path) {
    if (i >= targets_.size()) return resolve(path);
    const Scene& scene = object().scene();
    // Reparenting or renaming can make the same path lead to another object, so a change in this
    // sum drops every cached target.
    const std::uint64_t seen = scene.hierarchyChanges() + scene.renames();
    if (&scene != targetsScene_ || seen != targetsSeen_) {
        for (auto& t : targets_)
            t.reset();
        targetsScene_ = &scene;
        targetsSeen_ = seen;
    }
    if (SceneObject* known = targets_[i].get()) return known;
    SceneObject* found = resolve(path);
    // A failed lookup caches null, which reads as unknown above, so the path is walked again on
    // the next request.
    targets_[i].reset(found);
    return found;
}

nlohmann::json Animator::readField(SceneObject& target, const std::string& component,
                                   const std::string& field) const {
    Component* c = detail::findComponentByTypeName(target, component);
    const FieldInfo* f = c && c->typeInfo() ? c->typeInfo()->field(field) : nullptr;
    // Field access is named from the codec's side: write produces JSON from the component and
    // read, used in writeField, parses JSON into it.
    return f ? f->write(*c) : nlohmann::json();
}

void Animator::writeField(SceneObject& target, const std::string& component, const std::string& field,
                          const nlohmann::json& value, const std::string& what) {
    Component* c = detail::findComponentByTypeName(target, component);
    if (!c) return; // nothing there to animate (yet): not an error, objects change
    const FieldInfo* f = c->typeInfo() ? c->typeInfo()->field(field) : nullptr;
    if (!f) {
        reportOnce(what, "Animator: " + component + " has no field \"" + field + "\" to animate");
        return;
    }
    SceneFieldContext ctx(runtime());
    // A value the field rejects is reported and playback goes on; the exception does not reach the
    // frame loop.
    try {
        f->read(*c, value, ctx);
    } catch (const std::exception& e) {
        reportOnce(what, "Animator: cannot write " + component + "." + field + ": " + e.what());
    }
}

void Animator::apply(const AnimController::State& s, bool force) {
    if (!s.frames.empty()) {
        const auto n = static_cast<long>(s.frames.sprites.size());
        long index = static_cast<long>(std::floor(time_ * s.frames.fps));
        // Eight frames a second at time 0.3 give index 2; with two sprites a loop wraps it to 0
        // and a single run holds the last, 1. Adding n before the second modulo keeps a negative
        // index in range.
        index = s.loop ? ((index % n) + n) % n : std::clamp(index, 0L, n - 1);
        const auto at = static_cast<std::size_t>(index);
        // Writes only on a frame change, so between frames other code can set the field without
        // being overwritten.
        if (force || static_cast<long>(at) != frameIndex_) {
            frameIndex_ = static_cast<long>(at);
            frame_ = s.frames.sprites[at];
            if (SceneObject* target = resolve(s.frames.target))
                writeField(*target, s.frames.component, s.frames.field, s.frames.values[at],
                           s.name + ":frames");
        }
    }
    for (std::size_t i = 0; i < s.tracks.size(); ++i) {
        const auto& track = s.tracks[i];
        const glm::vec4 v = track.sample(time_);
        // Values are written when they change, so that a held key does not fight other writers.
        if (!force && v == written_[i]) continue;
        written_[i] = v;
        SceneObject* target = trackTarget(i, track.target);
        if (!target) continue;
        Transform& tf = target->transform();
        switch (track.property) {
        case Property::Active:
            if (target->activeSelf() != (v.x > 0.5f)) target->setActive(v.x > 0.5f);
            break;
        case Property::Position: {
            // Keys with two numbers keep the object's current z, so an animation in the plane does
            // not disturb its depth.
            glm::vec3 p(v.x, v.y, track.dims >= 3 ? v.z : tf.localPosition().z);
            if (p != tf.localPosition()) tf.setLocalPosition(p);
            break;
        }
        case Property::Scale: {
            glm::vec3 sc(v.x, v.y, track.dims >= 3 ? v.z : tf.localScale().z);
            if (sc != tf.localScale()) tf.setLocalScale(sc);
            break;
        }
        case Property::Color:
            writeField(*target, track.component, track.field, toJson(v), s.name + ":" + std::to_string(i));
            break;
        case Property::Alpha: {
            nlohmann::json colour = readField(*target, track.component, track.field);
            // Alpha replaces one channel of the colour already there: [0.2, 0.4, 0.6] with a
            // sample of 0.5 becomes [0.2, 0.4, 0.6, 0.5]. A missing field or another shape is left
            // alone.
            if (!colour.is_array() || colour.size() < 3) break;
            if (colour.size() < 4) colour.push_back(1.0f);
            colour[3] = v.x;
            writeField(*target, track.component, track.field, colour, s.name + ":" + std::to_string(i));
            break;
        }
        }
    }
}

void Animator::reportOnce(const std::string& key, const std::string& message) {
    // insert reports whether the key was new, so a problem recurring every frame is logged once
    // per animator. Keys name the problem's source, not its message text.
    if (reported_.insert(key).second) runtime().log().error(message, &object());
}

} // namespace tw
