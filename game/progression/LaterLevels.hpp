#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <string>
#include <vector>

namespace tw {

class UiButton;

/// A page of the level selection for the levels the menu's buttons do not reach: the fourth and fifth
/// worlds, past its thirty buttons, and the third world's 16 … 20, whose buttons play the second
/// world's scenes. Button i plays the i-th of "hlevel31" … "hlevel35", "hlevel37" … "hlevel47",
/// "clevel16" … "clevel20" once the level before it is done ("level30" opens "hlevel31", "level35"
/// opens "hlevel37", "level15" opens "clevel16"), so a returning player finds the way back in. `entry`
/// (the way to the page) shows once "level15" is 1.
class LaterLevels : public Component {
public:
    static constexpr int kLevels = 21;

    Ref<SceneObject> entry;
    Ref<SceneObject> page;
    std::vector<Ref<UiButton>> button;     // one per level, in the order above
    std::vector<Ref<SceneObject>> myojbet; // each button's unlocked look
    Ref<SceneObject> menumusic1;           // silenced when a level starts

    /// The scene of button i (0 … 20), or "" outside that range.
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
