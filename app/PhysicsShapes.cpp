/*
 * Draws the debug view of the running scene in layers: the components' own shapes, then red lines
 * between touching colliders, then the collider outlines. Inactive objects, objects waiting for
 * removal and disabled components are left out. The collected colliders and their contact flags
 * share one index, which links the contact pass to the colours of the outlines.
 */
#include "app/PhysicsShapes.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/PhysicsWorld2D.hpp"
#include "engine/render/DebugDraw.hpp"

#include <vector>

namespace tw {

void PhysicsShapes::drawDebugShapes(DebugDraw& draw) {
    // The components' own shapes (movement paths) first, so that colliders riding them draw on top.
    for (const auto& o : rt_.scene().objects())
        if (o->activeInHierarchy() && !o->removalPending())
            for (const auto& c : o->components())
                if (c->enabled()) c->guard("onDebugDraw", [&] { c->onDebugDraw(draw); });
    // Gathered anew on each call, so no collider pointer is kept from one frame to the next.
    std::vector<Collider2D*> colliders;
    for (const auto& o : rt_.scene().objects())
        if (o->activeInHierarchy() && !o->removalPending())
            for (Collider2D* c : o->getComponents<Collider2D>())
                if (c->enabled()) colliders.push_back(c);
    // Without a 2D physics world no contacts are looked up, but the outlines are still drawn.
    PhysicsWorld2D* world = rt_.system<PhysicsWorld2D>();
    std::vector<bool> touching(colliders.size(), false);
    if (world)
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                // Starting j at i + 1 visits each pair once.
                if (!colliders[i]->attachedRigidbody() && !colliders[j]->attachedRigidbody())
                    continue; // two static shapes never report contacts
                if (!world->isTouching(*colliders[i], *colliders[j])) continue;
                touching[i] = touching[j] = true;
                draw.line(colliders[i]->transform().position2D(), colliders[j]->transform().position2D(),
                          {1.0f, 0.2f, 0.2f, 1.0f});
            }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Collider2D& c = *colliders[i];
        // Later choices override earlier ones: a trigger turns yellow whether or not it has a
        // body, and contact turns even a trigger red.
        glm::vec4 colour =
            c.attachedRigidbody() ? glm::vec4(0.3f, 0.7f, 1.0f, 1.0f) : glm::vec4(0.3f, 1.0f, 0.4f, 1.0f);
        if (c.isTrigger()) colour = {1.0f, 0.9f, 0.2f, 1.0f};
        if (touching[i]) colour = {1.0f, 0.25f, 0.25f, 1.0f};
        const glm::mat4 toWorldMatrix = c.transform().worldMatrix();
        // The fourth component 1 makes the matrix apply the object's position as well as its turn
        // and scale.
        auto toWorld = [&](glm::vec2 p) { return glm::vec2(toWorldMatrix * glm::vec4(p, 0.0f, 1.0f)); };
        const ColliderShape2D shape = c.shape();
        if (shape.kind == ColliderShape2D::Kind::Circle) {
            const glm::vec3 scale = c.transform().lossyScale();
            const glm::vec2 centre = toWorld(shape.center);
            // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5
            // with scale (2, -3) gives 1.5. The absolute values keep a mirrored object's radius
            // positive.
            const float radius = shape.radius * std::max(std::abs(scale.x), std::abs(scale.y));
            draw.circle(centre, radius, colour);
            // A spoke shows the turn.
            draw.line(centre, toWorld(shape.center + glm::vec2(shape.radius, 0.0f)), colour);
            continue;
        }
        std::vector<glm::vec2> points;
        points.reserve(shape.points.size());
        for (const glm::vec2& p : shape.points)
            points.push_back(toWorld(p));
        // An edge is an open chain, so its last point is not joined to its first; with fewer than
        // two points nothing is drawn.
        if (shape.kind == ColliderShape2D::Kind::Edge) {
            for (std::size_t k = 1; k < points.size(); ++k)
                draw.line(points[k - 1], points[k], colour);
        } else {
            draw.polygon(points, colour);
        }
    }
}

} // namespace tw
