#pragma once

#include "terrain/AtlasRect.hpp"

#include <string>

namespace tw {

/// One image of an outline: where it lies in the skin's outline atlas and which part of a strip it is.
class Segment {
public:
    enum class SegmentType : int { LeftCap = 0, Main = 1, RightCap = 2 };

    Segment() = default;
    explicit Segment(SegmentType type) : Type(type) {}

    /// Normalised atlas coordinates, y up: yMax is the image's top edge.
    AtlasRect TextureRect;
    SegmentType Type = SegmentType::LeftCap;

    /// A segment counts as present when it names the source image its rectangle was cut for.
    bool Valid() const { return !_textureGUID.empty(); }
    const std::string& TextureGUID() const { return _textureGUID; }
    /// Set with content (the authoring side names the source image).
    void SetTextureGUID(std::string guid) { _textureGUID = std::move(guid); }

private:
    std::string _textureGUID;
};

} // namespace tw
