/*
 * Builds an animation controller from JSON and samples its tracks. fromJson() reads in a fixed
 * order, because later parts refer to earlier ones by name: parameters, then state names, then
 * each state's content and transitions, and last the any-state transitions and the start state. A
 * Reader carries the file name, so a wrong type, unknown name or bad range throws a ContentError
 * with the path to the spot. The result is handed out as a shared pointer to const, and a failed
 * load returns nothing half built. Track::sample relies on the key order checked during loading.
 */
#include "engine/anim/AnimController.hpp"

#include "engine/content/ContentError.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/FieldCodec.hpp"

#include <algorithm>
#include <cmath>

namespace tw {

using nlohmann::json;

namespace {

// Reads one document, keeping the file name for errors.
class Reader {
public:
    // Keeps a reference, so the string must outlive the Reader; in fromJson it is the function's
    // own parameter.
    explicit Reader(const std::string& file) : file_(file) {}

    // Being noreturn, it lets the name lookups below end in a call to fail without a return value,
    // and lets callers use a value straight after its check.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw ContentError(file_, path, problem);
    }

    // Null means the key is absent. A key that is present with a JSON null gives a pointer to that
    // null, so the typed readers reject it instead of using their fallback. The pointer is valid
    // as long as the document is.
    const json* member(const json& obj, const char* name) const {
        auto it = obj.find(name);
        return it == obj.end() ? nullptr : &*it;
    }
    // The fallback is for a missing key; a value of the wrong type is an error, so typing mistakes
    // in content do not silently turn into defaults.
    float number(const json& obj, const char* name, const std::string& path, float fallback) const {
        const json* j = member(obj, name);
        if (!j) return fallback;
        return value(*j, path + "/" + name);
    }
    /// A number: finite and within the content limit.
    float value(const json& j, const std::string& path) const {
        if (!j.is_number()) fail(path, "expected a number");
        const double x = j.get<double>();
        // Checked as a double, before narrowing to float, so the message reports the number as the
        // content gave it.
        if (!std::isfinite(x) || std::fabs(x) > kContentNumberLimit)
            fail(path, "a number must be finite and within +/-" + detail::numberText(kContentNumberLimit) +
                           " (found " + detail::numberText(x) + ")");
        return static_cast<float>(x);
    }
    bool boolean(const json& obj, const char* name, const std::string& path, bool fallback) const {
        const json* j = member(obj, name);
        if (!j) return fallback;
        // Numbers are not taken as booleans: 0 and 1 fail here.
        if (!j->is_boolean()) fail(path + "/" + name, "expected true or false");
        return j->get<bool>();
    }
    std::string text(const json& obj, const char* name, const std::string& path, const std::string& fallback,
                     bool required = false) const {
        const json* j = member(obj, name);
        if (!j) {
            // Required means that the key must be there; an empty string still passes.
            if (required) fail(path + "/" + name, std::string("missing \"") + name + "\"");
            return fallback;
        }
        if (!j->is_string()) fail(path + "/" + name, "expected a string");
        return j->get<std::string>();
    }
    const json& array(const json& obj, const char* name, const std::string& path) const {
        // A missing array has to be returned by reference too, so one empty array is kept for the
        // whole run. Callers can then loop without a null check.
        static const json empty = json::array();
        const json* j = member(obj, name);
        if (!j) return empty;
        if (!j->is_array()) fail(path + "/" + name, "expected an array");
        return *j;
    }
    void object(const json& j, const std::string& path) const {
        if (!j.is_object()) fail(path, "expected an object");
    }

private:
    const std::string& file_;
};

// Names are matched exactly, case included, and "integer" is accepted as a second spelling of
// "int".
AnimController::ParamKind paramKind(const Reader& r, const std::string& s, const std::string& path) {
    if (s == "float") return AnimController::ParamKind::Float;
    if (s == "int" || s == "integer") return AnimController::ParamKind::Int;
    if (s == "bool") return AnimController::ParamKind::Bool;
    if (s == "trigger") return AnimController::ParamKind::Trigger;
    r.fail(path, "unknown parameter type \"" + s + "\" (float, int, bool or trigger)");
}

AnimController::Op conditionOp(const Reader& r, const std::string& s, const std::string& path) {
    if (s == "greater") return AnimController::Op::Greater;
    if (s == "less") return AnimController::Op::Less;
    if (s == "equals") return AnimController::Op::Equals;
    if (s == "notEqual") return AnimController::Op::NotEqual;
    if (s == "trigger") return AnimController::Op::Trigger;
    r.fail(path, "unknown condition \"" + s + "\" (greater, less, equals, notEqual or trigger)");
}

AnimController::Property property(const Reader& r, const std::string& s, const std::string& path) {
    if (s == "color") return AnimController::Property::Color;
    if (s == "alpha") return AnimController::Property::Alpha;
    if (s == "position") return AnimController::Property::Position;
    if (s == "scale") return AnimController::Property::Scale;
    if (s == "active") return AnimController::Property::Active;
    r.fail(path, "unknown track property \"" + s + "\" (color, alpha, position, scale or active)");
}

// A key value as four numbers; returns how many the content gave.
int keyValue(const Reader& r, const json& v, AnimController::Property prop, glm::vec4& out,
             const std::string& path) {
    using P = AnimController::Property;
    if (prop == P::Active) {
        if (!v.is_boolean()) r.fail(path, "expected true or false");
        // Fills all four components with 1 or 0, so a reader of the sample may use whichever it
        // likes. Alpha does the same with its number.
        out = glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
        return 1;
    }
    if (prop == P::Alpha) {
        out = glm::vec4(r.value(v, path));
        return 1;
    }
    // Color takes 3 or 4 numbers, position and scale take 2 or 3.
    const std::size_t lo = prop == P::Color ? 3 : 2;
    const std::size_t hi = prop == P::Color ? 4 : 3;
    if (!v.is_array() || v.size() < lo || v.size() > hi)
        r.fail(path, "expected an array of " + std::to_string(lo) + " to " + std::to_string(hi) + " numbers");
    // Components the content leaves out keep these defaults. Scale [2, 3] becomes (2, 3, 1, 1),
    // position [4, 5] becomes (4, 5, 0, 1) and color [1, 0, 0] gets an alpha of 1.
    out = glm::vec4(prop == P::Scale ? 1.0f : 0.0f, prop == P::Scale ? 1.0f : 0.0f,
                    prop == P::Scale ? 1.0f : 0.0f, 1.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        out[static_cast<int>(i)] = r.value(v[i], path + "/" + std::to_string(i));
    }
    return static_cast<int>(v.size());
}

} // namespace

