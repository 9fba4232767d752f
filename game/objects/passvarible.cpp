#include "game/objects/passvarible.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "game/objects/open.hpp"

namespace tw {

void passvarible::describe(Fields<passvarible>& f) {
    f.field("buttonsound", &passvarible::buttonsound).field("myopenscript", &passvarible::myopenscript);
}

void passvarible::onStart() {
    audioSource = getComponent<AudioSource>();
    amin = getComponent<Animator>();
}

bool passvarible::presses(const Collider2D& other) {
    const SceneObject& o = other.object();
    return o.compareTag("p") || o.compareTag("box") || o.compareTag("zom") || o.compareTag("bomb");
}

void passvarible::hold(int isopen, int pressed) {
    // A plate without a door still shows its press.
    if (myopenscript) myopenscript->isopen = isopen;
    if (!amin) return;
    amin->setInteger("press", pressed);
    amin->setInteger("state", pressed);
}

void passvarible::onTriggerEnter(Collider2D& other) {
    if (!presses(other) || !audioSource) return;
    audioSource->playOneShot(buttonsound);
    hold(1, 1);
}

// With two objects on the plate the first to leave starts the door closing; the other one's next
// stay call opens it again.
void passvarible::onTriggerStay(Collider2D& other) {
    if (presses(other)) hold(1, 1);
}

void passvarible::onTriggerLeave(Collider2D& other) {
    if (presses(other)) hold(2, 0);
}

} // namespace tw
