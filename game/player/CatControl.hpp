#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Ref.hpp"

#include <cstdint>
#include <memory>

namespace tw {

class AudioSource;
class Rigidbody2D;
class playeraction1;

/// The player ball: rolls it left and right with horizontal forces, makes it jump, spins its picture,
/// shows the chosen skin, swaps its face for a smile or a pushed face for 0.7 s and shows its broken
/// pieces when it dies. The level manager freezes it through `stopit`, `movespeed1` and `m_JumpForce`.
class CatControl : public Component {
public:
    float dirX = 0.0f;
    Ref<Rigidbody2D> rb;
    Ref<SceneObject> groundcheckpoint;
    LayerMask groundLayer;
    Ref<SceneObject> eye1, eye2;
    Ref<SceneObject> pusheye1, pusheye2;
    Ref<SceneObject> narmalmouth;
    Ref<SceneObject> smilemouth;
    Ref<SceneObject> pushmouth;
    Ref<SceneObject> bl1, bl2, bl3, bl4;
    Ref<SceneObject> des1, des2, des3, des4;
    Ref<SceneObject> changingline1, changingline2, changingline3, changingline4;
    Ref<SceneObject> player1, player2, player3, player4;
    Ref<SceneObject> dumyplayer;
    bool istouchingground = false;
    float groundcheckradius = 0.0f;
    std::int32_t stopit = 0;
    float movespeed1 = 130.0f;
    float m_MaxSpeed = 85.0f;
    float m_JumpForce = 3000.0f;
    Ref<AudioSource> mysor;
    AudioClipRef myclip;
    std::unique_ptr<playeraction1> playaction1scritp;

    CatControl();
    ~CatControl() override;
    static void describe(Fields<CatControl>& f);

    void Jump();
    void smileanimation();
    void pushanimation();
    void diecall();
    Sequence DelaySomething1();
    Sequence DelaySomething2();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFixedStep() override;

    /// The skin slot (1..4) that a "selection" code stands for, or 0 for no code.
    static int slotForSelection(int code);

private:
    /// The skin slot that "selection" picks (1..4), or 0; the key is read afresh for each test.
    int selectedSlot() const;
    void showSkin(int slot);
};

} // namespace tw
