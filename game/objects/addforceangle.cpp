#include "game/objects/addforceangle.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

#include <glm/glm.hpp>

namespace tw {

void addforceangle::describe(Fields<addforceangle>& f) {
    f.field("buttonsound", &addforceangle::buttonsound)
        .field("x", &addforceangle::x)
        .field("y", &addforceangle::y)
        .field("Ix", &addforceangle::Ix)
        .field("Iy", &addforceangle::Iy)
        .field("t", &addforceangle::t)
        .field("angle", &addforceangle::angle);
}

void addforceangle::onStart() {
    t = &object();
    newx = x;
    newy = y;
    amin = getComponent<Animator>();
    audioSource = getComponent<AudioSource>();
    start(DelaySomething123());
}

Sequence addforceangle::DelaySomething123() {
    co_await wait(1.0);
    player = runtime().findWithTag("p");
    if (player) m_Rigidbody2D = player->getComponent<Rigidbody2D>();
}

void addforceangle::onFixedStep() {
    if (!t) return;
    const float a = t->transform().angleZ();
    angle = a < 0.0f ? a + 360.0f : a;
}

void addforceangle::onCollisionBegin(Collider2D& other) {
    // Two separate tests: whichever presses, the launch goes to the ball.
    if (other.object().compareTag("p")) press();
    if (other.object().compareTag("bomb")) press();
}

void addforceangle::press() {
    if (!amin) return;
    amin->setInteger("pressunpress", 1);
    start(DelaySomething1());
}

Sequence addforceangle::DelaySomething1() {
    newx += Ix;
    newy += Iy;
    if (!audioSource || !t) co_return;
    audioSource->playOneShot(buttonsound);
    // The pad's local y axis in the world: (-sin a, cos a) for a turn of a degrees.
    const glm::vec3 up = t->transform().up();
    const glm::vec2 u = glm::normalize(glm::vec2(up.x, up.y));
    // Presses within 0.2 s of each other all launch with the strength of the last release.
    if (m_Rigidbody2D) m_Rigidbody2D->addForce(u * y);
    co_await wait(0.2);
    x = newx;
    y = newy;
    if (amin) amin->setInteger("pressunpress", 0);
}

} // namespace tw