// Needs the keys in time order, which fromJson enforces. Times outside the keys hold the first or
// last value, and a track without keys gives zeros.
glm::vec4 AnimController::Track::sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time. The two returns above rule out both ends, so
    // next is a real key and has one before it. Of several keys at the same time the last one
    // becomes prev, which makes an instant jump possible.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    // On and off cannot be blended, so the earlier key's value holds until the next key is
    // reached.
    if (property == Property::Active) return prev->value;
    const float span = next->time - prev->time;
    // Keys at 1 and 3 with values 0 and 10, sampled at 1.5, give f = 0.25 and a result of 2.5.
    const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

// Returns -1 for an unknown name. fromJson uses this both to refuse duplicate states and to
// resolve transition targets and the start state.
int AnimController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the parameter vector, so it is valid until that vector changes. fromJson
// keeps such pointers just after all parameters have been added.
const AnimController::Parameter* AnimController::parameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<const AnimController> AnimController::load(const std::filesystem::path& file,
                                                           const std::string& label) {
    return fromJson(ContentLibrary::readJson(file, label), label);
}

std::shared_ptr<const AnimController> AnimController::fromJson(const json& doc, const std::string& file) {
    Reader r(file);
    if (!doc.is_object()) r.fail("", "expected a JSON object at the top level");
    // The tests run left to right: the key must exist before it is read and be an integer before
    // it is converted. A version written as 1.0 is refused.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() != 1)
        r.fail("/version", "expected \"version\": 1");

    auto c = std::make_shared<AnimController>();

    const json& params = r.array(doc, "parameters", "");
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string path = "/parameters/" + std::to_string(i);
        r.object(params[i], path);
        Parameter p;
        p.name = r.text(params[i], "name", path, "", true);
        p.kind = paramKind(r, r.text(params[i], "type", path, "", true), path + "/type");
        // Checked before the new parameter is added, otherwise it would find itself.
        if (c->parameter(p.name)) r.fail(path + "/name", "parameter \"" + p.name + "\" declared twice");
        // All kinds share one float: true is stored as 1 and an int default of 2.6 is rounded to
        // 3. A trigger's default is not read.
        if (p.kind == ParamKind::Bool)
            p.value = r.boolean(params[i], "default", path, false) ? 1.0f : 0.0f;
        else if (p.kind == ParamKind::Int)
            p.value = std::round(r.number(params[i], "default", path, 0.0f));
        else if (p.kind == ParamKind::Float)
            p.value = r.number(params[i], "default", path, 0.0f);
        c->parameters_.push_back(std::move(p));
    }

    const json& states = r.array(doc, "states", "");
    // The start state falls back to the first one, so the list must not be empty.
    if (states.empty()) r.fail("/states", "a controller needs at least one state");
    // Names first, so that transitions may point forward.
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string path = "/states/" + std::to_string(i);
        r.object(states[i], path);
        State s;
        s.name = r.text(states[i], "name", path, "", true);
        if (c->stateIndex(s.name) >= 0) r.fail(path + "/name", "state \"" + s.name + "\" declared twice");
        c->states_.push_back(std::move(s));
    }

    // Shared by the states' own transitions and the any-state list. It looks up parameters and
    // state names, so it may run only after both have been read.
    auto readTransitions = [&](const json& list, const std::string& path, std::vector<Transition>& out) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string tp = path + "/" + std::to_string(i);
            r.object(list[i], tp);
            Transition t;
            const std::string to = r.text(list[i], "to", tp, "", true);
            t.to = c->stateIndex(to);
            if (t.to < 0) r.fail(tp + "/to", "no state named \"" + to + "\"");
            // Read just when present, so that leaving it out keeps the Transition's initial value
            // instead of setting 0.
            if (r.member(list[i], "exitTime")) t.exitTime = r.number(list[i], "exitTime", tp, 0.0f);
            t.canRestart = r.boolean(list[i], "canRestart", tp, false);
            // A missing list gives an empty array, so a transition without conditions is accepted.
            const json& when = r.array(list[i], "when", tp);
            for (std::size_t k = 0; k < when.size(); ++k) {
                const std::string cp = tp + "/when/" + std::to_string(k);
                r.object(when[k], cp);
                Condition cond;
                cond.parameter = r.text(when[k], "parameter", cp, "", true);
                const Parameter* decl = c->parameter(cond.parameter);
                if (!decl) r.fail(cp + "/parameter", "no parameter named \"" + cond.parameter + "\"");
                cond.op = conditionOp(r, r.text(when[k], "op", cp, "", true), cp + "/op");
                // The two sides differ when exactly one of them is a trigger, so this refuses both
                // "greater" on a trigger and "trigger" on a float.
                if ((cond.op == Op::Trigger) != (decl->kind == ParamKind::Trigger))
                    r.fail(cp + "/op", "\"trigger\" conditions go with trigger parameters, and only they");
                if (const json* v = r.member(when[k], "value")) {
                    // A boolean is stored as 1 or 0, the same form that bool parameters use for
                    // their values.
                    if (v->is_boolean())
                        cond.value = v->get<bool>() ? 1.0f : 0.0f;
                    else if (v->is_number())
                        cond.value = r.value(*v, cp + "/value");
                    else
                        r.fail(cp + "/value", "expected a number or a boolean");
                } else if (cond.op != Op::Trigger) {
                    // A comparison needs something to compare with; a trigger condition may leave
                    // the value out.
                    r.fail(cp + "/value", "missing \"value\"");
                }
                t.conditions.push_back(std::move(cond));
            }
            out.push_back(std::move(t));
        }
    };

    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string path = "/states/" + std::to_string(i);
        const json& js = states[i];
        // The reference stays valid because all states were added in the pass above and the vector
        // no longer grows.
        State& s = c->states_[i];
        s.loop = r.boolean(js, "loop", path, false);
        s.speed = r.number(js, "speed", path, 1.0f);
        s.speedParameter = r.text(js, "speedParameter", path, "");
        if (!s.speedParameter.empty()) {
            const Parameter* p = c->parameter(s.speedParameter);
            // The parameter must be a float; an int or bool is refused even when the name exists.
            // An empty name means that no parameter is used.
            if (!p || p->kind != ParamKind::Float)
                r.fail(path + "/speedParameter", "no float parameter named \"" + s.speedParameter + "\"");
        }
        // Collects the latest end among frames, tracks and events, which serves as the state's
        // length when the content gives none.
        float longest = 0.0f;

        if (const json* f = r.member(js, "frames")) {
            const std::string fp = path + "/frames";
            r.object(*f, fp);
            const json& sprites = r.array(*f, "sprites", fp);
            for (std::size_t k = 0; k < sprites.size(); ++k) {
                const json& sp = sprites[k];
                // A sprite is either a path or an object with a texture path. The path goes to
                // sprites and the entry as written to values, so the two lists keep matching
                // indices.
                if (sp.is_string())
                    s.frames.sprites.push_back(sp.get<std::string>());
                else if (sp.is_object() && sp.contains("texture") && sp["texture"].is_string())
                    s.frames.sprites.push_back(sp["texture"].get<std::string>());
                else
                    r.fail(fp + "/sprites/" + std::to_string(k), "expected a sprite path or a sprite object");
                s.frames.values.push_back(sp);
            }
            s.frames.fps = r.number(*f, "fps", fp, 12.0f);
            // Checked before the division below, which needs a rate above 0.
            if (s.frames.fps <= 0.0f) r.fail(fp + "/fps", "frames per second must be above 0");
            s.frames.target = r.text(*f, "target", fp, "");
            // The member's own initial value is passed as the fallback, so a missing key leaves it
            // unchanged.
            s.frames.component = r.text(*f, "component", fp, s.frames.component);
            s.frames.field = r.text(*f, "field", fp, s.frames.field);
            // Each sprite counts for its full duration, the last one included: 6 sprites at 12 per
            // second last 0.5 seconds.
            longest = std::max(longest, static_cast<float>(s.frames.sprites.size()) / s.frames.fps);
        }

        const json& tracks = r.array(js, "tracks", path);
        for (std::size_t k = 0; k < tracks.size(); ++k) {
            const std::string tp = path + "/tracks/" + std::to_string(k);
            r.object(tracks[k], tp);
            Track t;
            t.property = property(r, r.text(tracks[k], "property", tp, "", true), tp + "/property");
            t.target = r.text(tracks[k], "target", tp, "");
            // Without these keys a track aims at the color field of a SpriteRenderer.
            t.component = r.text(tracks[k], "component", tp, "SpriteRenderer");
            t.field = r.text(tracks[k], "field", tp, "color");
            const json& keys = r.array(tracks[k], "keys", tp);
            // The end time below is read from the last key, so there must be one.
            if (keys.empty()) r.fail(tp + "/keys", "a track needs at least one key");
            t.dims = 0;
            for (std::size_t q = 0; q < keys.size(); ++q) {
                const std::string kp = tp + "/keys/" + std::to_string(q);
                r.object(keys[q], kp);
                Key key;
                key.time = r.number(keys[q], "time", kp, 0.0f);
                // Equal times are allowed, for a sudden change of value; going backwards is not,
                // since sample searches the keys as a sorted list.
                if (!t.keys.empty() && key.time < t.keys.back().time)
                    r.fail(kp + "/time", "keys must be in time order");
                const json* v = r.member(keys[q], "value");
                if (!v) r.fail(kp + "/value", "missing \"value\"");
                // Keeps the largest count over the keys, so color keys with 3 and 4 numbers give
                // 4.
                t.dims = std::max(t.dims, keyValue(r, *v, t.property, key.value, kp + "/value"));
                t.keys.push_back(key);
            }
            // The keys are in order, so the last one is the latest.
            longest = std::max(longest, t.keys.back().time);
            s.tracks.push_back(std::move(t));
        }

        const json& events = r.array(js, "events", path);
        for (std::size_t k = 0; k < events.size(); ++k) {
            const std::string ep = path + "/events/" + std::to_string(k);
            r.object(events[k], ep);
            Event e;
            e.time = r.number(events[k], "time", ep, 0.0f);
            e.call = r.text(events[k], "call", ep, "", true);
            e.component = r.text(events[k], "component", ep, "");
            // Events may come in any order, so each one is compared.
            longest = std::max(longest, e.time);
            s.events.push_back(std::move(e));
        }

        // Frames ending at 0.5, a last key at 0.8 and an event at 1.0 give a default length of
        // 1.0. A length in the content replaces this, even when it is shorter.
        s.length = r.number(js, "length", path, longest);
        // The computed default starts from 0 and can only grow, so a negative length comes from
        // the content.
        if (s.length < 0.0f) r.fail(path + "/length", "a length cannot be negative");
        readTransitions(r.array(js, "transitions", path), path + "/transitions", s.transitions);
    }

    // Read with the same checks as the states' own transitions, but stored once for the whole
    // controller.
    readTransitions(r.array(doc, "anyState", ""), "/anyState", c->anyState_);

    // Without a "start" key the first state in the list is used.
    const std::string start = r.text(doc, "start", "", c->states_.front().name);
    c->start_ = c->stateIndex(start);
    if (c->start_ < 0) r.fail("/start", "no state named \"" + start + "\"");
    return c;
}

} // namespace tw
