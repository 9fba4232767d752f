#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

#include <glm/glm.hpp>

namespace tw {

class Animator;
class AudioSource;
class CatControl;
class GameManger;
class PolygonCollider2D;
class Rigidbody2D;

/// What the patrolling enemy cubes (`zombiemovement`, `zombiscript1`, `cubezombie4`) share: they
/// find the ball one second after they start, turn at the markers "l" and "r", and decide at the
/// start of every collision with the ball between a stomp (the ball is airborne) and a push (it is on
/// the ground): a push throws the ball away from the enemy, up and sideways, and reports it to the
/// level manager. What a stomp does is each enemy's own.
class PatrolEnemy : public Component {
public:
    AudioClipRef mydes;      // defeat sound
    float moveforce = 0.0f;  // magnitude of the patrol force
    Ref<SceneObject> orgzom; // removed at the end of the defeat
    bool thistime = false;

    void onCollisionBegin(Collider2D& other) override;

    /// The defeat: reports it to the level manager at once, inverts the collider's enabled state
    /// 0.5 s later (so the ball passes through the remains) and removes `orgzom` after 1 s.
    Sequence DelaySomething1();
    Sequence DelaySomething2();
    Sequence DelaySomething3();

    /// Patrol direction: right (`mu`), left (`mn`), or stopped (neither).
    bool movingRight() const { return mu; }
    bool movingLeft() const { return mn; }

    /// Calls one operation of the level manager on the object tagged "GameManger", if there is one.
    static void callManager(Runtime& rt, void (GameManger::*operation)());

protected:
    /// Set-up shared by all three: audio source, animator (with "aspeed" 1 when `setsAspeed`), bodies,
    /// collider, own transform; then the ball is looked for one second later.
    void setUp(bool setsAspeed);
    /// The patrol force of one physics step: (`moveforce`, 0) if `mu`, then (-`moveforce`, 0) if `mn`.
    void patrolForce();
    /// Turn markers: "l" (the left end of a patrol) sends the enemy right, "r" left.
    void turnAt(const Collider2D& other, bool setsAspeed);
    /// The push force (P, U): the ball gets (-P, U) or (P, U), away from the enemy.
    virtual glm::vec2 pushForce() const = 0;
    virtual void stomp() = 0;
    /// The first step of the defeat, before the report; false ends the defeat there.
    virtual bool defeatBegins() { return true; }
    /// Runs when the ball has been found.
    virtual void ballFound() {}

    Ref<SceneObject> playertrans;
    Transform* zombietrans = nullptr;
    Ref<AudioSource> mysoure;
    Ref<CatControl> mycontroller;
    Ref<PolygonCollider2D> myCollider;
    Ref<SceneObject> player;
    Ref<Rigidbody2D> playerbody;
    Ref<Animator> amin;
    Ref<Rigidbody2D> mybody;
    bool mu = true; // also set again at the start
    bool mn = false;
};

} // namespace tw
