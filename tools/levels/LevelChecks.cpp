/*
 * Finds the levels in a content folder's JSON and tests them in three ways that do not depend on
 * each other. checkFlow compares scene names with the list the constructor read, checkScene starts
 * the engine on one scene and inspects its live objects, and checkReplay plays a stored input
 * timeline through ReplayRun and judges what came of it. Failed checks come back as issues, so a
 * caller can gather several, while a JSON file that cannot be read or parsed is thrown as
 * std::runtime_error.
 */
#include "tools/levels/LevelChecks.hpp"

#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/GameManger.hpp"
#include "game/player/UIManager1.hpp"
#include "game/progression/menumanger.hpp"
#include "game/progression/myflag.hpp"
#include "game/progression/myflag1.hpp"
#include "game/progression/mylevelcontrol.hpp"
#include "tools/levels/ReplayRun.hpp"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

namespace tw {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json readFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // With exceptions turned off, a syntax error yields a discarded value, which lets the error
    // thrown below name the file.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");
    return doc;
}

// Visits a parent before its children, at any depth. Anything but an array counts as no objects,
// and a visitor cannot stop the walk, only ignore the remaining calls.
void eachObject(const json& objects, const std::function<void(const json&)>& f) {
    if (!objects.is_array()) return;
    for (const json& o : objects) {
        f(o);
        if (o.contains("children")) eachObject(o["children"], f);
    }
}

} // namespace

// The body must use root_, since contentRoot has been moved from by then. Entries that are not
// strings are skipped, and the order of the list is kept.
LevelChecks::LevelChecks(fs::path contentRoot) : root_(std::move(contentRoot)) {
    const fs::path list = root_ / "scenes" / "build.json";
    const json doc = readFile(list);
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        throw std::runtime_error(list.string() + ": no \"scenes\" array");
    for (const json& name : doc["scenes"])
        if (name.is_string()) scenes_.push_back(name.get<std::string>());
}

// Searches the file's own components first and opens a prefab only while nothing is found. The
// scene is depth 0 and its prefabs depth 1, so a file at depth 9 is not opened; this also ends
// prefabs that include each other. A missing file counts as holding no manager.
bool LevelChecks::holdsLevelManager(const fs::path& file, int depth) const {
    if (depth > 8 || !fs::exists(file)) return false;
    const json doc = readFile(file);
    bool found = false;
    eachObject(doc.value("objects", json::array()), [&](const json& o) {
        if (found) return;
        for (const json& c : o.value("components", json::array()))
            if (c.value("type", "") == "GameManger") found = true;
        if (!found && o.contains("prefab") && o["prefab"].is_string())
            found = holdsLevelManager(root_ / o["prefab"].get<std::string>(), depth + 1);
    });
    return found;
}

std::vector<std::string> LevelChecks::levelScenes() const {
    std::vector<std::string> out;
    for (const auto& name : scenes_)
        if (holdsLevelManager(root_ / "scenes" / (name + ".scene.json"), 0)) out.push_back(name);
    return out;
}

// Asks the game's own functions rather than a copy of their tables, so a change there reaches
// checkFlow by itself. A key with no next scene gives an empty name and no request.
std::vector<LevelChecks::Request> LevelChecks::requestedScenes() {
    std::vector<Request> out;
    for (int k = 1; k <= 30; ++k)
        out.push_back({menumanger::levelScene(k), "the menu's level button " + std::to_string(k)});
    for (int n = 1; n <= 47; ++n) {
        const std::string key = "level" + std::to_string(n);
        if (std::string next = GameManger::nextSceneAfter(key); !next.empty())
            out.push_back({next, "the next-scene table after \"" + key + "\""});
    }
    return out;
}

