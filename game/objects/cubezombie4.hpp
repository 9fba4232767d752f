#pragma once

#include "game/objects/PatrolEnemy.hpp"

#include <cstdint>

namespace tw {

class SpriteRenderer;

/// The colour cube: patrols and pushes like `zombiemovement` (but with (2700, 2300)), and takes
/// `jumpcounter` stomps (1 to 5) to defeat. Every stomp bounces the ball by (0, 3700), plays the defeat
/// sound and recolours the cube by the count; the stomp that makes `counter` equal `jumpcounter`
/// stops it, hides its sprite, shows the blast of that count and adds 2 to "star" on top of the
/// level manager's reward.
class cubezombie4 : public PatrolEnemy {
public:
    std::int32_t counter = 0; // stomps taken so far
    std::int32_t jumpcounter = 0;
    Ref<SceneObject> blasteffectsgreen;  // defeat at the 1st stomp
    Ref<SceneObject> blasteffectsred;    // at the 2nd
    Ref<SceneObject> blasteffectsblue;   // at the 4th
    Ref<SceneObject> blasteffectsyellow; // at the 3rd
    Ref<SceneObject> blasteffectsorange; // at the 5th
    glm::vec4 green{1.0f};               // colour after the 1st stomp
    glm::vec4 yellow{1.0f};              // after the 3rd
    glm::vec4 blue{1.0f};                // after the 2nd
    glm::vec4 orange{1.0f};              // after the 4th

    static void describe(Fields<cubezombie4>& f);
    void onStart() override;
    void onFixedStep() override;
    void onTriggerEnter(Collider2D& other) override;

    /// Defeats the cube without a stomp: no stars, the sprite stays.
    void destroy();
    /// One stomp: count, recolour, and on the defeating count the final block of that count.
    Sequence DelaySomething55();

protected:
    glm::vec2 pushForce() const override { return {2700.0f, 2300.0f}; }
    void stomp() override;
    bool defeatBegins() override;

private:
    Ref<SceneObject>* blastFor(std::int32_t count);
    Ref<SpriteRenderer> render;
};

} // namespace tw
