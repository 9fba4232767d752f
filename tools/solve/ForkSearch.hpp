#pragma once

#include "tools/solve/SolverGame.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// A point the run must pass on its way (in the order given): within `radius` of (x, y); with `wait`
/// above 0, staying there for that many frames; with `open`, until the door worked by the plate or switch
/// nearest (x, y) (within `radius`) stands open (the ball or a crate pushed there holds the plate).
/// `doorsOpen` (bits by door index) are doors that must also stand open when the point is reached, with
/// the ball off their plates: a guide path taken from an earlier run keeps a crate's door held that the
/// ball alone would let close.
/// Within this of a plate's middle, the ball may be what holds the plate down.
constexpr float kBallOnPlate = 1.5f;

struct Waypoint {
    float x = 0, y = 0, radius = 1.5f;
    int wait = 0;
    bool open = false;
    std::uint32_t doorsOpen = 0;
};

/// How the search runs.
struct SearchOptions {
    int chunk = 8;    // frames an input is held
    int jumpHold = 6; // frames the jump key stays down within its chunk
    int batch = 4;    // nodes expanded per round (a fixed number keeps the result the same on any machine)
    int jobs = 2;     // processes simulating at the same time
    double budgetSeconds = 120;
    double weight = 1.6;  // greed: weight of the distance still to go against the frames spent
    double speed = 9.0;   // units per second the distance still to go is assumed to shrink at
    int maxFrames = 7200; // no timeline longer than this
    int maxDepth = 4;     // forks in a row before a node is played afresh from the start
    std::int64_t memoryKb = 2 * 1024 * 1024;
    bool verbose = false;      // a line per round on stderr
    int stars = 0;             // star pickups the run must have taken at the finish (-1: all)
    std::vector<Waypoint> via; // designer waypoints, in order
    bool flagStages = true;    // the checkpoint flags are stages of their own
    double stageBonus = 240;   // frames a run is ahead for each stage it has reached
    double stateGrid = 1;      // how finely runs are told apart: 1 merges within 0.2 units and 0.5 units/s
    bool straightLine = false; // the distance to go in a straight line, not along the level
    // Frames a run is held back for each input it presses (fewer inputs: a steadier timeline).
    double inputCost = 0;
};

/// What the search found, or how far it got.
struct SearchResult {
    bool solved = false;
    std::vector<KeyEvent> events;
    int completedFrame = -1;
    int starsTaken = 0;
    int starKey = 0;
    int jumps = 0;
    long long deathsAvoided = 0;
    long long expanded = 0;
    long long simulated = 0;
    long long rebased = 0;
    float bestX = 0;
    int bestStars = 0;
    int bestStage = 0, stages = 0; // stages reached by the furthest run, of the stages the level has
    double seconds = 0;
    std::int64_t peakKb = 0;
};

/// Best-first search over held inputs (left, right or none, each with or without a jump press) in chunks
/// of frames, on the way through stages: the designer's waypoints and the checkpoint flags, then the finish.
/// Every search node is a live process holding the game at that point: a node branches by
/// fork(), so each child continues from an exact copy of its parent's world (copy-on-write keeps that
/// cheap), and ends as soon as its own branches have been made. Nodes are ranked by frames spent plus the
/// weighted distance still to go along the level (ProgressField: through the next stage, the stars still
/// wanted and the later stages to the finish), less a bonus per stage reached, so that the search carries
/// on from the runs that have reached a stage and falls back on the others when those come to nothing.
/// Runs in which the ball is pushed or dies are dropped. The game must be loaded in this process and
/// untouched.
class ForkSearch {
public:
    ForkSearch(SolverGame& game, SearchOptions options);
    SearchResult run();

private:
    SolverGame& game_;
    SearchOptions options_;
};

} // namespace tw
