#pragma once

#include "tools/solve/ForkSearch.hpp"
#include "tools/solve/SolverGame.hpp"

#include <vector>

namespace tw {

/// How a guide path is cut into waypoints.
struct GuideOptions {
    float spacing = 10;    // units of the guide's path between waypoints
    float radius = 2.5f;   // how near the search must pass each one
    int steadyFrames = 90; // a door counts as held at a waypoint when it stands open from then on this long
    int maxFrames = 7200;
    bool air = false; // also put waypoints where the guide's ball is in the air (a pad's throw to follow)
};

/// Waypoints along the path of another timeline (a route drafted by hand or by the level generator):
/// its events are played in a process of their own, so `game` stays as loaded. A waypoint every
/// `spacing` units of the ball's path; each also asks for the doors that stand open from that moment of
/// the guide's run on, held by a crate or a switch, so that a crate pushed onto a plate stays part of the
/// route. Points where the
/// guide's ball is in the air are skipped, so the search is not bound to the guide's jumps. The search still
/// finds its own inputs: the guide only says where the run should pass. Throws when the guide's run
/// does not reach the finish.
std::vector<Waypoint> guideWaypoints(SolverGame& game, const std::vector<KeyEvent>& events,
                                     const GuideOptions& options);

} // namespace tw
