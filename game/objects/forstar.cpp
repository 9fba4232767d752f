#include "game/objects/forstar.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/save/SaveStore.hpp"

namespace tw {

void forstar::onStart() {
    startFrame_ = runtime().frame();
}

void forstar::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p")) return;
    if (runtime().frame() > startFrame_) star1 = runtime().save().valueAtMark("star");
    // No sound and no redraw of the star bar: the next checkpoint or star award shows it.
    star1 = star1 + 1;
    runtime().save().setInt("star", star1);
    runtime().removeObject(object());
}

} // namespace tw
