#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Bounds.hpp"
#include "engine/render/PoseHistory.hpp"

namespace tw {

class TextureLibrary;

/// What sprite and mesh renderers share: the component's enable switch shows and hides them, a
/// sorting order puts them in front of or behind each other, and a pose history lets rendering
/// blend their motion between fixed steps.
class Renderer : public Component {
public:
    enum class Kind { Sprite, Mesh };
    explicit Renderer(Kind kind) : kind_(kind) {}
    /// Which renderer this is (so that drawing needs no type tests per object).
    Kind kind() const { return kind_; }

    /// Higher orders are drawn later, over lower ones.
    virtual int drawOrder() const = 0;
    /// The world-space box around what is drawn.
    virtual Bounds bounds() const = 0;

    PoseHistory& poses() { return poses_; }
    const PoseHistory& poses() const { return poses_; }

protected:
    /// The runtime's texture library, or null when rendering was not registered.
    TextureLibrary* textures() const;

private:
    Kind kind_;
    PoseHistory poses_;
};

} // namespace tw