LevelChecks::FlowResult LevelChecks::checkFlow(const std::vector<std::string>& knownGaps) const {
    FlowResult r;
    const std::set<std::string> listed(scenes_.begin(), scenes_.end());
    const std::set<std::string> gaps(knownGaps.begin(), knownGaps.end());
    std::set<std::string> reported;
    // The insert comes last, so only a scene that is really missing is marked as reported. One
    // asked for by a button and by the table gives one problem, naming the button, because buttons
    // come first in the requests.
    for (const Request& q : requestedScenes())
        if (!listed.count(q.scene) && !gaps.count(q.scene) && reported.insert(q.scene).second)
            r.problems.push_back(
                {q.scene, "asked for by " + q.by + ", but not in scenes/build.json (nor a known gap)"});
    // Being in the scene list is enough to close a gap, whether or not anything asks for the
    // scene. Walking the set gives sorted names without duplicates.
    for (const auto& gap : gaps)
        if (listed.count(gap)) r.closed.push_back(gap);
    return r;
}

std::vector<std::string> LevelChecks::readGaps(const fs::path& file) {
    const json doc = readFile(file);
    if (!doc.contains("gaps") || !doc["gaps"].is_array())
        throw std::runtime_error(file.string() + ": no \"gaps\" array");
    std::vector<std::string> out;
    for (const json& g : doc["gaps"])
        if (g.is_string()) out.push_back(g.get<std::string>());
    return out;
}

