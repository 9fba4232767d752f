#include "game/objects/PatrolEnemy.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/player/CatControl.hpp"
#include "game/player/GameManger.hpp"

namespace tw {

void PatrolEnemy::callManager(Runtime& rt, void (GameManger::*operation)()) {
    SceneObject* manager = rt.findWithTag("GameManger");
    if (GameManger* gm = manager ? manager->getComponent<GameManger>() : nullptr) (gm->*operation)();
}

void PatrolEnemy::setUp(bool setsAspeed) {
    mysoure = getComponent<AudioSource>();
    mu = true;
    amin = getComponent<Animator>();
    if (setsAspeed) {
        if (!amin) return;
        amin->setFloat("aspeed", 1.0f);
    }
    mybody = getComponent<Rigidbody2D>();
    myCollider = getComponent<PolygonCollider2D>();
    zombietrans = &transform();
    start(DelaySomething2());
}

Sequence PatrolEnemy::DelaySomething2() {
    co_await wait(1.0);
    player = runtime().findWithTag("p");
    if (!player) co_return; // no ball: collisions stay without effect
    mycontroller = player->getComponent<CatControl>();
    playerbody = player->getComponent<Rigidbody2D>();
    playertrans = player;
    ballFound();
}

void PatrolEnemy::patrolForce() {
    if (!mybody) return;
    if (mu) mybody->addForce({moveforce, 0.0f});
    if (mn) mybody->addForce({-moveforce, 0.0f});
}

void PatrolEnemy::turnAt(const Collider2D& other, bool setsAspeed) {
    const SceneObject& o = other.object();
    if (o.compareTag("l")) {
        mu = true;
        mn = false;
        if (setsAspeed && amin) amin->setFloat("aspeed", 1.0f);
    }
    if (o.compareTag("r")) {
        mu = false;
        mn = true;
        if (setsAspeed && amin) amin->setFloat("aspeed", -1.0f);
    }
}

// One test decides everything: the ball's ground flag when the collision begins. No contact normal
// is looked at, so an airborne ball striking the side is a stomp as well.
void PatrolEnemy::onCollisionBegin(Collider2D& other) {
    if (!other.object().compareTag("p") || !mycontroller)
        return; // the ball is not known during the first second
    if (!mycontroller->istouchingground) stomp();
    if (!mycontroller || !playertrans || !zombietrans) return;
    const float enemyX = zombietrans->position().x;
    const float ballX = playertrans->transform().position().x;
    const glm::vec2 push = pushForce();
    // A grounded ball at exactly the enemy's x gets neither push.
    if (mycontroller->istouchingground && enemyX > ballX) {
        if (!playerbody) return;
        playerbody->addForce({-push.x, push.y});
        callManager(runtime(), &GameManger::OnZombiePush);
    }
    if (mycontroller && mycontroller->istouchingground && enemyX < ballX) {
        if (!playerbody) return;
        playerbody->addForce({push.x, push.y});
        callManager(runtime(), &GameManger::OnZombiePush);
    }
}

Sequence PatrolEnemy::DelaySomething1() {
    if (!defeatBegins()) co_return;
    callManager(runtime(), &GameManger::OnHitDestroy);
    co_await wait(0.5);
    // Inverted, not switched off: a second stomp's sequence switches it on again.
    if (!myCollider) co_return;
    myCollider->setEnabled(!myCollider->enabled());
    co_await wait(0.5);
    if (orgzom) runtime().removeObject(*orgzom);
}

Sequence PatrolEnemy::DelaySomething3() {
    callManager(runtime(), &GameManger::OnZombiePush);
    co_await wait(0.01);
    thistime = false;
}

} // namespace tw
