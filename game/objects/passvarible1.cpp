/*
 * Sets an `open1` door's `isopen` to 1 when a tagged object enters; later entries write the same
 * value and sound again.
 */
#include "game/objects/passvarible1.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "game/objects/open1.hpp"

namespace tw {

void passvarible1::describe(Fields<passvarible1>& f) {
    f.field("myopenscript", &passvarible1::myopenscript).field("buttonsound", &passvarible1::buttonsound);
}

void passvarible1::onStart() {
    audioSource = getComponent<AudioSource>();
}

void passvarible1::onTriggerEnter(Collider2D& other) {
    const SceneObject& o = other.object();
    // Unlike in `passvarible`, "box1" counts here and "zom" does not.
    if (!(o.compareTag("p") || o.compareTag("box") || o.compareTag("bomb") || o.compareTag("box1"))) return;
    // Nothing ever closes the door again.
    if (myopenscript) myopenscript->isopen = 1;
    // Tested apart from the door, so either works without the other.
    if (audioSource) audioSource->playOneShot(buttonsound);
}

} // namespace tw
