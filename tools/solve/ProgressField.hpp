#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tw {

/// Where the ball's centre can be: a grid over the level, each cell free or taken by fixed ground.
struct FreeSpace {
    float x0 = 0, y0 = 0, cell = 0.25f;
    int width = 0, height = 0;
    std::vector<std::uint8_t> solid; // row by row from the bottom

    /// Samples `solidAt` (a disc test at a cell's centre) over the box [x0, x1] × [y0, y1].
    static FreeSpace sample(float x0, float y0, float x1, float y1, float cell,
                            const std::function<bool(float, float)>& solidAt);
    bool inside(int cx, int cy) const { return cx >= 0 && cy >= 0 && cx < width && cy < height; }
    bool freeCell(int cx, int cy) const { return inside(cx, cy) && !solid[cy * width + cx]; }
};

/// The distance still to go to one goal along the level itself rather than in a straight line: the
/// cheapest way through free space, where a step sideways costs its length, a step up costs `climb`
/// times its length (rising takes a pad, a jump or a lift) and a step down `drop` times it (the ball has
/// to come down before it rolls on). So the distance shrinks as the ball goes along the level's real
/// path: round walls, up shafts and cliffs, back for a switch.
class ProgressField {
public:
    static constexpr float kClimb = 2.0f;
    static constexpr float kDrop = 0.5f;

    /// The field of the goal at (gx, gy): every free cell within `radius` of it is at distance 0.
    ProgressField(const FreeSpace& space, float gx, float gy, float radius);

    /// Distance from (x, y) to the goal. A point in taken or cut-off space takes the best value of the
    /// free cells close by, or else the straight line plus a penalty.
    double at(float x, float y) const;
    float goalX() const { return gx_; }
    float goalY() const { return gy_; }

private:
    const FreeSpace* space_;
    float gx_, gy_;
    std::vector<float> dist_;
};

} // namespace tw
