#include "game/objects/forstarpartical.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/save/SaveModule.hpp"
#include "engine/save/SaveStore.hpp"
#include "game/player/GameManger.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

void forstarpartical::describe(Fields<forstarpartical>& f) {
    f.field("mytrans", &forstarpartical::mytrans);
}

void forstarpartical::onTriggerEnter(Collider2D& other) {
    if (!other.object().compareTag("p")) return;
    Runtime& rt = runtime();
    saveStore(rt).setInt(savekeys::star, saveStore(rt).getInt(savekeys::star) + 3);
    if (!mytrans) return;
    // The effect stays behind on its own; it removes itself when it is done. Its template waits
    // switched off in the scene (so that it does not play, or remove itself, before it is needed).
    SceneObject& effect = rt.copyObject(*mytrans);
    mytrans = &effect;
    effect.transform().setPosition(transform().position());
    effect.setActive(true);
    start(DelaySomething1());
}

Sequence forstarpartical::DelaySomething1() {
    Runtime& rt = runtime();
    SceneObject* manager = rt.findWithTag("GameManger");
    GameManger* gm = manager ? manager->getComponent<GameManger>() : nullptr;
    if (!gm) co_return;
    gm->TotalStarDisplay();
    auto* collider = getComponent<CircleCollider2D>();
    if (!collider) co_return;
    collider->setEnabled(!collider->enabled()); // no second pickup
    co_await wait(0.5);
    rt.removeObject(object());
}

} // namespace tw
