#include "game/progression/WorldMusic.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Runtime.hpp"
#include "game/progression/dodestroyonload.hpp"

namespace tw {

void WorldMusic::describe(Fields<WorldMusic>& f) {
    f.field("clip", &WorldMusic::clip);
}

void WorldMusic::onStart() {
    start(settle());
}

Sequence WorldMusic::settle() {
    co_await nextFrame();
    SceneObject* music = dodestroyonload::current(runtime());
    AudioSource* source = music ? music->getComponent<AudioSource>() : nullptr;
    if (!source || clip.empty() || source->clip == clip) co_return;
    source->stop();
    source->clip = clip;
    // A silenced survivor (the menu hides it) takes the new tune for when it is shown again.
    if (music->activeInHierarchy()) source->play();
}

} // namespace tw