std::vector<LevelIssue> LevelChecks::checkScene(const std::string& scene) const {
    std::vector<LevelIssue> issues;
    auto problem = [&](std::string what) { issues.push_back({scene, std::move(what)}); };

    // The process id keeps checks running side by side from sharing a database.
    const fs::path scratch =
        fs::temp_directory_path() / ("tumblewick-check-" + std::to_string(::getpid()) + ".db");
    std::unique_ptr<Application> app;
    // A scene that cannot be set up becomes an issue, so the caller can go on to the next scene.
    try {
        app = std::make_unique<Application>(CommandLine::parse(
            {"--headless", "--scene", scene, "--content", root_.string(), "--save-db", scratch.string()}));
    } catch (const std::exception& e) {
        problem(std::string("cannot be set up: ") + e.what());
        return issues;
    }
    Runtime& rt = app->runtime();
    rt.log().setEcho(false);
    // The save module gets an in-memory store before the scene starts, so the scratch database and
    // its SQLite side files can be deleted here. Removing a file that does not exist is no error.
    registerSave(rt, SaveStore::inMemory());
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(scratch.string() + suffix);
    app->start();

    // These pointers are borrowed from the scene and are good only while app lives.
    std::map<std::string, std::vector<SceneObject*>> tagged;
    std::vector<SceneObject*> all;
    for (const auto& o : rt.scene().objects()) {
        all.push_back(o.get());
        tagged[o->tag()].push_back(o.get());
    }
    // The argument is a null pointer that only carries the component type; it is never
    // dereferenced.
    auto withComponent = [&](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return std::count_if(all.begin(), all.end(),
                             [](SceneObject* o) { return o->getComponent<T>() != nullptr; });
    };
    // Reports a missing or repeated tag itself. With several matches it still returns the first,
    // so the component checks that follow can run; null means the problem has already been
    // reported.
    auto one = [&](const std::string& tag) -> SceneObject* {
        const auto& v = tagged[tag];
        if (v.empty()) {
            problem("no object tagged \"" + tag + "\"");
            return nullptr;
        }
        if (v.size() > 1)
            problem(std::to_string(v.size()) + " objects tagged \"" + tag + "\", the game uses one");
        return v.front();
    };

    if (SceneObject* gmObject = one("GameManger")) {
        GameManger* gm = gmObject->getComponent<GameManger>();
        if (!gm) {
            problem("the object tagged \"GameManger\" has no GameManger");
        } else {
            const std::string& key = gm->levelnumber;
            // Requiring more than five characters makes sure at least one digit follows "level".
            bool valid = key.size() > 5 && key.rfind("level", 0) == 0 &&
                         std::all_of(key.begin() + 5, key.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (valid) {
                const int n = std::stoi(key.substr(5));
                // Building the key again from its number rejects leading zeros: "level07" gives 7,
                // and "level7" is not the same text.
                valid = n >= 1 && n <= 47 && key == "level" + std::to_string(n);
            }
            if (!valid)
                problem("GameManger's levelnumber \"" + key + "\" is not one of \"level1\" ... \"level47\"");
            // The level interface: hearts, star bar and labels.
            const std::pair<const char*, bool> parts[] = {{"h1", bool(gm->h1)},
                                                          {"h2", bool(gm->h2)},
                                                          {"h3", bool(gm->h3)},
                                                          {"starfill", bool(gm->starfill)},
                                                          {"levelnumbertext", bool(gm->levelnumbertext)},
                                                          {"totallivestext", bool(gm->totallivestext)}};
            for (auto [name, set] : parts)
                if (!set) problem(std::string("GameManger's ") + name + " (the level interface) is not set");
        }
        if (!gmObject->getComponent<UIManager1>())
            problem("the object tagged \"GameManger\" has no UIManager1");
    }
    for (const char* tag : {"onpause", "onpausemenu", "son", "soff"})
        one(tag);
    if (SceneObject* ball = one("p")) {
        if (!ball->getComponent<CatControl>()) problem("the ball (tag \"p\") has no CatControl");
        if (!ball->getComponent<CircleCollider2D>()) problem("the ball (tag \"p\") has no CircleCollider2D");
    }
    // A missing fade object was already reported by one(), so only an object without the component
    // is reported here.
    if (SceneObject* fade = one("fadecontroller"); fade && !fade->getComponent<Animator>())
        problem("the object tagged \"fadecontroller\" has no Animator");
    // These are looked up by component, not by tag, and more than one of each is accepted.
    if (withComponent(static_cast<mylevelcontrol*>(nullptr)) == 0) problem("no finish (mylevelcontrol)");
    if (withComponent(static_cast<myflag*>(nullptr)) == 0) problem("no first checkpoint (myflag)");
    if (withComponent(static_cast<myflag1*>(nullptr)) == 0) problem("no second checkpoint (myflag1)");
    for (const char* tag : {"cc1", "cc2", "T1", "T2"})
        one(tag);
    return issues;
}

// Gives at most one issue, the first step that fails, since each later step relies on the earlier
// ones.
std::vector<LevelIssue> LevelChecks::checkReplay(const std::string& scene) const {
    const fs::path replay = root_ / "replays" / (scene + ".input.json");
    if (!fs::exists(replay)) return {{scene, "no replay " + replay.string()}};

    // The level key and the next scene, from the scene as the game loads it.
    std::string key;
    {
        const json doc = readFile(root_ / "scenes" / (scene + ".scene.json"));
        // Prefabs are not opened here, unlike in holdsLevelManager, so the key must stand in the
        // scene file itself. If several managers set one, the last visited counts.
        std::function<void(const json&)> find = [&](const json& objects) {
            eachObject(objects, [&](const json& o) {
                for (const json& c : o.value("components", json::array()))
                    if (c.value("type", "") == "GameManger" && c.contains("levelnumber"))
                        key = c["levelnumber"].get<std::string>();
            });
        };
        find(doc.value("objects", json::array()));
    }
    if (key.empty()) return {{scene, "no levelnumber set on its GameManger in the scene file"}};
    const std::string next = GameManger::nextSceneAfter(key);

    // Events may stand in any order, so the largest frame is searched for. The run goes on 600
    // frames past it to let the ball reach the finish: a last event at frame 900 gives 1500
    // frames, and no events give 600.
    long long last = 0;
    for (const json& e : readFile(replay).value("events", json::array()))
        last = std::max(last, e.value("frame", 0LL));
    ReplayRun::Options o;
    o.scene = scene;
    o.input = replay;
    o.frames = std::max(600LL, last + 600);
    o.contentDir = root_;
    const ReplayRun run = ReplayRun::play(o);
    // Tested before the key, because a run that broke off would otherwise read as a replay that
    // misses the finish.
    if (!run.error.empty()) return {{scene, "its replay does not run: " + run.error}};
    if (run.frameOfKey(key) < 0)
        return {{scene, "its replay " + replay.filename().string() + " no longer completes it (\"" + key +
                            "\" is never written as 1); re-solve it with scripts/solve-levels.sh"}};
    // When the table has nothing after this key, writing the key is enough.
    if (!next.empty() && !run.requested(next))
        return {{scene, "its replay completes it, but \"" + next + "\" is not asked for after"}};
    return {};
}

} // namespace tw
