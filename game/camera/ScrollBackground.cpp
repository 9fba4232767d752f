#include "game/camera/ScrollBackground.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace tw {

void ScrollBackground::describe(Fields<ScrollBackground>& f) {
    f.field("target", &ScrollBackground::target).field("speed", &ScrollBackground::speed);
}

void ScrollBackground::onStart() {
    start(DelaySomething3());
}

float ScrollBackground::getWidth() const {
    auto* sprite = getComponent<SpriteRenderer>();
    return sprite ? sprite->bounds().size().x : -1.0f;
}

void ScrollBackground::translateSelf(float dx) {
    transform().setPosition(transform().position() + transform().rotation() * glm::vec3(dx, 0.0f, 0.0f));
}

Sequence ScrollBackground::DelaySomething3() {
    co_await wait(0.16);
    Runtime& rt = runtime();
    SceneObject* ball = rt.findWithTag("p");
    if (!ball) co_return;
    target = ball->getComponent<Rigidbody2D>();
    initPos = transform().localPosition().x;

    // The second tile: a copy that never scrolls by itself, riding along as a child one width to the right.
    SceneObject& copy = rt.copyObject(object());
    if (auto* own = copy.getComponent<ScrollBackground>()) copy.destroyComponent(*own);
    copy.setParent(&object(), true);
    const float width = getWidth();
    if (width < 0.0f) co_return;
    copy.transform().setLocalPosition({width, 0.0f, 0.0f});
    thistime = true;
}

void ScrollBackground::onFixedStep() {
    if (!thistime || !target) return;
    const float dt = static_cast<float>(runtime().fixedStep());
    const float vx = target->velocity().x;
    translateSelf(-(vx * speed) * dt);
    const float width = getWidth();
    const float drift = initPos - transform().localPosition().x;
    // Strict comparisons: exactly one width (moving right) or exactly the start (still or moving left) stays.
    if (vx > 0.0f && drift > width)
        translateSelf(width);
    else if (vx <= 0.0f && drift < 0.0f)
        translateSelf(-width);
}

} // namespace tw
