/*
 * Sets an outline's facing from a chosen side, and finds or replaces its segments by type in one
 * shared list.
 */
#include "terrain/Outline.hpp"

namespace tw {

Outline::Outline(const Skin* /*skin*/) {}

void Outline::SetSide(SideOption value) {
    _side = value;
    switch (value) {
    case SideOption::Custom:
        // Direction and Variation keep whatever values they had before.
        return;
    case SideOption::Top:
        Direction = {0.0f, 1.0f};
        break;
    case SideOption::Bottom:
        Direction = {0.0f, -1.0f};
        break;
    case SideOption::Left:
        Direction = {-1.0f, 0.0f};
        break;
    case SideOption::Right:
        Direction = {1.0f, 0.0f};
        break;
    }
    Variation = 45.0f;
}

std::shared_ptr<Segment> Outline::GetSegment(Segment::SegmentType type) const {
    for (const auto& s : Segments)
        if (s && s->Type == type) return s;
    // Not added to Segments, so edits to it are lost unless a setter stores it.
    return std::make_shared<Segment>(type);
}

// Null or a mismatched type is ignored, so passing null does not remove a segment.
void Outline::SetSegment(std::shared_ptr<Segment> value, Segment::SegmentType type) {
    if (!value || value->Type != type) return;
    for (auto& s : Segments)
        if (s && s->Type == type) {
            s = std::move(value);
            return;
        }
    Segments.push_back(std::move(value));
}

} // namespace tw
