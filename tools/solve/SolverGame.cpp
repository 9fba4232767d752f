/*
 * Runs one level headless inside the solver's process and reports its state as plain numbers. The
 * constructor boots the application on a memory save store, then walks the scene once to collect
 * the ball, stars, doors, flags, finish and death zones. After that play() advances the game and
 * probe() reads it. play() also records the last ground height and the frame of completion, which
 * probe() relies on, so frames should be run through play(). The positions in stars_ and doors_
 * share their indices with the object references in Refs.
 */
#include "tools/solve/SolverGame.hpp"

#include "app/Application.hpp"
#include "app/CommandLine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/objects/Threelifeminus.hpp"
#include "game/objects/forstar.hpp"
#include "game/objects/forstarpartical.hpp"
#include "game/objects/open.hpp"
#include "game/objects/open1.hpp"
#include "game/objects/passvarible.hpp"
#include "game/objects/passvarible1.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/GameManger.hpp"
#include "game/progression/myflag.hpp"
#include "game/progression/myflag1.hpp"
#include "game/progression/mylevelcontrol.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tw {

namespace {
constexpr double kFrame = 1.0 / 60.0;
} // namespace

const char* KeyEvent::control(std::uint8_t key) {
    switch (key) {
    case Left:
        return "<Keyboard>/leftArrow";
    case Right:
        return "<Keyboard>/rightArrow";
    default:
        return "<Keyboard>/space";
    }
}

// Live objects behind the plain data of the class, kept here so that the header needs no engine
// types. They are tested before use, because objects may go away during play: a star that is gone
// counts as taken.
struct SolverGame::Refs {
    Ref<SceneObject> ball;
    Ref<CatControl> ballScript;
    Ref<Rigidbody2D> body;
    std::vector<Ref<SceneObject>> stars;
    struct DoorRefs {
        Ref<SceneObject> door, open;
    };
    std::vector<DoorRefs> doors;
};

