#include "engine/physics3d/CharacterMover3D.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics3d/OffsetShape.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Gap kept between the grown capsule and a surface after a touch: large enough for the sweep
// tests to see the mover as outside the surface, small against skinWidth.
constexpr float kContactGap = 0.005f;
// Penetration of the grown capsule that is left alone (numerical noise of resting contacts).
constexpr float kPenetrationSlop = 1e-4f;
constexpr float kMinMove = 1e-5f;
// A move slides along at most this many surfaces.
constexpr int kMaxSlides = 5;
// Normals whose vertical part is within this of 0 face the capsule's sides.
constexpr float kSideBand = 0.01f;

btVector3 bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btTransform placed(glm::vec3 at) {
    return btTransform(btQuaternion::getIdentity(), bt(at));
}

// Solid for the mover: everything in the world but itself and trigger volumes.
bool blocks(const btCollisionObject* obj, const btCollisionObject* self) {
    if (!obj || obj == self) return false;
    const auto* c = static_cast<const Collider3D*>(obj->getUserPointer());
    return c && c->kind() != Collider3D::Kind::Trigger;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    SweepCallback(glm::vec3 from, glm::vec3 to, const btCollisionObject* self_)
        : ClosestConvexResultCallback(bt(from), bt(to)), self(self_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
};

// The deepest penetration of a probe shape into solid colliders.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* self;
    float deepest = 0.0f;
    glm::vec3 normal{0.0f}; // out of the surface, towards the probe
    PenetrationCallback(const btCollisionObject* probe_, const btCollisionObject* self_)
        : probe(probe_), self(self_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // m_normalWorldOnB points from B towards A.
            normal = gl(cp.m_normalWorldOnB) * (a->getCollisionObject() == probe ? 1.0f : -1.0f);
        }
        return 0;
    }
};

} // namespace

CharacterMover3D::CharacterMover3D() = default;
CharacterMover3D::~CharacterMover3D() = default;

void CharacterMover3D::describe(Fields<CharacterMover3D>& f) {
    f.field("radius", &CharacterMover3D::radius, limit::positive(kObjectSizeLimit))
        .field("height", &CharacterMover3D::height, limit::nonNegative(kObjectSizeLimit))
        .field("center", &CharacterMover3D::center, limit::coordinates())
        .field("slopeLimit", &CharacterMover3D::slopeLimit, limit::range(0.0, 90.0))
        .field("skinWidth", &CharacterMover3D::skinWidth, limit::nonNegative(100.0));
}

float CharacterMover3D::cylinderHeight() const {
    return std::max(0.0f, height - 2.0f * radius);
}

glm::vec3 CharacterMover3D::worldCenter() const {
    return transform().position() + center;
}

bool CharacterMover3D::contains(glm::vec3 point) const {
    const glm::vec3 c = worldCenter();
    const float half = cylinderHeight() * 0.5f;
    const glm::vec3 onAxis{c.x, std::clamp(point.y, c.y - half, c.y + half), c.z};
    return glm::length(point - onAxis) <= radius;
}

std::unique_ptr<btCollisionShape> CharacterMover3D::makeShape() {
    builtRadius_ = radius;
    builtHeight_ = height;
    builtCenter_ = center;
    if (radius <= 0.0f) return nullptr;
    return std::make_unique<OffsetShape>(std::make_unique<btCapsuleShape>(radius, cylinderHeight()), center);
}

bool CharacterMover3D::shapeOutdated() const {
    return radius != builtRadius_ || height != builtHeight_ || center != builtCenter_;
}

unsigned CharacterMover3D::classify(glm::vec3 normal) const {
    if (normal.y > kSideBand) return Below;
    if (normal.y < -kSideBand) return Above;
    return Sides;
}

glm::vec3 CharacterMover3D::recoverFromPenetration(glm::vec3 at) {
    auto* world = runtime().system<Physics3DWorld>();
    btCollisionObject probe;
    probe.setCollisionShape(sweepShape_.get());
    for (int round = 0; round < 4; ++round) {
        probe.setWorldTransform(placed(at));
        PenetrationCallback cb(&probe, collisionObject());
        world->world().contactTest(&probe, cb);
        if (cb.deepest >= -kPenetrationSlop || glm::length(cb.normal) < 0.5f) break;
        at += glm::normalize(cb.normal) * (kContactGap - cb.deepest);
    }
    return at;
}

