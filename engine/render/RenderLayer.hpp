#pragma once

#include <glm/glm.hpp>

namespace tw {

class DrawList;
class Runtime;

/// Something drawn over the world each rendered frame (the user interface): it adds its own
/// passes and commands to the frame's DrawList.
class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    virtual void paint(Runtime& runtime, DrawList& list, glm::ivec2 viewport) = 0;
};

} // namespace tw
