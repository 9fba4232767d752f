#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <string>
#include <vector>

namespace tw {

class UiButton;

/// A page of the level selection for the fourth and fifth worlds, whose levels the menu's thirty
/// buttons do not reach. Button i plays the i-th of "hlevel31" … "hlevel35", "hlevel37" … "hlevel47"
/// once the level before it is done ("level30" opens "hlevel31", "level35" opens "hlevel37"), so a
/// returning player finds the way back in. `entry` (the way to the page) shows once "level30" is 1.
class LaterLevels : public Component {
public:
    static constexpr int kLevels = 16;

    Ref<SceneObject> entry;
    Ref<SceneObject> page;
    std::vector<Ref<UiButton>> button;     // one per level, in the order above
    std::vector<Ref<SceneObject>> myojbet; // each button's unlocked look
    Ref<SceneObject> menumusic1;           // silenced when a level starts

    /// The scene of button i (0 … 15), or "" outside that range.
    static std::string sceneOf(int i);
    /// The key that unlocks button i: the level number before its scene's.
    static std::string unlockKey(int i);

    static void describe(Fields<LaterLevels>& f);
    void onStart() override;
    void openpage();
    void closepage();
    void play(int i);
};

} // namespace tw