unsigned CharacterMover3D::move(glm::vec3 motion) {
    flags_ = None;
    glm::vec3 c = worldCenter();
    auto* world = runtime().system<Physics3DWorld>();
    if (!world || radius <= 0.0f) {
        transform().setPosition(c + motion - center);
        return flags_;
    }
    const float grown = radius + std::max(0.0f, skinWidth);
    if (!sweepShape_ || builtSkin_ != skinWidth || sweepShape_->getRadius() != grown ||
        sweepShape_->getHalfHeight() * 2.0f != cylinderHeight()) {
        sweepShape_ = std::make_unique<btCapsuleShape>(grown, cylinderHeight());
        builtSkin_ = skinWidth;
    }
    world->sync();
    c = recoverFromPenetration(c);

    struct Touch {
        Ref<Collider3D> collider;
        CharacterHit hit;
    };
    std::vector<Touch> touches; // one per collider, in the order first touched
    const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    glm::vec3 remaining = motion;
    glm::vec3 lastPlane{0.0f};
    float travelled = 0.0f;
    for (int slide = 0; slide < kMaxSlides; ++slide) {
        const float len = glm::length(remaining);
        if (!(len > kMinMove)) break;
        const glm::vec3 dir = remaining / len;
        SweepCallback cb(c, c + remaining, collisionObject());
        world->world().convexSweepTest(sweepShape_.get(), placed(c), placed(c + remaining), cb, 0.0f);
        if (!cb.hasHit()) {
            c += remaining;
            travelled += len;
            break;
        }
        glm::vec3 n = gl(cb.m_hitNormalWorld);
        if (glm::length(n) < 1e-6f) break;
        n = glm::normalize(n);
        if (glm::dot(n, dir) > 0.0f) n = -n; // the surface faces the mover
        const float toi = cb.m_closestHitFraction * len;
        const float approach = std::max(-glm::dot(dir, n), 0.05f);
        const float advance = std::max(0.0f, toi - kContactGap / approach);
        c += dir * advance;
        travelled += advance;
        flags_ |= classify(n);

        auto* other = static_cast<Collider3D*>(cb.m_hitCollisionObject->getUserPointer());
        CharacterHit hit{this, other, gl(cb.m_hitPointWorld), n, dir, travelled};
        auto seen =
            std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.collider == other; });
        if (seen == touches.end())
            touches.push_back({Ref<Collider3D>(other), hit});
        else
            seen->hit = hit;

        // A plain fall onto ground it can stand on ends there: resting on a gentle slope does not
        // creep down it.
        const glm::vec3 left = remaining - dir * advance;
        const bool walkable = n.y >= cosLimit && n.y > kSideBand;
        if (walkable && glm::length(glm::vec2(left.x, left.z)) <= 1e-3f * glm::length(left)) break;
        // Otherwise slide along the surface with what is left of the move; a slope too steep to
        // climb acts as an upright wall, so pushing into it does not lift the mover.
        glm::vec3 plane = n;
        glm::vec3 slid = left - plane * glm::dot(left, plane);
        const glm::vec3 wall{n.x, 0.0f, n.z};
        if (n.y > kSideBand && n.y < cosLimit && slid.y > 0.0f && glm::length(wall) > 1e-6f) {
            plane = glm::normalize(wall);
            slid = left - plane * glm::dot(left, plane);
        }
        // Sliding off this surface into the previous one: follow the crease between them.
        if (glm::length(lastPlane) > 0.0f && glm::dot(slid, lastPlane) < 0.0f) {
            const glm::vec3 crease = glm::cross(lastPlane, plane);
            const float c2 = glm::dot(crease, crease);
            slid = c2 > 1e-8f ? crease * (glm::dot(slid, crease) / c2) : glm::vec3(0.0f);
        }
        if (glm::dot(slid, motion) <= 0.0f) break; // never turned back against the requested move
        lastPlane = plane;
        remaining = slid;
    }
    transform().setPosition(c - center);

    for (auto& t : touches) {
        if (!t.collider) continue;
        Ref<SceneObject> self(&object());
        for (std::size_t i = 0; self && i < object().components().size(); ++i) {
            Component* comp = object().components()[i].get();
            if (comp->isActiveAndEnabled() && t.collider)
                comp->guard("onCharacterHit", [&] { comp->onCharacterHit(t.hit); });
        }
    }
    return flags_;
}

} // namespace tw
