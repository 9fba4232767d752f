#pragma once

#include "game/objects/PatrolEnemy.hpp"

namespace tw {

/// The rolling enemy cube: from the moment it has found the ball it pushes itself along and turns
/// its picture 0.9 degrees per pass (`Coro`, a pass every 0.015 s, at most one per frame), so it rolls
/// the way it travels. A stomp stops it and shows its defeat ("zstate" 1); a "timercircle" zone
/// defeats it as well; a push throws a grounded ball by (2700, 2300) away from it.
class zombiscript1 : public PatrolEnemy {
public:
    static void describe(Fields<zombiscript1>& f);
    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;

    /// Defeats the enemy without a stomp (it keeps rolling until it is removed).
    void destroy();

protected:
    glm::vec2 pushForce() const override { return {2700.0f, 2300.0f}; }
    void stomp() override;
    void ballFound() override;

private:
    Sequence Coro();
};

} // namespace tw
