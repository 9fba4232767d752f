#pragma once

#include "terrain/samples/Player.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// A win zone: whatever enters its trigger volume stops the runner and shows "WIN!" with an "Ok"
/// button that goes back to the first scene of the scene list.
class Win : public Component {
public:
    /// The runner to stop.
    Ref<tw::Player> Player;

    static void describe(Fields<Win>& f);
    void onTriggerEnter3D(Collider3D& other) override;
    void onGui() override;

    bool won() const { return _win; }

private:
    bool _win = false;
};

} // namespace tw
