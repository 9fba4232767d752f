/*
 * Turns player input into forces, picture rotation and jumps, and swaps the visible parts of the
 * ball. onCreate builds the input object, onEnable and onDisable switch it, and onStart subscribes
 * Jump to it. Each physics step reads the direction, refreshes the ground flag and then applies a
 * ground or an air drive; Jump relies on that flag. The face changes hide and show parts and start
 * a sequence that undoes the change. Both the start skin and the broken pieces depend on the slot
 * derived from the saved selection.
 */
#include "game/player/CatControl.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetService.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/SaveKeys.hpp"
#include "game/player/playeraction1.hpp"

#include <array>

namespace tw {

CatControl::CatControl() = default;
CatControl::~CatControl() = default;

void CatControl::describe(Fields<CatControl>& f) {
    f.field("dirX", &CatControl::dirX)
        .field("rb", &CatControl::rb)
        .field("groundcheckpoint", &CatControl::groundcheckpoint)
        .field("groundLayer", &CatControl::groundLayer)
        .field("eye1", &CatControl::eye1)
        .field("eye2", &CatControl::eye2)
        .field("pusheye1", &CatControl::pusheye1)
        .field("pusheye2", &CatControl::pusheye2)
        .field("narmalmouth", &CatControl::narmalmouth)
        .field("smilemouth", &CatControl::smilemouth)
        .field("pushmouth", &CatControl::pushmouth)
        .field("bl1", &CatControl::bl1)
        .field("bl2", &CatControl::bl2)
        .field("bl3", &CatControl::bl3)
        .field("bl4", &CatControl::bl4)
        .field("des1", &CatControl::des1)
        .field("des2", &CatControl::des2)
        .field("des3", &CatControl::des3)
        .field("des4", &CatControl::des4)
        .field("changingline1", &CatControl::changingline1)
        .field("changingline2", &CatControl::changingline2)
        .field("changingline3", &CatControl::changingline3)
        .field("changingline4", &CatControl::changingline4)
        .field("player1", &CatControl::player1)
        .field("player2", &CatControl::player2)
        .field("player3", &CatControl::player3)
        .field("player4", &CatControl::player4)
        .field("dumyplayer", &CatControl::dumyplayer)
        .field("istouchingground", &CatControl::istouchingground)
        .field("groundcheckradius", &CatControl::groundcheckradius)
        .field("stopit", &CatControl::stopit)
        .field("movespeed1", &CatControl::movespeed1)
        .field("m_MaxSpeed", &CatControl::m_MaxSpeed)
        .field("m_JumpForce", &CatControl::m_JumpForce)
        .field("mysor", &CatControl::mysor)
        .field("myclip", &CatControl::myclip)
        .operation("Jump", &CatControl::Jump)
        .operation("smileanimation", &CatControl::smileanimation)
        .operation("pushanimation", &CatControl::pushanimation)
        .operation("diecall", &CatControl::diecall);
}

// Without an InputSystem the pointer stays null. Its users test for that, and the ball then simply
// reads a direction of 0.
void CatControl::onCreate() {
    if (InputSystem* input = runtime().service<InputSystem>())
        playaction1scritp = std::make_unique<playeraction1>(*input, assets(runtime()));
}

void CatControl::onEnable() {
    if (playaction1scritp) playaction1scritp->Enable();
}

void CatControl::onDisable() {
    if (playaction1scritp) playaction1scritp->Disable();
}

void CatControl::onStart() {
    // Subscribed before the checks below, so jumping is wired up even when the rest of the start
    // is cut short.
    if (playaction1scritp)
        playaction1scritp->Player().jump().performed.add(HandlerId{this, 0},
                                                         [this](const CallbackContext&) { Jump(); });
    mysor = getComponent<AudioSource>();
    // If this returns early, `stopit` keeps its earlier value. With the default 0 that multiplies
    // all drive and spin in onFixedStep to nothing.
    if (!setShown(dumyplayer, false)) return;
    stopit = 1;
    rb = getComponent<Rigidbody2D>();
    showSkin(selectedSlot());
}

// Codes and slots differ in order: code 3 is slot 2, code 4 is slot 3 and code 2 is slot 4. Keep
// this mapping equal to slotForSelection, which the lives icon uses, or the icon and the ball
// would disagree.
int CatControl::selectedSlot() const {
    SaveStore& save = saveStore(runtime());
    if (save.getInt(savekeys::selection) == 1) return 1;
    if (save.getInt(savekeys::selection) == 3) return 2;
    if (save.getInt(savekeys::selection) == 4) return 3;
    if (save.getInt(savekeys::selection) == 2) return 4;
    return 0;
}

int CatControl::slotForSelection(int code) {
    switch (code) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 2:
        return 4;
    default:
        return 0;
    }
}

