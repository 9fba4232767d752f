/*
 * Steps through an ordered list of points, back and forth or as a ring, and supplies the segments
 * for drawing it. The index and direction live in the path, not in the iterator, so iterators
 * sharing a path move each other on. An iterator keeps the point it last fetched until its own
 * next advance.
 */
#include "game/objects/MovementPath.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/render/DebugDraw.hpp"

namespace tw {

void MovementPath::describe(Fields<MovementPath>& f) {
    f.field("PathType", &MovementPath::PathType)
        .field("movementDirection", &MovementPath::movementDirection)
        .field("movingTo", &MovementPath::movingTo)
        .field("PathSequence", &MovementPath::PathSequence);
}

SceneObject* MovementPath::pointAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= PathSequence.size()) return nullptr;
    return PathSequence[static_cast<std::size_t>(index)].get();
}

bool MovementPath::PointIterator::advance() {
    MovementPath* path = path_.get();
    if (empty_ || !path) return false;
    // The first call returns the point at movingTo without changing the index, so that point is
    // not skipped.
    if (!started_) {
        started_ = true;
        if (path->PathSequence.empty()) {
            empty_ = true;
            return false;
        }
        current_ = path->pointAt(path->movingTo);
        return true;
    }
    const auto length = static_cast<std::int32_t>(path->PathSequence.size());
    std::int32_t& to = path->movingTo;
    std::int32_t& direction = path->movementDirection;
    // A single point stays current; linear stepping would move the index from 0 to 1, outside the
    // list.
    if (length == 1) {
        current_ = path->pointAt(to);
        return true;
    }
    // The direction turns before the step, so three points are visited as 0, 1, 2, 1, 0.
    if (path->PathType == PathTypes::linear) {
        if (to <= 0)
            direction = 1;
        else if (to >= length - 1)
            direction = -1;
    }
    to += direction;
    // Wraps after the step: with three points, index 3 becomes 0 and -1 becomes 2.
    if (path->PathType == PathTypes::loop) {
        if (to >= length)
            to = 0;
        else if (to < 0)
            to = length - 1;
    }
    current_ = path->pointAt(to);
    return true;
}

std::vector<std::pair<glm::vec2, glm::vec2>> MovementPath::pathLines() const {
    std::vector<std::pair<glm::vec2, glm::vec2>> lines;
    if (PathSequence.size() < 2) return lines;
    auto at = [&](std::size_t i) {
        const SceneObject* o = PathSequence[i].get();
        return o ? o->transform().position2D() : glm::vec2(0.0f);
    };
    // An empty slot drops the segments on both sides of it; its neighbours are not joined.
    for (std::size_t i = 1; i < PathSequence.size(); ++i)
        if (PathSequence[i - 1] && PathSequence[i]) lines.emplace_back(at(i - 1), at(i));
    if (PathType == PathTypes::loop && PathSequence.front() && PathSequence.back())
        lines.emplace_back(at(0), at(PathSequence.size() - 1));
    return lines;
}

void MovementPath::drawPath(DebugDraw& draw) const {
    for (const auto& [a, b] : pathLines())
        draw.line(a, b, glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
}

} // namespace tw
