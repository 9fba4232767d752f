#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/render/PoseHistory.hpp"

#include <array>

namespace tw {

class Scene;

/// How transparent things are ordered back to front: Default and Orthographic by distance along
/// the view direction, Perspective by distance from the camera, CustomAxis along `transparencySortAxis`.
enum class TransparencySortMode { Default, Perspective, Orthographic, CustomAxis };
template <> struct EnumNames<TransparencySortMode> {
    static constexpr std::array<std::string_view, 4> names{"Default", "Perspective", "Orthographic",
                                                           "CustomAxis"};
};

/// An orthographic camera looking along +z from its object's pose (x right, y up). `size` is half
/// the vertical extent it sees in world units; the horizontal extent follows from the aspect ratio.
/// A viewport narrower than `narrowestAspect` (portrait windows and phones) still sees the width it
/// would at that aspect, and more above and below, so the way ahead stays in view.
/// The main camera is the one on the object tagged "MainCamera".
class Camera : public Component {
public:
    float size = 5.0f;
    float narrowestAspect = 4.0f / 3.0f;
    glm::vec4 backgroundColor{0.53f, 0.78f, 0.93f, 1.0f};
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    glm::vec3 transparencySortAxis{0.0f, 0.0f, 1.0f};

    static void describe(Fields<Camera>& f);

    /// The camera of the object tagged "MainCamera"; else the first active camera; else null.
    static Camera* main(const Scene& scene);

    /// Half the width and height seen, for a viewport of `aspect` = width / height.
    glm::vec2 halfExtents(float aspect) const {
        if (aspect > 0.0f && aspect < narrowestAspect)
            return {size * narrowestAspect, size * narrowestAspect / aspect};
        return {size * aspect, size};
    }
    /// World to clip space for a camera standing at `pose`.
    glm::mat4 viewProjection(const PoseSample& pose, float aspect) const;
    /// Distance used to order transparent things: larger is farther (drawn first).
    float sortDepth(const PoseSample& pose, const glm::vec3& worldPoint) const;

    /// A point in viewport pixels (origin top left, y down) to the world plane z = 0, and back.
    glm::vec2 screenToWorld(glm::vec2 pixel, glm::ivec2 viewport) const;
    glm::vec2 worldToScreen(glm::vec3 world, glm::ivec2 viewport) const;

    PoseHistory& poses() { return poses_; }
    const PoseHistory& poses() const { return poses_; }

private:
    PoseHistory poses_;
};

} // namespace tw
