#include "game/objects/forstar.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

void forstar::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p")) return;
    // No sound and no redraw of the star bar: the next checkpoint or star award shows it.
    // Counted from the stored value at the moment of pickup (the pickup keeps no copy from frame to
    // frame): another star taken in the same step, or a stomp reward written just before, is not lost.
    star1 = saveStore(runtime()).getInt(savekeys::star) + 1;
    saveStore(runtime()).setInt(savekeys::star, star1);
    runtime().removeObject(object());
}

} // namespace tw
