/*
 * Edits a level on top of a running scene. Input changes the document held by session_, and when
 * its version differs from the one last built, frameEnd builds a fresh scene from it. The live
 * objects are kept in document order, so an entry's index finds both its data and its object, and
 * a rebuild replaces them all. Playing swaps in a scene built from a copy of the document;
 * stopping marks the build as stale so that the edited level returns. While editing, time scale is
 * held at zero and the editor's own centre and size drive the camera.
 */
#include "editor/EditorMode.hpp"

#include "engine/camera/CameraFollow2D.hpp"
#include "engine/content/ContentLibrary.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "terrain/KelSkinCollection.hpp"
#include "terrain/KelTerrain.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace tw {

namespace {

// The pieces a designer places, most used first: digits 1 to 9 arm the first nine.
constexpr const char* kPalette[] = {
    "star_small", "star_big",         "checkpoint1",    "checkpoint2",
    "finish",     "deathzone",        "launchpad",      "enemy_slide",
    "box",        "enemy_roll",       "enemy_colour",   "bomb",
    "ground",     "terrain_platform", "movingplatform", "pathpoint",
    "pathactive", "platedoor",        "switchdoor",     "marker_l",
    "marker_r",   "timercircle",      "box1",
};

// Ids for new objects, in the style of the shipped levels.
std::string stemOf(const std::string& prefab) {
    // The two stars have ids of their own; other names just lose their underscores, so enemy_slide
    // becomes enemyslide.
    if (prefab == "star_small") return "star";
    if (prefab == "star_big") return "bigstar";
    std::string s;
    for (char c : prefab)
        if (c != '_') s += c;
    return s;
}

// The entry's component of a type, on the live object.
Component* componentNamed(SceneObject* o, std::string_view type) {
    // Accepts null, so callers can pass the result of objectOf unchecked.
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

// Matches on part of the type name, so any kind of renderer or collider counts. Children are
// searched too, which lets a bare parent with drawn children be picked.
bool drawsSomething(const SceneObject& o) {
    for (const auto& c : o.components()) {
        const std::string_view t = c->typeName();
        if (t.find("Renderer") != std::string_view::npos || t.find("Collider") != std::string_view::npos ||
            t == "KelTerrain")
            return true;
    }
    for (const SceneObject* child : o.children())
        if (drawsSomething(*child)) return true;
    return false;
}

// Even-odd test: each edge that crosses the horizontal line through p to its right flips the
// answer. For a square from 0 to 2 and p = (1, 1), just the edge at x = 2 flips it, so p is
// inside. The first condition implies a.y and b.y differ, so the division is never by zero.
bool inside(const std::vector<glm::vec2>& ring, glm::vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const glm::vec2 a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Projects p onto the segment and clamps to its ends. For p = (3, 1), a = (0, 0), b = (2, 0), t is
// 6 / 4 and becomes 1, so the distance is to b, about 1.41. Two equal ends give the distance to a.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len = glm::dot(ab, ab);
    const float t = len > 0 ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Each pair is built as ordered_json from SceneDocument::number and goes through text to become
// the plain json type that the session's fields take.
nlohmann::json pointsJson(const std::vector<glm::vec2>& pts) {
    nlohmann::json a = nlohmann::json::array();
    for (glm::vec2 p : pts)
        a.push_back(nlohmann::json::parse(
            nlohmann::ordered_json::array({SceneDocument::number(p.x), SceneDocument::number(p.y)}).dump()));
    return a;
}

} // namespace

// Key and button states of the last frame, to see presses.
struct EditorMode::Keys {
    // The transparent comparator lets pressed look up a C string without building a std::string.
    std::map<std::string, bool, std::less<>> down, was;
};

// Loads from source when one is given, otherwise from file; save writes to file in both cases. The
// session reads options_ while members are being initialised, so options_ has to be declared
// before session_ in the class.
EditorMode::EditorMode(Runtime& runtime, ContentLibrary& content, Options options)
    : rt_(runtime), content_(content), options_(std::move(options)),
      session_(SceneDocument::load(options_.source.empty() ? options_.file : options_.source)),
      keys_(std::make_unique<Keys>()) {
    // The placeable pieces first, in the order above; then any other prefab of the content, except
    // the pieces a level has exactly one of (camera, backdrop, ball, manager, music, fade).
    for (const char* p : kPalette)
        if (std::filesystem::exists(content_.root() / "prefabs" / (std::string(p) + ".prefab.json")))
            palette_.push_back(std::string("prefabs/") + p + ".prefab.json");
    std::vector<std::string> more;
    std::error_code ec;
    // With the error code, a missing prefabs folder gives an empty loop instead of an exception.
    for (const auto& f : std::filesystem::directory_iterator(content_.root() / "prefabs", ec)) {
        const std::string name = f.path().filename().string();
        const auto cut = name.find(".prefab.json");
        // The suffix has 12 characters and must end the name: box.prefab.json has it at 3, and 3 +
        // 12 = 15 is the whole length.
        if (cut == std::string::npos || cut + 12 != name.size()) continue;
        const std::string base = name.substr(0, cut);
        static constexpr const char* kOnePerLevel[] = {"backdrop",   "ball",    "camdisable", "fade",
                                                       "gamemanger", "gpmusic", "levelui",    "maincamera"};
        bool skip = std::find(std::begin(kPalette), std::end(kPalette), base) != std::end(kPalette);
        // Compares by prefix, so any prefab whose name starts with one of these words is left out
        // as well.
        for (const char* one : kOnePerLevel)
            skip = skip || base.rfind(one, 0) == 0;
        if (!skip) more.push_back("prefabs/" + name);
    }
    // Directory order is unspecified; sorting keeps the palette the same from run to run.
    std::sort(more.begin(), more.end());
    palette_.insert(palette_.end(), more.begin(), more.end());
}

EditorMode::~EditorMode() = default;

// Null when the index is out of range, which covers play mode, where the list is empty.
SceneObject* EditorMode::objectOf(std::size_t entry) const {
    return entry < objects_.size() ? objects_[entry].get() : nullptr;
}

// Builds the scene from a copy of the document, then sets it up for editing: object list, camera,
// frozen time, hidden fade and interface.
void EditorMode::rebuild() {
    nlohmann::json doc = session_.document().toJson();
    auto& list = doc["objects"];
    // Entries without an id get one for the build only, so that each can be found again.
    std::vector<std::string> ids;
    // The third entry without an id becomes editorentry2. The names go into the copy, so they are
    // not saved.
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (!list[k].contains("id") || !list[k]["id"].is_string())
            list[k]["id"] = "editorentry" + std::to_string(k);
        ids.push_back(list[k]["id"].get<std::string>());
    }
    try {
        // The new scene is built completely before it replaces the current one, so an exception
        // leaves the running scene in place.
        auto scene = content_.buildFromJson(doc, session_.document().label(), options_.scene,
                                            rt_.sceneIndex(options_.scene));
        rt_.setScene(std::move(scene));
    } catch (const std::exception& e) {
        // The document keeps the change (undo takes it back); the view keeps the last scene that built.
        status_ = e.what();
        rt_.log().error(std::string("editor: ") + e.what());
        // Recorded on failure too; otherwise frameEnd would retry the same failing document every
        // frame. The next change of version tries again.
        builtVersion_ = session_.version();
        return;
    }
    objects_.clear();
    // Keeps the order of the ids, so objects_[k] belongs to entry k.
    for (const std::string& id : ids)
        objects_.emplace_back(rt_.scene().findById(id));
    if (!cameraPlaced_) {
        // First build: the view opens where the level's camera looks, a little wider.
        if (const Camera* cam = Camera::main(rt_.scene())) {
            camCentre_ = cam->object().transform().position2D();
            camSize_ = cam->size * 1.5f;
        }
        // Set even when no camera was found. Later rebuilds then keep the designer's pan and zoom.
        cameraPlaced_ = true;
        rt_.trace().emit("editor_view", {{"scene", options_.scene},
                                         {"x", camCentre_.x},
                                         {"y", camCentre_.y},
                                         {"size", camSize_},
                                         {"width", drawable_.x},
                                         {"height", drawable_.y}});
    }
    builtVersion_ = session_.version();
    if (rt_.timeScale() != 0.0f) rt_.setTimeScale(0.0f);
    // The level's opening fade would stay black with time standing still.
    for (SceneObject* fade : rt_.scene().findAllWithTag("fadecontroller"))
        fade->setActive(false);
    // The level's interface (hearts, star bar, buttons) covers the world the designer works on.
    for (const auto& o : rt_.scene().objects())
        if (componentNamed(o.get(), "Canvas")) o->setActive(false);
    placeCamera();
}

// Writes the editor's view into the scene's main camera. The follow component is switched off so
// that it does not pull the camera back.
void EditorMode::placeCamera() {
    Camera* cam = Camera::main(rt_.scene());
    if (!cam) return;
    if (auto* follow = cam->object().getComponent<CameraFollow2D>()) follow->setEnabled(false);
    cam->object().transform().setPosition2D(camCentre_);
    cam->size = camSize_;
}

// Sizes are held at 1 or more because the view arithmetic divides by them.
void EditorMode::setViewport(glm::ivec2 window, glm::ivec2 drawable) {
    window_ = glm::max(window, glm::ivec2(1));
    drawable_ = glm::max(drawable, glm::ivec2(1));
}

// True when the control is down now and was not in the previous reading, so holding it counts
// once. A control missing from either map counts as up.
bool EditorMode::pressed(const char* control) const {
    auto d = keys_->down.find(control);
    auto w = keys_->was.find(control);
    return d != keys_->down.end() && d->second && !(w != keys_->was.end() && w->second);
}

// Rounds to the nearest grid point. With a grid of 0.5, (1.3, 0.2) becomes (1.5, 0).
glm::vec2 EditorMode::snapped(glm::vec2 p) const {
    if (!snap_) return p;
    return glm::round(p / grid_) * grid_;
}

std::optional<std::size_t> EditorMode::terrainSelected() const {
    if (!selected_) return std::nullopt;
    return componentNamed(objectOf(*selected_), "KelTerrain") ? selected_ : std::nullopt;
}

// Outline in the terrain's own space. A value in the document comes before the one on the live
// component.
std::vector<glm::vec2> EditorMode::localOutline(std::size_t entry) const {
    std::optional<nlohmann::json> v = session_.field(entry, "KelTerrain", "Vertices");
    if (!v) {
        // Left to the prefab: read what the live terrain holds.
        Component* c = componentNamed(objectOf(entry), "KelTerrain");
        if (!c || !c->typeInfo()) return {};
        for (const FieldInfo& f : c->typeInfo()->fields)
            if (f.name == "Vertices") v = f.write(*c);
    }
    std::vector<glm::vec2> out;
    if (v && v->is_array())
        for (const auto& p : *v)
            if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
                out.emplace_back(p[0].get<float>(), p[1].get<float>());
    return out;
}

void EditorMode::setOutline(std::size_t entry, const std::vector<glm::vec2>& local) {
    session_.setField(entry, "KelTerrain", "Vertices", pointsJson(local));
}

// The selected terrain's outline in world space, in the order of localOutline, so an index into
// one is valid in the other. Empty when no terrain is selected.
std::vector<glm::vec2> EditorMode::controlPoints() const {
    std::vector<glm::vec2> out;
    const auto t = terrainSelected();
    if (!t) return out;
    const SceneObject* o = objectOf(*t);
    for (glm::vec2 p : localOutline(*t))
        out.push_back(glm::vec2(o->transform().transformPoint({p, 0})));
    return out;
}

// Finds the entry under a world point: the nearest drawn object within reach, or failing that a
// terrain whose outline contains the point.
std::optional<std::size_t> EditorMode::pick(glm::vec2 world) const {
    const float pixel = 2.0f * camSize_ / static_cast<float>(drawable_.y);
    // At least 0.6 world units, or 14 pixels when zoomed out. On a view 720 pixels high, size 8
    // makes 14 pixels 0.31, so 0.6 holds; size 40 makes them 1.56.
    const float reach = std::max(0.6f, 14.0f * pixel);
    std::optional<std::size_t> best, terrain;
    float bestDistance = reach;
    for (std::size_t k = 0; k < objects_.size(); ++k) {
        const SceneObject* o = objects_[k].get();
        if (!o || !o->activeInHierarchy() || !drawsSomething(*o)) continue;
        if (componentNamed(const_cast<SceneObject*>(o), "KelTerrain")) {
            std::vector<glm::vec2> ring;
            for (glm::vec2 p : localOutline(k))
                ring.push_back(glm::vec2(o->transform().transformPoint({p, 0})));
            if (ring.size() >= 3 && inside(ring, world)) terrain = k; // the last drawn is on top
            continue;
        }
        const float d = glm::length(o->transform().position2D() - world);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    // A nearby object wins over the terrain, so pieces standing in front of the ground can still
    // be picked.
    return best ? best : terrain;
}

// Shows the action as the status and emits it as a trace event with the document's version.
void EditorMode::note(const std::string& action, const std::string& what) {
    status_ = what.empty() ? action : action + " " + what;
    rt_.trace().emit("editor", {{"action", action}, {"id", what}, {"version", session_.version()}});
}

// Does nothing without a selection, as does editPosition.
void EditorMode::editField(const std::string& type, const std::string& field, const nlohmann::json& value) {
    if (!selected_) return;
    session_.setField(*selected_, type, field, value);
}

void EditorMode::editPosition(glm::vec2 p) {
    if (selected_) session_.setPosition(*selected_, p);
}

// A failed write ends up in the status and the log, and the editor keeps running.
void EditorMode::save() {
    try {
        session_.save(options_.file);
        note("save", options_.file.string());
        rt_.log().info("editor: saved " + options_.file.string());
    } catch (const std::exception& e) {
        status_ = e.what();
        rt_.log().error(std::string("editor: ") + e.what());
    }
}

void EditorMode::cycleSkin() {
    const auto t = terrainSelected();
    if (!t) return;
    auto* terrain = dynamic_cast<KelTerrain*>(componentNamed(objectOf(*t), "KelTerrain"));
    if (!terrain || !terrain->Collection() || terrain->Collection()->Skins.empty()) return;
    const int count = static_cast<int>(terrain->Collection()->Skins.size());
    // Steps from the live terrain's index and wraps around: with 3 skins, 2 goes to 0. The change
    // goes through the document, so the rebuild shows it.
    session_.setField(*t, "KelTerrain", "_skinIndex", (terrain->SkinIndex() + 1) % count);
}

// Starts the level from a copy of the document, so nothing that happens in play reaches the edited
// level. With fromBall, the ball starts where the last play stopped, if there was one.
void EditorMode::play(bool fromBall) {
    nlohmann::json doc = session_.document().toJson();
    if (fromBall && ballAtStop_)
        for (auto& e : doc["objects"])
            if (e.value("id", "") == "ball" || e.value("prefab", "") == "prefabs/ball.prefab.json") {
                e["transform"]["position"] = {ballAtStop_->x, ballAtStop_->y};
                break;
            }
    try {
        rt_.setScene(content_.buildFromJson(doc, session_.document().label(), options_.scene,
                                            rt_.sceneIndex(options_.scene)));
    } catch (const std::exception& e) {
        status_ = e.what();
        // The mode is left as it was, which is how loadSolverPath notices that play did not start.
        return;
    }
    // These refer to the scene just replaced. Emptying the list makes objectOf return null during
    // play.
    objects_.clear();
    drag_ = Drag::None;
    mode_ = Mode::Play;
    rt_.setTimeScale(1.0f);
    status_ = "playing (F5 returns to the editor)";
}

void EditorMode::stopPlay() {
    if (mode_ != Mode::Play) return;
    // Read now, while the played scene is still up; the rebuild replaces it.
    if (const SceneObject* ball = rt_.findWithTag("p")) ballAtStop_ = ball->transform().position2D();
    mode_ = Mode::Edit;
    builtVersion_ = -2; // rebuild from the document as it was before play
    status_ = "back from play";
}

// Drops the old path and starts playing the replay. The points are gathered by tracePath, one
// frame at a time.
void EditorMode::loadSolverPath() {
    solverPath_.clear();
    std::error_code ec;
    if (!options_.replay || !std::filesystem::exists(*options_.replay, ec)) {
        status_ = "no replay for this scene";
        return;
    }
    InputSystem* input = rt_.service<InputSystem>();
    if (!input) return;
    // The path is the ball's run on the replay: the scene plays it from its start, its input fed
    // frame by frame as a run of the game would, and the ball's positions are kept.
    try {
        // Loaded before play starts, so an unreadable replay leaves the editor in edit mode.
        InputTimeline timeline = InputTimeline::load(*options_.replay);
        play(false);
        if (mode_ != Mode::Play) return;
        pathInput_ = std::make_unique<ScriptedInput>(*input, std::move(timeline));
        pathFrame_ = 0;
        status_ = "tracing the replay's path";
    } catch (const std::exception& e) {
        status_ = e.what();
    }
}

void EditorMode::tracePath() {
    if (!pathInput_) return;
    const SceneObject* ball = rt_.findWithTag("p");
    // The trace ends when the scene changes or is about to, when the ball is gone, or 120 frames
    // after the last frame of the replay.
    const bool over = rt_.scene().name() != options_.scene || rt_.loadPending() || !ball ||
                      pathFrame_ > pathInput_->lastFrame() + 120;
    if (over) {
        pathInput_.reset();
        stopPlay();
        // stopPlay has just stored where the replay left the ball. Clearing it keeps the next play
        // from the ball from starting there.
        ballAtStop_.reset();
        note("path", std::to_string(solverPath_.size()) + " points");
        return;
    }
    const glm::vec2 p = ball->transform().position2D();
    // Points closer than 0.05 to the last one are dropped, so a resting ball does not fill the
    // path.
    if (solverPath_.empty() || glm::length(solverPath_.back() - p) > 0.05f) solverPath_.push_back(p);
    pathInput_->applyFrame(pathFrame_++);
}

void EditorMode::frameBegin(Runtime&) {
    if (mode_ == Mode::Edit && rt_.timeScale() != 0.0f)
        rt_.setTimeScale(0.0f); // nothing in the scene moves while it is edited
}

void EditorMode::frameEnd(Runtime&) {
    handleInput();
    // Comes before the edit branch on purpose: when the trace ends here, the mode is already Edit
    // and the level is rebuilt in the same frame.
    if (mode_ == Mode::Play) tracePath();
    if (mode_ == Mode::Edit) {
        if (builtVersion_ != session_.version()) rebuild();
        placeCamera();
        if (rt_.timeScale() != 0.0f) rt_.setTimeScale(0.0f);
    }
}

// Reads the controls once per frame and turns them into view changes, document edits or a switch
// of mode. The keys form one else-if chain, so at most one of those commands runs per frame;
// digits and mouse are handled after it.
void EditorMode::handleInput() {
    InputSystem* input = rt_.service<InputSystem>();
    if (!input) return;
    auto value = [&](std::string_view c) { return input->control(c); };
    static constexpr const char* kWatched[] = {
        "<Mouse>/leftButton", "<Mouse>/rightButton",  "<Mouse>/middleButton", "<Keyboard>/z",
        "<Keyboard>/y",       "<Keyboard>/s",         "<Keyboard>/g",         "<Keyboard>/escape",
        "<Keyboard>/delete",  "<Keyboard>/backspace", "<Keyboard>/i",         "<Keyboard>/k",
        "<Keyboard>/f5",      "<Keyboard>/f6",        "<Keyboard>/digit1",    "<Keyboard>/digit2",
        "<Keyboard>/digit3",  "<Keyboard>/digit4",    "<Keyboard>/digit5",    "<Keyboard>/digit6",
        "<Keyboard>/digit7",  "<Keyboard>/digit8",    "<Keyboard>/digit9"};
    // Must come before the new readings, since pressed compares the two maps.
    keys_->was = keys_->down;
    for (const char* c : kWatched)
        keys_->down[c] = value(c).x > 0.5f;
    const bool ctrl = value("<Keyboard>/leftCtrl").x > 0.5f || value("<Keyboard>/rightCtrl").x > 0.5f;
    const bool shift = value("<Keyboard>/leftShift").x > 0.5f || value("<Keyboard>/rightShift").x > 0.5f;

    if (mode_ == Mode::Play) {
        if (pressed("<Keyboard>/f5")) {
            // Dropping the scripted input also ends a trace in progress.
            pathInput_.reset();
            stopPlay();
        }
        return;
    }

    // Where the mouse points, in drawable pixels and in the world.
    const InputValue m = value("<Mouse>/position");
    lastPixels_ = mousePixels_;
    // Scales window units to drawable pixels. On a display with two pixels per unit, a mouse at
    // 640 becomes 1280.
    mousePixels_ = glm::vec2(m.x, m.y) * glm::vec2(drawable_) / glm::vec2(window_);
    const float aspect = static_cast<float>(drawable_.x) / static_cast<float>(drawable_.y);
    glm::vec2 half{camSize_ * aspect, camSize_};
    // As the camera sees it: a narrow view keeps its width and sees more above and below.
    if (const Camera* cam = Camera::main(rt_.scene()); cam && aspect < cam->narrowestAspect)
        half = {camSize_ * cam->narrowestAspect, camSize_ * cam->narrowestAspect / aspect};
    // Maps pixels to the range -1 to 1 and scales by half the view. Pixel y grows downwards and
    // world y upwards, hence the flip: pixel (0, 0) is the top left corner of the view.
    auto toWorld = [&](glm::vec2 px) {
        return camCentre_ + glm::vec2((px.x / static_cast<float>(drawable_.x) * 2.0f - 1.0f) * half.x,
                                      (1.0f - px.y / static_cast<float>(drawable_.y) * 2.0f) * half.y);
    };
    mouseWorld_ = toWorld(mousePixels_);
    const float pixel = 2.0f * half.y / static_cast<float>(drawable_.y);

    // Zoom about the point under the mouse.
    if (const float scroll = value("<Mouse>/scroll").y; scroll != 0.0f) {
        const float factor = std::pow(0.85f, scroll);
        const float next = std::clamp(camSize_ * factor, 2.0f, 120.0f);
        // Scales the centre's distance from the mouse by the same ratio as the view. With the
        // mouse at 10, the centre at 0 and size 20 going to 17, the centre moves to 1.5. It needs
        // the old size, so camSize_ is set afterwards.
        camCentre_ = mouseWorld_ + (camCentre_ - mouseWorld_) * (next / camSize_);
        camSize_ = next;
    }

    // Points of the selected terrain under the mouse.
    hoveredPoint_.reset();
    const std::vector<glm::vec2> points = controlPoints();
    for (std::size_t k = 0; k < points.size(); ++k)
        if (glm::length(points[k] - mouseWorld_) < 9.0f * pixel) hoveredPoint_ = k;

    // Keys.
    if (ctrl && pressed("<Keyboard>/z")) {
        // Shift turns undo into redo. Nothing is noted when there was no step to take.
        if (shift ? session_.redo() : session_.undo()) note(shift ? "redo" : "undo", "");
    } else if (ctrl && pressed("<Keyboard>/y")) {
        if (session_.redo()) note("redo", "");
    } else if (ctrl && pressed("<Keyboard>/s")) {
        save();
    } else if (pressed("<Keyboard>/g")) {
        snap_ = !snap_;
    } else if (pressed("<Keyboard>/escape")) {
        armed_.reset();
        selected_.reset();
    } else if (pressed("<Keyboard>/delete") || pressed("<Keyboard>/backspace")) {
        // With a terrain selected and a point hovered, the key is meant for the point, and the
        // terrain itself stays. An outline of 3 points is not reduced further.
        if (const auto t = terrainSelected(); t && hoveredPoint_) {
            std::vector<glm::vec2> local = localOutline(*t);
            if (local.size() > 3) {
                local.erase(local.begin() + static_cast<long>(*hoveredPoint_));
                setOutline(*t, local);
            }
        } else if (selected_) {
            // The id is read before the entry goes, for the note below. The selection is cleared
            // because its index no longer stands for that entry.
            const std::string id = session_.id(*selected_);
            session_.remove(*selected_);
            selected_.reset();
            note("remove", id);
        }
    } else if (pressed("<Keyboard>/i")) {
        if (const auto t = terrainSelected(); t && points.size() >= 2) {
            // The new point goes on the edge nearest the mouse.
            std::size_t edge = 0;
            float nearest = std::numeric_limits<float>::max();
            for (std::size_t k = 0; k < points.size(); ++k) {
                // The modulo closes the ring: the last edge runs from the last point back to the
                // first.
                const float d = segmentDistance(mouseWorld_, points[k], points[(k + 1) % points.size()]);
                if (d < nearest) {
                    nearest = d;
                    edge = k;
                }
            }
            std::vector<glm::vec2> local = localOutline(*t);
            const glm::vec2 at =
                glm::vec2(objectOf(*t)->transform().inverseTransformPoint({snapped(mouseWorld_), 0}));
            // Placed behind the edge's first point. For the closing edge of 4 points that is index
            // 4, the end of the list.
            local.insert(local.begin() + static_cast<long>(edge + 1), at);
            setOutline(*t, local);
        }
    } else if (pressed("<Keyboard>/k")) {
        cycleSkin();
    } else if (pressed("<Keyboard>/f5")) {
        play(shift);
        return;
    } else if (pressed("<Keyboard>/f6")) {
        if (solverPath_.empty())
            loadSolverPath();
        else
            solverPath_.clear();
    }
    // Digit 1 arms palette entry 0. Pressing the digit of the armed piece again disarms it.
    for (std::size_t d = 1; d <= 9; ++d)
        if (pressed(("<Keyboard>/digit" + std::to_string(d)).c_str()) && d <= palette_.size())
            armed_ = armed_ == d - 1 ? std::nullopt : std::optional<std::size_t>(d - 1);

    // The mouse: left places, picks and drags; right or middle pans.
    if (pressed("<Mouse>/leftButton")) {
        pressPixels_ = mousePixels_;
        moved_ = false;
        if (armed_) {
            const std::string& prefab = palette_[*armed_];
            // Cuts the 8 characters of the folder and the 12 of the suffix:
            // prefabs/box.prefab.json has 23, which leaves the 3 of box.
            const std::string base = prefab.substr(8, prefab.size() - 8 - 12); // prefabs/NAME.prefab.json
            selected_ = session_.addPrefab(prefab, snapped(mouseWorld_), stemOf(base));
            note("add", session_.id(*selected_));
            armed_.reset();
        } else if (terrainSelected() && hoveredPoint_) {
            // Opens the group of changes that commit closes when the button is released, so every
            // begin here needs the matching branch below.
            session_.begin();
            drag_ = Drag::Point;
            dragPoint_ = *hoveredPoint_;
        } else {
            // A click on empty ground picks nothing and so clears the selection.
            selected_ = pick(mouseWorld_);
            if (selected_) {
                session_.begin();
                drag_ = Drag::Object;
                // Keeps the distance between the object and the grab point, so the object does not
                // jump to the mouse.
                dragOffset_ = session_.position(*selected_) - mouseWorld_;
            }
        }
    } else if (pressed("<Mouse>/rightButton") || pressed("<Mouse>/middleButton")) {
        drag_ = Drag::Pan;
    }
    const bool left = keys_->down["<Mouse>/leftButton"];
    const bool other = keys_->down["<Mouse>/rightButton"] || keys_->down["<Mouse>/middleButton"];
    switch (drag_) {
    case Drag::Object:
        // A click only selects: the object moves once the mouse has really moved.
        if (glm::length(mousePixels_ - pressPixels_) > 3.0f) moved_ = true;
        // Snapping applies to the object's position, not to the mouse, so it lands on the grid
        // wherever it was grabbed.
        if (selected_ && moved_) session_.setPosition(*selected_, snapped(mouseWorld_ + dragOffset_));
        if (!left) {
            session_.commit();
            drag_ = Drag::None;
            if (selected_) note("select", session_.id(*selected_));
        }
        break;
    case Drag::Point:
        if (glm::length(mousePixels_ - pressPixels_) > 3.0f) moved_ = true;
        if (const auto t = terrainSelected(); t && moved_) {
            std::vector<glm::vec2> local = localOutline(*t);
            // The outline is read again each frame and may have become shorter during the drag,
            // for example through undo.
            if (dragPoint_ < local.size()) {
                // Snapped in world space and then taken into the terrain's space, so the grid
                // holds for moved or rotated terrains too.
                local[dragPoint_] =
                    glm::vec2(objectOf(*t)->transform().inverseTransformPoint({snapped(mouseWorld_), 0}));
                setOutline(*t, local);
            }
        }
        if (!left) {
            session_.commit();
            drag_ = Drag::None;
            if (const auto t = terrainSelected()) note("point", session_.id(*t));
        }
        break;
    case Drag::Pan:
        // The centre moves against the mouse so that the world follows it. The second sign is
        // reversed because pixel y grows downwards.
        camCentre_ -= (mousePixels_ - lastPixels_) * glm::vec2(pixel, -pixel);
        if (!other) drag_ = Drag::None;
        break;
    case Drag::None:
        break;
    }
}

} // namespace tw
