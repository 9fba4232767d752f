#include "game/objects/forstar.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

void forstar::onFrame() {
    star1 = saveStore(runtime()).getInt(savekeys::star);
}

void forstar::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p")) return;
    // No sound and no redraw of the star bar: the next checkpoint or star award shows it.
    star1 = star1 + 1;
    saveStore(runtime()).setInt(savekeys::star, star1);
    runtime().removeObject(object());
}

} // namespace tw