SolverGame::SolverGame(const std::string& scene, const std::optional<std::filesystem::path>& contentDir)
    : refs_(std::make_unique<Refs>()) {
    // The executable's own set-up. Its file store is swapped for a memory one at once: a forked
    // process must not share a database connection, and a solver run leaves no save behind.
    const auto scratch =
        std::filesystem::temp_directory_path() / ("tumblewick-solve-" + std::to_string(::getpid()) + ".db");
    // The process id in the scratch name keeps solvers that run side by side off each other's
    // file.
    std::vector<std::string> args{"--headless", "--scene", scene, "--save-db", scratch.string()};
    if (contentDir) args.insert(args.end(), {"--content", contentDir->string()});
    app_ = std::make_unique<Application>(CommandLine::parse(args));
    Runtime& rt = app_->runtime();
    rt.log().setEcho(false);
    // The store has to be swapped before start(), so that the first scene already runs on the
    // memory one.
    registerSave(rt, SaveStore::inMemory());
    // SQLite may keep -wal and -shm files beside the database, so they are removed along with it.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(scratch.string() + suffix);
    // probe() reports a lost attempt when this value is below 5, so the two numbers must change
    // together.
    saveStore(rt).setInt("totallives", 5);

    app_->start(); // the first scene, as the executable starts it

    SceneObject* manager = rt.findWithTag("GameManger");
    GameManger* gm = manager ? manager->getComponent<GameManger>() : nullptr;
    // The level number is also the save key that play() watches for completion, so an empty one
    // cannot be used.
    if (!gm || gm->levelnumber.empty())
        throw std::runtime_error("scene \"" + scene + "\" is not a level: no GameManger with a levelnumber");
    levelnumber_ = gm->levelnumber;
    nextScene_ = GameManger::nextSceneAfter(levelnumber_);

    refs_->ball = rt.findWithTag("p");
    if (!refs_->ball) throw std::runtime_error("scene \"" + scene + "\" has no ball (tag \"p\")");
    refs_->ballScript = refs_->ball->getComponent<CatControl>();
    refs_->body = refs_->ball->getComponent<Rigidbody2D>();
    if (auto* circle = refs_->ball->getComponent<CircleCollider2D>()) {
        const glm::vec3 scale = refs_->ball->transform().localScale();
        // The larger axis decides and mirroring is ignored: radius 0.5 at scale (-2, 1) gives 1.0.
        // The small minimum stops a zero scale from giving a zero factor.
        ballRadius_ = circle->radius() * std::max({std::abs(scale.x), std::abs(scale.y), 1e-3f});
    }

    bool finish = false;
    floorY_ = refs_->ball->transform().position2D().y - 30.0f;
    bool zones = false;
    for (const auto& object : rt.scene().objects()) {
        if (object->getComponent<Threelifeminus>()) {
            const float y = object->transform().position2D().y - 2.0f;
            // The first death zone replaces the default floor, and later ones can only lower it.
            // With zones at 4 and -6 the floor becomes 2, then -8.
            floorY_ = zones ? std::min(floorY_, y) : y;
            zones = true;
        }
        if (object->getComponent<forstar>() || object->getComponent<forstarpartical>()) {
            refs_->stars.emplace_back(object.get());
            const glm::vec2 p = object->transform().position2D();
            stars_.push_back({p.x, p.y});
        }
        // Doors, found from the plates and switches that work them.
        SceneObject *door = nullptr, *openMark = nullptr;
        float step = 0;
        if (auto* plate = object->getComponent<passvarible>(); plate && plate->myopenscript) {
            door = &plate->myopenscript->object();
            openMark = plate->myopenscript->t1.get();
            step = plate->myopenscript->step;
        } else if (auto* button = object->getComponent<passvarible1>(); button && button->myopenscript) {
            door = &button->myopenscript->object();
            openMark = button->myopenscript->t1.get();
            step = button->myopenscript->step;
        }
        // One entry is made per plate or switch, so a door worked by two of them is listed twice.
        // Entries beyond kDoors are left out because doorLeft has no room for them.
        if (door && openMark && doors_.size() < static_cast<std::size_t>(LevelProbe::kDoors)) {
            const glm::vec2 p = object->transform().position2D();
            doors_.push_back({p.x, p.y, step});
            refs_->doors.push_back({Ref<SceneObject>(door), Ref<SceneObject>(openMark)});
        }
        if (object->getComponent<myflag>() || object->getComponent<myflag1>()) {
            const glm::vec2 p = object->transform().position2D();
            // An object that carries both flag scripts counts as number 1.
            flags_.push_back({p.x, p.y, object->getComponent<myflag>() ? 1 : 2});
        }
        if (!finish && object->getComponent<mylevelcontrol>()) {
            finish = true;
            const glm::vec2 p = object->transform().position2D();
            finishX_ = p.x;
            finishY_ = p.y + 0.5f;
        }
    }
    if (!finish) throw std::runtime_error("scene \"" + scene + "\" has no finish (mylevelcontrol)");
    // Gives falling() a height to compare with before the ball has first touched the ground.
    lastGroundY_ = refs_->ball->transform().position2D().y;
}

SolverGame::~SolverGame() = default;

int SolverGame::frame() const {
    InputSystem* input = app_->runtime().service<InputSystem>();
    return input ? input->frame() : static_cast<int>(app_->runtime().frame());
}

// The timeline is built from the given events alone, so a caller that plays in chunks passes each
// chunk its own events. Ground contact and completion are checked after each frame, not just at
// the end, so a brief touch between two probes still counts.
void SolverGame::play(const std::vector<KeyEvent>& events, int frames) {
    Runtime& rt = app_->runtime();
    InputTimeline timeline;
    for (const KeyEvent& e : events)
        timeline.addControl(e.frame, KeyEvent::control(e.key), InputValue(e.down ? 1.0f : 0.0f));
    playInput(rt, std::move(timeline));
    for (int i = 0; i < frames; ++i) {
        rt.runFrame(kFrame);
        if (refs_->ball && refs_->ballScript && refs_->ballScript->istouchingground)
            lastGroundY_ = refs_->ball->transform().position2D().y;
        // Only the first frame that finds the level key at 1 is recorded; the test for a negative
        // value keeps later frames from overwriting it.
        if (completedFrame_ < 0 && saveStore(rt).getInt(levelnumber_) == 1)
            completedFrame_ = static_cast<int>(rt.frame()) - 1;
    }
}

