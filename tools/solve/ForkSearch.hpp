#pragma once

#include "tools/solve/SolverGame.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

/// How the search runs.
struct SearchOptions {
    int chunk = 8;    // frames an input is held
    int jumpHold = 6; // frames the jump key stays down within its chunk
    int batch = 4;    // nodes expanded per round (a fixed number keeps the result the same on any machine)
    int jobs = 2;     // processes simulating at the same time
    double budgetSeconds = 120;
    double weight = 1.6;  // greed: weight of the distance still to go against the frames spent
    double speed = 9.0;   // units per second the distance still to go is assumed to shrink at
    int maxFrames = 3600; // no timeline longer than this
    int maxDepth = 4;     // forks in a row before a node is played afresh from the start
    std::int64_t memoryKb = 2 * 1024 * 1024;
    bool verbose = false; // a line per round on stderr
    int stars = 0;        // star pickups the run must have taken at the finish (-1: all)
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
    double seconds = 0;
    std::int64_t peakKb = 0;
};

/// Best-first search over held inputs (left, right or none, each with or without a jump press) in chunks
/// of frames. Every search node is a live process holding the game at that point: a node branches by
/// fork(), so each child continues from an exact copy of its parent's world (copy-on-write keeps that
/// cheap), and ends as soon as its own branches have been made. Nodes are ranked by frames spent plus the
/// weighted distance still to go (through the stars still wanted, to the finish); runs in which the
/// ball is pushed or dies are dropped. The game must be loaded in this process and untouched.
class ForkSearch {
public:
    ForkSearch(SolverGame& game, SearchOptions options);
    SearchResult run();

private:
    SolverGame& game_;
    SearchOptions options_;
};

} // namespace tw
