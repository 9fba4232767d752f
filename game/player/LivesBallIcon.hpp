#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

namespace tw {

/// The lives badge's icon: of its four looks (one per skin slot, in slot order) it shows the ball
/// the player chose, read from "selection" when the level starts. Without a choice the looks stay
/// as the scene placed them.
class LivesBallIcon : public Component {
public:
    std::vector<Ref<SceneObject>> skins;

    static void describe(Fields<LivesBallIcon>& f);
    void onStart() override;
};

} // namespace tw
