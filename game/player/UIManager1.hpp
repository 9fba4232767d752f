#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

class AdService;
class AudioListener;

/// The in-level pause and sound panel, on the object tagged "GameManger". Its operations are bound
/// to the level interface's buttons; RestartOnDie ends a death for the level manager.
class UIManager1 : public Component {
public:
    static void describe(Fields<UIManager1>& f);
    void onStart() override;
    /// Losing the window's focus pauses the level (with no advertisement).
    void onFocusChanged(bool focused) override;

    void pauseit();
    void resumit();
    void soundmute();
    void soundunmute();
    void tomainmune();
    void restart();
    void RestartOnDie();

private:
    /// The pause itself: the pause menu shown, time and audio stopped.
    void showPause();
    AdService* ads() const;
    AudioListener* listener() const;

    Ref<SceneObject> son;         // "son": visible while the sound is off
    Ref<SceneObject> soff;        // "soff": visible while the sound is on
    Ref<SceneObject> pausemenu;   // "onpausemenu"
    Ref<SceneObject> pausebutton; // "onpause"
};

} // namespace tw
