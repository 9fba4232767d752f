/*
 * Installs 2D physics in a runtime: the world as a system, the body and collider types under their
 * names, and a velocity probe.
 */
#include "engine/physics2d/Physics2DModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/EdgeCollider2D.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace tw {

void registerPhysics2D(Runtime& runtime) {
    runtime.addSystem<PhysicsWorld2D>(runtime);
    auto& r = runtime.registry();
    r.add<Rigidbody2D>("Rigidbody2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<PolygonCollider2D>("PolygonCollider2D");
    r.add<EdgeCollider2D>("EdgeCollider2D");
    // Looks at the object alone and not its ancestors, so a child carried by a parent's body
    // reports zero.
    runtime.setVelocityProbe([](const SceneObject& o) {
        const Rigidbody2D* rb = o.getComponent<Rigidbody2D>();
        return rb ? rb->velocity() : glm::vec2(0.0f);
    });
}

} // namespace tw
