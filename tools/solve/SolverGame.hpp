#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class Application;

/// One held-input change of a solver timeline: a key pressed or released at the start of a frame.
struct KeyEvent {
    std::int32_t frame = 0;
    std::uint8_t key = 0; // KeyEvent::Left, Right or Jump
    std::uint8_t down = 0;

    enum : std::uint8_t { Left = 0, Right = 1, Jump = 2 };
    /// The control path that scripted input uses for `key`.
    static const char* control(std::uint8_t key);
};

/// What the solver reads from a running level after a chunk of frames. Plain data: it travels between
/// processes as it is.
struct LevelProbe {
    static constexpr int kStarWords = 4; // up to 256 star pickups are told apart
    std::int32_t frame = 0;
    float x = 0, y = 0, vx = 0, vy = 0;
    std::uint8_t hurt = 0;         // a push or a death has begun: the run is spoilt
    std::uint8_t attemptsLost = 0; // a death has cost an attempt
    std::uint8_t doomed = 0;       // falling with no ground left to land on
    std::uint8_t completed = 0;    // the level key has been written as 1
    std::int32_t completedFrame = -1;
    std::int32_t checkpoint = 0;
    std::int32_t starKey = 0;    // the "star" key
    std::int32_t starsTaken = 0; // star pickups taken so far
    std::array<std::uint64_t, kStarWords> starMask{};
    static constexpr int kDoors = 32;
    std::array<float, kDoors> doorLeft{}; // how far each door still has to go to be open (world units)
    std::int64_t privateKb = 0;           // memory this process holds on its own
};

/// The game as a replay runs it, set up in this process for the solver: the executable's own set-up for
/// `--headless --scene NAME`, a fresh in-memory SaveStore with five attempts, 1/60 s per frame. Input
/// goes through the scripted-input device, exactly as `--input` plays it.
class SolverGame {
public:
    struct Star {
        float x = 0, y = 0;
    };
    /// A checkpoint flag and the checkpoint value it saves.
    struct Flag {
        float x = 0, y = 0;
        int number = 0;
    };

    /// Throws std::runtime_error naming the scene (or the content problem) when it cannot be loaded.
    SolverGame(const std::string& scene, const std::optional<std::filesystem::path>& contentDir);
    ~SolverGame();

    /// Plays `frames` frames from the current one with `events` (frames absolute) on the scripted device.
    void play(const std::vector<KeyEvent>& events, int frames);
    LevelProbe probe() const;

    const std::string& levelnumber() const { return levelnumber_; }
    /// The scene the next-scene table names for this level ("" when none).
    const std::string& nextScene() const { return nextScene_; }
    float finishX() const { return finishX_; }
    float finishY() const { return finishY_; }
    const std::vector<Star>& stars() const { return stars_; }
    const std::vector<Flag>& flags() const { return flags_; }
    /// A door and the plate or switch that works it.
    struct Door {
        float x = 0, y = 0; // the plate or switch
        float step = 0;     // how far the door moves in a physics step or frame
    };
    const std::vector<Door>& doors() const { return doors_; }
    /// The door whose plate or switch is nearest (x, y), within `r`; -1 when none is.
    int doorNear(float x, float y, float r) const;
    int frame() const;

    /// Whether a disc of radius `r` at (x, y) overlaps ground that never moves: the enabled solid colliders
    /// on the ball's ground layers without a moving body (doors, platforms and crates are left out).
    bool fixedGroundAt(float x, float y, float r) const;
    float ballRadius() const { return ballRadius_; }
    /// Below this height the ball is lost (the death zones, or well under its start).
    float floorY() const { return floorY_; }

private:
    bool falling() const;
    struct Refs;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Refs> refs_;
    std::string levelnumber_, nextScene_;
    float finishX_ = 0, finishY_ = 0;
    std::vector<Star> stars_;
    std::vector<Flag> flags_;
    std::vector<Door> doors_;
    float ballRadius_ = 0.5f;
    int completedFrame_ = -1;
    float lastGroundY_ = 0, floorY_ = -30;
};

/// Memory written by this process alone since it was forked (kB), from /proc; 0 where unknown.
std::int64_t privateMemoryKb();

} // namespace tw