LevelProbe SolverGame::probe() const {
    Runtime& rt = app_->runtime();
    LevelProbe p;
    p.frame = frame();
    if (SceneObject* ball = refs_->ball.get()) {
        const glm::vec2 pos = ball->transform().position2D();
        p.x = pos.x;
        p.y = pos.y;
    }
    if (Rigidbody2D* body = refs_->body.get()) {
        const glm::vec2 v = body->velocity();
        p.vx = v.x;
        p.vy = v.y;
        p.spin = body->angularVelocity();
    }
    const CatControl* script = refs_->ballScript.get();
    p.hurt = !refs_->ball || !script || script->movespeed1 == 0.0f || saveStore(rt).getInt("life1") < 3;
    // falling() makes a series of physics queries, so it is skipped once the run is already
    // spoilt.
    p.doomed = !p.hurt && falling();
    p.attemptsLost = saveStore(rt).getInt("totallives") < 5;
    p.completed = completedFrame_ >= 0;
    p.completedFrame = completedFrame_;
    p.checkpoint = saveStore(rt).getInt("checkpointvalue");
    p.starKey = saveStore(rt).getInt("star");
    for (std::size_t i = 0; i < refs_->stars.size(); ++i) {
        SceneObject* star = refs_->stars[i].get();
        bool taken = !star || star->removalPending();
        // A star can still exist after its pickup, so a disabled circle collider counts as taken
        // too.
        if (!taken)
            if (auto* c = star->getComponent<CircleCollider2D>()) taken = !c->enabled();
        if (!taken) continue;
        ++p.starsTaken;
        // Star 70 sets bit 6 of word 1. Stars past the mask's 256 bits still add to starsTaken but
        // cannot be told apart.
        if (i < LevelProbe::kStarWords * 64) p.starMask[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    for (std::size_t i = 0; i < refs_->doors.size(); ++i) {
        SceneObject *door = refs_->doors[i].door.get(), *mark = refs_->doors[i].open.get();
        // A door or mark that no longer exists reads as 0, the same as a door that is fully open.
        p.doorLeft[i] =
            door && mark ? glm::length(door->transform().position2D() - mark->transform().position2D()) : 0;
    }
    p.privateKb = -1; // measured by the caller when wanted: reading it is not free
    return p;
}

bool SolverGame::falling() const {
    // Below the ground it last stood on, off the ground, with nothing under it down to the death zones:
    // it cannot jump and has nowhere to land.
    const SceneObject* ball = refs_->ball.get();
    const CatControl* script = refs_->ballScript.get();
    PhysicsWorld2D* world = app_->runtime().system<PhysicsWorld2D>();
    if (!ball || !script || !world || script->istouchingground) return false;
    const glm::vec2 at = ball->transform().position2D();
    // The margin of one unit keeps small dips and low hops from being taken for a fall.
    if (at.y > lastGroundY_ - 1.0f) return false;
    // Discs of radius 0.3 every 0.4 units overlap, so no ground slips between them. Only the
    // column straight below the ball is searched; sideways drift is not considered. If the ball is
    // already near or below the floor, the loop does not run and the ball counts as falling.
    for (float y = at.y - 0.5f; y > floorY_; y -= 0.4f)
        if (world->overlapCircle({at.x, y}, 0.3f, script->groundLayer)) return false;
    return true;
}

bool SolverGame::fixedGroundAt(float x, float y, float r) const {
    const CatControl* script = refs_->ballScript.get();
    PhysicsWorld2D* world = app_->runtime().system<PhysicsWorld2D>();
    // Without the ball's script there is no ground layer to ask for, so the answer is that no
    // ground is there.
    if (!script || !world) return false;
    for (Collider2D* c : world->overlapCircleAll({x, y}, r, script->groundLayer)) {
        if (c->isTrigger() || !c->enabled()) continue;
        const Rigidbody2D* body = c->attachedRigidbody();
        // A collider without a body cannot be moved by physics, so it counts as fixed just like
        // one on a static body.
        if (!body || body->bodyType == BodyType2D::Static) return true;
    }
    return false;
}

int SolverGame::doorNear(float x, float y, float r) const {
    int best = -1;
    float bestDistance = r;
    for (std::size_t i = 0; i < doors_.size(); ++i)
        if (const float d = std::hypot(doors_[i].x - x, doors_[i].y - y); d <= bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    return best;
}

std::int64_t privateMemoryKb() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::int64_t kb = 0;
    // If the file cannot be opened, the loop ends at once and the result is 0. The label is 14
    // characters long, and stoll skips the spaces after it and stops before the unit.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Private_Dirty:", 0) == 0) kb += std::stoll(line.substr(14));
    return kb;
}

} // namespace tw
