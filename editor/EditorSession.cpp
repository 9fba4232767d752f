/*
 * Applies edits to a scene document's JSON entries and keeps undo and redo as whole-document
 * snapshots. An edit opens a step, changes the entry in place and bumps the version counter; the
 * snapshot taken when the outermost step opened joins the undo list once that step closes. Undo
 * and redo swap the current state with the top of their list, so the two lists and the document
 * must change together.
 */
#include "editor/EditorSession.hpp"

namespace tw {

using Json = SceneDocument::Json;

namespace {
// Opens a step for one call unless one is open already.
struct Step {
    // The destructor commits, so early returns and exceptions also close the step and the depth
    // stays balanced.
    EditorSession& s;
    explicit Step(EditorSession& session) : s(session) { s.begin(); }
    ~Step() { s.commit(); }
};
} // namespace

// saved_ reads doc_, not the moved-from parameter, which relies on doc_ being declared first in
// the class.
EditorSession::EditorSession(SceneDocument doc) : doc_(std::move(doc)), saved_(doc_.state()) {}

void EditorSession::begin() {
    if (depth_++ == 0) open_ = doc_.state();
}

void EditorSession::commit() {
    // A commit without a begin is ignored, and an inner commit only lowers the depth.
    if (depth_ == 0 || --depth_ > 0) return;
    // A drag that ends where it began compares equal, so it adds no step and the redo list
    // survives.
    if (open_ && *open_ != doc_.state()) {
        undo_.push_back(std::move(*open_));
        redo_.clear();
    }
    open_.reset();
}

bool EditorSession::undo() {
    // Refused while a step is open, since open_ would then hold a state from before the restore.
    if (depth_ > 0 || undo_.empty()) return false;
    redo_.push_back(doc_.state());
    doc_.restore(std::move(undo_.back()));
    undo_.pop_back();
    changed();
    return true;
}

bool EditorSession::redo() {
    if (depth_ > 0 || redo_.empty()) return false;
    undo_.push_back(doc_.state());
    doc_.restore(std::move(redo_.back()));
    redo_.pop_back();
    changed();
    return true;
}

void EditorSession::save(const std::filesystem::path& file) {
    doc_.save(file);
    // Runs only once the write has returned, so a throwing save leaves the document marked
    // unsaved.
    saved_ = doc_.state();
}

void EditorSession::changed() {
    ++version_;
}

glm::vec2 EditorSession::position(std::size_t i) const {
    const Json& e = doc_.entry(i);
    auto t = e.find("transform");
    if (t == e.end() || !t->is_object()) return {0, 0};
    auto p = t->find("position");
    if (p == t->end() || !p->is_array() || p->size() < 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
        return {0, 0};
    return {(*p)[0].get<float>(), (*p)[1].get<float>()};
}

void EditorSession::setPosition(std::size_t i, glm::vec2 p) {
    Json next = Json::array({SceneDocument::number(p.x), SceneDocument::number(p.y)});
    Json& e = doc_.entry(i);
    auto t = e.find("transform");
    const Json* pos = nullptr;
    if (t != e.end() && t->is_object())
        if (auto at = t->find("position"); at != t->end()) pos = &*at;
    // With [1, 2, 5] stored, moving to (3, 4) writes [3, 4, 5].
    if (pos && pos->is_array() && pos->size() >= 3) next.push_back((*pos)[2]); // depth stays
    // A missing position already reads as the origin, so setting (0, 0) there writes nothing.
    if (pos ? *pos == next : p == glm::vec2(0, 0)) return;                     // nothing moves
    Step step(*this);
    Json& transform = e["transform"];
    if (!transform.is_object()) transform = Json::object();
    transform["position"] = std::move(next);
    changed();
}

std::optional<nlohmann::json> EditorSession::field(std::size_t i, const std::string& type,
                                                   const std::string& name) const {
    const Json& e = doc_.entry(i);
    auto comps = e.find("components");
    if (comps == e.end() || !comps->is_array()) return std::nullopt;
    for (const Json& c : *comps)
        if (c.is_object() && c.value("type", "") == type) {
            auto f = c.find(name);
            // The dump and parse carry the value from the document's JSON type to the caller's.
            if (f != c.end()) return nlohmann::json::parse(f->dump());
        }
    return std::nullopt;
}

void EditorSession::setField(std::size_t i, const std::string& type, const std::string& name,
                             const nlohmann::json& value) {
    Step step(*this);
    Json& e = doc_.entry(i);
    Json& comps = e["components"];
    if (!comps.is_array()) comps = Json::array();
    Json* target = nullptr;
    for (Json& c : comps)
        if (c.is_object() && c.value("type", "") == type) {
            target = &c;
            break;
        }
    // An object made from a prefab takes an entry that names only this field; a plain object
    // always lists its components, so this only adds one that the object gains here.
    if (!target) {
        comps.push_back(Json{{"type", type}});
        target = &comps.back();
    }
    Json v = Json::parse(value.dump());
    // Only a component that was already listed can match here; a newly added one always gets the
    // field.
    if (target->contains(name) && (*target)[name] == v) return;
    (*target)[name] = std::move(v);
    changed();
}

std::string EditorSession::id(std::size_t i) const {
    const Json& e = doc_.entry(i);
    auto it = e.find("id");
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::size_t> EditorSession::find(const std::string& id) const {
    for (std::size_t i = 0; i < doc_.size(); ++i)
        if (this->id(i) == id) return i;
    return std::nullopt;
}

std::size_t EditorSession::addPrefab(const std::string& prefab, glm::vec2 p, const std::string& stem) {
    Step step(*this);
    int n = 1;
    // Takes the lowest free number: with crate1 and crate3 present, the stem crate gives crate2.
    while (find(stem + std::to_string(n)))
        ++n;
    Json e = Json::object();
    e["prefab"] = prefab;
    e["transform"] =
        Json{{"position", Json::array({SceneDocument::number(p.x), SceneDocument::number(p.y)})}};
    e["id"] = stem + std::to_string(n);
    const std::size_t at = doc_.append(std::move(e));
    changed();
    return at;
}

void EditorSession::remove(std::size_t i) {
    Step step(*this);
    doc_.erase(i);
    changed();
}

} // namespace tw
