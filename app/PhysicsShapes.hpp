#pragma once

#include "engine/render/DebugShapeSource.hpp"

namespace tw {

class Runtime;

/// Shows the 2D colliders of the running scene in the debug overlay: static ones green, moving ones
/// blue, triggers yellow, and those in contact red with a line between the touching pair; under them
/// whatever components draw in onDebugDraw (the movement paths of moving platforms).
class PhysicsShapes : public DebugShapeSource {
public:
    explicit PhysicsShapes(Runtime& runtime) : rt_(runtime) {}
    void drawDebugShapes(DebugDraw& draw) override;

private:
    Runtime& rt_;
};

} // namespace tw
