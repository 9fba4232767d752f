#pragma once

namespace tw {

class DebugDraw;

/// A subsystem that can show its shapes for debugging (physics: colliders and contacts). Provide
/// it as a runtime service under this type and the inspector draws it over the scene.
class DebugShapeSource {
public:
    virtual ~DebugShapeSource() = default;
    virtual void drawDebugShapes(DebugDraw& draw) = 0;
};

} // namespace tw
