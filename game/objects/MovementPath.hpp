#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

class DebugDraw;

/// How a path's cursor moves at the ends of its list: back and forth, or round.
enum class PathTypes { linear = 0, loop = 1 };

template <> struct EnumNames<PathTypes> {
    static constexpr std::array<std::string_view, 2> names{"linear", "loop"};
};

/// An ordered list of point markers with a cursor (`movingTo`, `movementDirection`) that hands out the
/// next point to visit. The cursor lives here, so every iterator of one path shares it: two followers
/// on one path each consume the points the other one has not.
class MovementPath : public Component {
public:
    /// Walks the path's points, moving the path's own cursor.
    class PointIterator {
    public:
        PointIterator() = default;
        explicit PointIterator(MovementPath& path) : path_(&path) {}

        /// The first call reports whether the path has any points (false for good when it has none);
        /// every later call moves the cursor and returns true.
        bool advance();
        /// The point handed out last; null before the first advance, and once the point is gone.
        SceneObject* current() const { return current_.get(); }

    private:
        Ref<MovementPath> path_;
        Ref<SceneObject> current_;
        bool started_ = false;
        bool empty_ = false;
    };

    PathTypes PathType = PathTypes::linear;
    std::int32_t movementDirection = 1;
    std::int32_t movingTo = 0;
    std::vector<Ref<SceneObject>> PathSequence;

    static void describe(Fields<MovementPath>& f);

    PointIterator GetNextPathPoint() { return PointIterator(*this); }

    /// The lines that show the path: point i-1 to point i, and for a loop the last back to the first.
    /// Nothing for fewer than two points.
    std::vector<std::pair<glm::vec2, glm::vec2>> pathLines() const;
    void drawPath(DebugDraw& draw) const;
    void onDebugDraw(DebugDraw& draw) override { drawPath(draw); }

private:
    SceneObject* pointAt(std::int32_t index) const;
};

} // namespace tw
