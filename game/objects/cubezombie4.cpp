#include "game/objects/cubezombie4.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/GameManger.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

void cubezombie4::describe(Fields<cubezombie4>& f) {
    f.field<AudioClipRef>("mydes", &cubezombie4::mydes)
        .field<float>("moveforce", &cubezombie4::moveforce)
        .field<Ref<SceneObject>>("orgzom", &cubezombie4::orgzom)
        .field<bool>("thistime", &cubezombie4::thistime)
        .field("counter", &cubezombie4::counter)
        .field("jumpcounter", &cubezombie4::jumpcounter)
        .field("blasteffectsgreen", &cubezombie4::blasteffectsgreen)
        .field("blasteffectsred", &cubezombie4::blasteffectsred)
        .field("blasteffectsblue", &cubezombie4::blasteffectsblue)
        .field("blasteffectsyellow", &cubezombie4::blasteffectsyellow)
        .field("blasteffectsorange", &cubezombie4::blasteffectsorange)
        .field("green", &cubezombie4::green)
        .field("yellow", &cubezombie4::yellow)
        .field("blue", &cubezombie4::blue)
        .field("orange", &cubezombie4::orange)
        .operation("destroy", &cubezombie4::destroy);
}

void cubezombie4::onStart() {
    render = getComponent<SpriteRenderer>();
    setUp(true);
}

void cubezombie4::onFixedStep() {
    patrolForce();
}

void cubezombie4::onTriggerEnter(Collider2D& other) {
    turnAt(other, true);
}

// A cube that survives the stomp keeps patrolling.
void cubezombie4::stomp() {
    if (!playerbody) return;
    playerbody->addForce({0.0f, 3700.0f});
    if (!mysoure) return;
    mysoure->playOneShot(mydes);
    start(DelaySomething55());
}

// The blast goes by the count, not by the colour: the 2nd shows red, the 4th blue.
Ref<SceneObject>* cubezombie4::blastFor(std::int32_t count) {
    switch (count) {
    case 1:
        return &blasteffectsgreen;
    case 2:
        return &blasteffectsred;
    case 3:
        return &blasteffectsyellow;
    case 4:
        return &blasteffectsblue;
    case 5:
        return &blasteffectsorange;
    default:
        return nullptr;
    }
}

Sequence cubezombie4::DelaySomething55() {
    counter += 1;
    if (!render) co_return;
    if (counter == 1) render->color = green;
    if (counter == 2) render->color = blue;
    if (counter == 3) render->color = yellow;
    if (counter == 4) render->color = orange;
    if (counter != jumpcounter) co_return;
    // Each row's test reads the counter anew once the row before it has run: a stomp during a
    // running final block makes the next row's block run too, right after the removal request.
    for (std::int32_t row = 1; row <= 5; ++row) {
        if (counter != row) continue;
        Runtime& rt = runtime();
        saveStore(rt).setInt(savekeys::star, saveStore(rt).getInt(savekeys::star) + 2);
        mu = false;
        mn = false;
        Ref<SceneObject>& blast = *blastFor(row);
        if (!blast || !render) co_return;
        blast->setActive(true);
        render->setEnabled(false);
        callManager(rt, &GameManger::OnHitDestroy);
        co_await wait(0.5);
        if (!myCollider) co_return;
        myCollider->setEnabled(!myCollider->enabled());
        co_await wait(0.5);
        if (!orgzom) co_return;
        rt.removeObject(*orgzom);
    }
}

void cubezombie4::destroy() {
    if (!amin || !mysoure) return;
    amin->setInteger("zstate", 2);
    mysoure->playOneShot(mydes);
    start(DelaySomething1());
}

// Runs at once when destroy() starts the defeat, so "zstate" is 1 by the time the animator reads it.
bool cubezombie4::defeatBegins() {
    mu = false;
    mn = false;
    if (!amin) return false;
    amin->setInteger("zstate", 1);
    return true;
}

} // namespace tw
