#pragma once

#include "terrain/Segment.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace tw {

class Skin;

/// An edge decoration of a skin: the terrain edges whose outward normal lies within `Variation`
/// degrees of `Direction` get a band cut from the skin's outline atlas.
class Outline {
public:
    enum class SideOption : int { Top = 0, Bottom = 1, Left = 2, Right = 3, Custom = 4 };
    static constexpr int OutlineActualVersion = 1;

    /// The skin is accepted for symmetry with the authoring side and not kept.
    explicit Outline(const Skin* skin = nullptr);

    /// At most one segment per type when filled through the segment setters.
    std::vector<std::shared_ptr<Segment>> Segments;
    /// Offset of the strip's centre line along the outward normal, in half strip thicknesses.
    float Displacement = 0.0f;
    /// Kept with the asset; the builder does not read it.
    float CapOffset = 0.0f;
    glm::vec2 Direction{0.0f, 0.0f};
    /// Tolerance in degrees (strict: an edge exactly this far from Direction does not belong).
    float Variation = 45.0f;

    int Version() const { return _version; }
    int OriginalIndex() const { return _originalIndex; }

    SideOption Side() const { return _side; }
    /// Stores the side; every side but Custom also sets Direction and resets Variation to 45.
    void SetSide(SideOption value);

    /// Never null: a missing segment reads as a fresh invalid one of that type (not added to Segments).
    std::shared_ptr<Segment> LeftCapSegment() const { return GetSegment(Segment::SegmentType::LeftCap); }
    std::shared_ptr<Segment> MainSegment() const { return GetSegment(Segment::SegmentType::Main); }
    std::shared_ptr<Segment> RightCapSegment() const { return GetSegment(Segment::SegmentType::RightCap); }
    void SetLeftCapSegment(std::shared_ptr<Segment> value) {
        SetSegment(std::move(value), Segment::SegmentType::LeftCap);
    }
    void SetMainSegment(std::shared_ptr<Segment> value) {
        SetSegment(std::move(value), Segment::SegmentType::Main);
    }
    void SetRightCapSegment(std::shared_ptr<Segment> value) {
        SetSegment(std::move(value), Segment::SegmentType::RightCap);
    }

private:
    friend class KelSkinCollectionFile;

    std::shared_ptr<Segment> GetSegment(Segment::SegmentType type) const;
    void SetSegment(std::shared_ptr<Segment> value, Segment::SegmentType type);

    int _version = OutlineActualVersion;
    int _originalIndex = -1;
    SideOption _side = SideOption::Top;
};

} // namespace tw