void CatControl::showSkin(int slot) {
    if (slot == 0) return; // no match: the scene's own visibility stays
    // Each slot owns two neighbouring entries, its body and its line. For slot 2, indexes 2 and 3
    // give i / 2 + 1 = 2, so player2 and changingline2 are shown and the rest hidden. The first
    // setShown that returns false ends the loop and leaves the later entries untouched.
    const std::array<const Ref<SceneObject>*, 8> order{&player1, &changingline1, &player2, &changingline2,
                                                       &player3, &changingline3, &player4, &changingline4};
    for (std::size_t i = 0; i < order.size(); ++i)
        if (!setShown(*order[i], static_cast<int>(i / 2) + 1 == slot)) return;
}

void CatControl::onFixedStep() {
    dirX = playaction1scritp ? playaction1scritp->Player().Move().readValue() : 0.0f;
    // Without a check point there is no movement at all, and the ground flag keeps its last value.
    if (!groundcheckpoint) return;
    PhysicsWorld2D* world = runtime().system<PhysicsWorld2D>();
    istouchingground = world && world->overlapCircle(groundcheckpoint->transform().position2D(),
                                                     groundcheckradius, groundLayer);
    // Used as a factor of 0 or 1: it cancels force and spin on the ground and in the air. Zeroing
    // `movespeed1` alone would leave the air drive, which uses `m_MaxSpeed`.
    const float stop = static_cast<float>(stopit);
    if (istouchingground) {
        if (!rb) return;
        rb->addForce({dirX * movespeed1 * stop, 0.0f});
        transform().rotateZ(dirX * -0.09f * stop);
        return;
    }
    // The air turn is applied in two halves, the second only with a body. At dirX 1 that makes -4
    // degrees per step, against -0.09 on the ground.
    transform().rotateZ(dirX * -2.0f * stop);
    if (!rb) return;
    rb->addForce({m_MaxSpeed * dirX * stop, 0.0f});
    transform().rotateZ(dirX * -2.0f * stop);
}

void CatControl::Jump() {
    // While time stands still (the pause panel) a force would be held and fire on resume: the
    // press that resumes the level must not also jump.
    if (runtime().timeScale() == 0.0f) return;
    // The flag dates from the last physics step. `stopit` is not consulted here, so a frozen ball
    // stays down only because `m_JumpForce` is 0.
    if (!istouchingground) return;
    if (!rb) return;
    rb->addForce({0.0f, m_JumpForce});
    if (mysor) mysor->playOneShot(myclip);
}

void CatControl::smileanimation() {
    if (!setShown(narmalmouth, false) || !setShown(smilemouth, true)) return;
    start(DelaySomething1());
}

// The parts change in written order, and a setShown that returns false stops the chain. The
// sequence that restores the face then does not start.
void CatControl::pushanimation() {
    if (!setShown(eye1, false) || !setShown(eye2, false) || !setShown(narmalmouth, false) ||
        !setShown(pusheye1, true) || !setShown(pusheye2, true) || !setShown(pushmouth, true))
        return;
    start(DelaySomething2());
}

Sequence CatControl::DelaySomething1() {
    co_await wait(0.7);
    if (setShown(smilemouth, false)) setShown(narmalmouth, true);
}

// Undoes pushanimation after 0.7 s. The normal mouth comes last, once the pushed parts are hidden
// and both eyes are back.
Sequence CatControl::DelaySomething2() {
    co_await wait(0.7);
    if (setShown(pusheye1, false) && setShown(pusheye2, false) && setShown(pushmouth, false) &&
        setShown(eye1, true) && setShown(eye2, true))
        setShown(narmalmouth, true);
}

// Replaces the chosen skin and the face with that skin's broken pieces. It picks the slot from the
// save again, and with slot 0 it changes nothing.
void CatControl::diecall() {
    const int slot = selectedSlot();
    if (slot == 0) return;
    const std::array<const Ref<SceneObject>*, 4> lines{&changingline1, &changingline2, &changingline3,
                                                       &changingline4};
    const std::array<const Ref<SceneObject>*, 4> bodies{&player1, &player2, &player3, &player4};
    const std::array<const Ref<SceneObject>*, 4> broken{&des1, &des2, &des3, &des4};
    const std::array<const Ref<SceneObject>*, 4> second{&bl1, &bl2, &bl3, &bl4};
    // Slots count from 1 and the arrays from 0. Slot 3 gives k = 2: changingline3 and player3
    // disappear, des3 and bl3 appear.
    const auto k = static_cast<std::size_t>(slot - 1);
    if (!setShown(*lines[k], false) || !setShown(*bodies[k], false) || !setShown(eye1, false) ||
        !setShown(eye2, false) || !setShown(smilemouth, false) || !setShown(narmalmouth, false) ||
        !setShown(*broken[k], true))
        return;
    setShown(*second[k], true);
}

} // namespace tw
