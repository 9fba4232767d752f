#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

class AudioSource;
class CatControl;
class UiImage;
class UiText;

/// Runs one attempt at one level, on the object tagged "GameManger": the level and lives labels, the
/// three hearts, the star bar, the event sounds, and the three ways an attempt ends (a push that
/// costs a heart, a death that costs an attempt, a completion that loads the next level). Counters
/// live in the SaveStore so that they survive the reload after a death.
///
/// Until the ball has been found (0.2 s after the start) the reports about it do nothing.
class GameManger : public Component {
public:
    Ref<UiImage> starfill;
    Ref<SceneObject> h1, h2, h3;
    std::string levelnumber;
    Ref<SceneObject> camdisable;
    AudioClipRef push, die, jump, star, complete, checkpointfx;
    Ref<UiText> levelnumbertext;
    Ref<UiText> totallivestext;

    static void describe(Fields<GameManger>& f);
    void onStart() override;

    void Die();
    void OnZombiePush();
    void OnZombiePush1();
    void OnHitDestroy();
    void Onjump();
    void playcheckpointsound();
    void StarDisplayonly();
    void TotalStarDisplay();
    void levelcomplete();

    Sequence DelaySomething1();
    Sequence DelaySomething2();
    Sequence DelaySomething3();
    Sequence DelaySomething4();
    Sequence DelaySomething10();
    /// The finish's star count: the bar fills from empty up to the `stars` the level was won with,
    /// one star at a time, within the first second of the completion (the keys are not touched).
    Sequence StarCountUp(std::int32_t stars);

    /// The scene that completing `levelnumber` loads, or "" when the table has no row for it.
    static std::string nextSceneAfter(std::string_view levelnumber);

    /// The ball and its controller once found (empty in the first 0.2 s).
    SceneObject* ball() const { return player.get(); }
    CatControl* ballScript() const { return playerscript.get(); }

private:
    /// Stops the ball's own drive and jumps.
    void freeze();
    /// Common part of both push reports; `needsGround` tests the ball's ground flag.
    void zombiePush(bool needsGround);
    void playOnce(const AudioClipRef& clip);
    /// Sets the "fadeout" trigger on the animator of the object tagged "fadecontroller".
    bool fadeOut();

    bool myfristtime = false;
    Ref<AudioSource> psoure;
    Ref<SceneObject> player;
    Ref<CatControl> playerscript;
};

} // namespace tw
