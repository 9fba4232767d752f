#pragma once

#include "game/objects/PatrolEnemy.hpp"

namespace tw {

/// The sliding enemy cube: a constant horizontal force every physics step, from its very first step,
/// turned by the markers "l" and "r" (animator float "aspeed" 1 or -1). A stomp stops it, bounces the
/// ball by (0, 3550), shows `blasteffect` and removes the enemy a second later; a push throws a grounded
/// ball by (4500, 1500) away from it.
class zombiemovement : public PatrolEnemy {
public:
    using PatrolEnemy::amin;
    using PatrolEnemy::mn;
    using PatrolEnemy::mu;
    Ref<SceneObject> blasteffect; // made active at a stomp

    static void describe(Fields<zombiemovement>& f);
    void onStart() override;
    void onFixedStep() override;
    void onTriggerEnter(Collider2D& other) override;

    /// Defeats the enemy without a stomp (it keeps patrolling until it is removed).
    void destroy();

protected:
    glm::vec2 pushForce() const override { return {4500.0f, 1500.0f}; }
    void stomp() override;
};

} // namespace tw
