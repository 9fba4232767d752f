#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"
#include "game/objects/MovementPath.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace tw {

/// How a follower approaches its current point: at a constant speed, or by a fraction of what is left.
enum class MovementType { MoveTowards = 0, LerpTowards = 1 };

template <> struct EnumNames<MovementType> {
    static constexpr std::array<std::string_view, 2> names{"MoveTowards", "LerpTowards"};
};

/// Moves its object along a `MovementPath` every physics step (placing it directly, no forces), and
/// asks the path for the next point once it is within `MaxDistanceToGoal` of the current one. A
/// follower placed disabled starts, and jumps to its first point, when it is first enabled.
class FollowPath : public Component {
public:
    MovementType Type = MovementType::MoveTowards;
    Ref<MovementPath> MyPath;
    float Speed = 1.0f; // world units per second, or the approach rate per second
    float MaxDistanceToGoal = 0.1f;

    static void describe(Fields<FollowPath>& f);
    void onStart() override;
    void onFixedStep() override;

    /// The point it is heading for, or null.
    SceneObject* currentPoint() const { return pointInPath ? pointInPath->current() : nullptr; }

private:
    void logPoint() const;

    std::optional<MovementPath::PointIterator> pointInPath;
};

} // namespace tw
