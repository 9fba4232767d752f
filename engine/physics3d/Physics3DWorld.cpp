/*
 * Mirrors enabled colliders into a Bullet world that serves queries and simulates no bodies of its
 * own. add() just lists a collider and marks it stale; sync() builds its body and copies its pose,
 * so fixedStep() and raycast() call it before asking Bullet anything. A body's user pointer leads
 * back to its collider, which lets the query callbacks choose by kind. After the step, the trigger
 * overlaps found are compared with those in inside_, and remove() drops pairs that name a
 * departing collider.
 */
#include "engine/physics3d/Physics3DWorld.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics3d/CharacterMover3D.hpp"
#include "engine/physics3d/Collider3D.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

btVector3 bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

const Collider3D* colliderOf(const btBroadphaseProxy* proxy) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return obj ? static_cast<const Collider3D*>(obj->getUserPointer()) : nullptr;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    glm::vec3 origin;
    bool hitTriggers;
    RayCallback(glm::vec3 from, glm::vec3 to, bool hitTriggers_)
        : ClosestRayResultCallback(bt(from), bt(to)), origin(from), hitTriggers(hitTriggers_) {}
    // Replaces Bullet's group and mask test, so the filters given in rebuild() do not limit rays.
    // Skipping a capsule that contains the origin lets a ray start inside a character without
    // hitting it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider3D* c = colliderOf(proxy);
        if (!c) return false;
        if (c->kind() == Collider3D::Kind::Trigger) return hitTriggers;
        if (c->kind() == Collider3D::Kind::Character)
            return !static_cast<const CharacterMover3D*>(c)->contains(origin);
        return true;
    }
};

// Character movers overlapping one trigger volume.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    // Bullet reports contact points, several of which may belong to one pair, so a mover is added
    // once.
    std::vector<const Collider3D*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider3D* c = colliderOf(proxy);
        return c && c->kind() == Collider3D::Kind::Character;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may also report points that are close but still apart; a positive distance is
        // such a gap, while 0 counts as touching.
        if (cp.getDistance() > 0.0f) return 0;
        // The trigger can be on either side of the pair, so both are looked at and the kind
        // decides.
        for (const auto* w : {a, b}) {
            const auto* c = static_cast<const Collider3D*>(w->getCollisionObject()->getUserPointer());
            if (c && c->kind() == Collider3D::Kind::Character &&
                std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
        }
        return 0;
    }
};

// Handlers can change the component list or destroy either object, so the loop goes by index and
// checks both handles before it touches the object again.
void deliverEnter(Collider3D& self, const Ref<Collider3D>& other) {
    SceneObject& o = self.object();
    if (!o.scene().live() || o.removalPending()) return;
    Ref<SceneObject> alive(&o);
    for (std::size_t i = 0; alive && other && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->isActiveAndEnabled()) c->guard("onTriggerEnter3D", [&] { c->onTriggerEnter3D(*other); });
    }
}

} // namespace

// The Bullet world keeps raw pointers to the other four parts, so they are created first; members
// are destroyed in reverse order, which takes the world down before them.
Physics3DWorld::Physics3DWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {}

Physics3DWorld::~Physics3DWorld() {
    for (Collider3D* c : colliders_) {
        if (c->body_) world_->removeCollisionObject(c->body_.get());
        // A collider that outlives the world must not call remove() on it from its destructor.
        c->world_ = nullptr;
    }
}

void Physics3DWorld::add(Collider3D& collider) {
    if (collider.world_ == this) return;
    if (collider.world_) collider.world_->remove(collider);
    collider.world_ = this;
    // No body exists yet; the stale mark makes the next sync() build one.
    collider.shapeStale_ = true;
    colliders_.push_back(&collider);
}

void Physics3DWorld::remove(Collider3D& collider) {
    if (collider.world_ != this) return;
    // Bullet holds a raw pointer to the body, so it is taken out before the body is freed, and the
    // body goes before the shape it points to.
    if (collider.body_) world_->removeCollisionObject(collider.body_.get());
    collider.body_.reset();
    collider.shape_.reset();
    collider.world_ = nullptr;
    std::erase(colliders_, &collider);
    // A collider that is enabled again while still overlapping is therefore reported as a new
    // entry.
    std::erase_if(inside_, [&](const auto& p) { return p.first == &collider || p.second == &collider; });
}

// Leaves inside_ alone, so an overlap that lasts through a shape change is not reported again.
void Physics3DWorld::rebuild(Collider3D& c) {
    if (c.body_) world_->removeCollisionObject(c.body_.get());
    c.body_.reset();
    c.shape_ = c.makeShape();
    c.shapeStale_ = false;
    // Resetting the stamp makes sync() pose the new body even if the transform has not changed.
    c.poseStamp_ = ~std::uint64_t{0};
    if (!c.shape_) return;
    c.body_ = std::make_unique<btCollisionObject>();
    c.body_->setCollisionShape(c.shape_.get());
    c.body_->setUserPointer(&c);
    // Nothing here is simulated: queries pick what they need by kind, and the filters only keep
    // the broadphase from pairing objects that have nothing to say to each other.
    const int flags = c.body_->getCollisionFlags();
    switch (c.kind()) {
    case Collider3D::Kind::Static:
        c.body_->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        world_->addCollisionObject(c.body_.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        break;
    case Collider3D::Kind::Trigger:
        c.body_->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // An empty mask means no broadphase pairs; overlaps are found by contactTest() in
        // reportTriggerEntries() instead.
        world_->addCollisionObject(c.body_.get(), btBroadphaseProxy::SensorTrigger, 0);
        break;
    case Collider3D::Kind::Character:
        c.body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        c.body_->setActivationState(DISABLE_DEACTIVATION);
        world_->addCollisionObject(c.body_.get(), btBroadphaseProxy::CharacterFilter, 0);
        break;
    }
}

void Physics3DWorld::sync() {
    for (Collider3D* c : colliders_) {
        // Rebuilding comes before the stamp check because it resets the stamp and may leave the
        // collider without a body.
        if (c->shapeStale_ || c->shapeOutdated()) rebuild(*c);
        if (!c->body_) continue;
        const Transform& t = c->transform();
        if (t.changeStamp() == c->poseStamp_) continue;
        c->poseStamp_ = t.changeStamp();
        const glm::vec3 p = t.position();
        // Character capsules stay upright and unscaled.
        const bool upright = c->kind() == Collider3D::Kind::Character;
        const glm::quat q = upright ? glm::quat(1, 0, 0, 0) : t.rotation();
        const glm::vec3 s = upright ? glm::vec3(1.0f) : t.lossyScale();
        c->body_->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        c->shape_->setLocalScaling(btVector3(s.x, s.y, s.z));
        // Queries find candidates by their broadphase bounds, which would still be those of the
        // old pose and scale without this.
        world_->updateSingleAabb(c->body_.get());
    }
}

void Physics3DWorld::fixedStep(Runtime& rt, double dt) {
    // A world with nothing in it has nothing to step (most scenes are 2D only).
    if (colliders_.empty() && world_->getNumCollisionObjects() == 0 && inside_.empty()) return;
    const glm::vec2 g = rt.settings().gravity;
    world_->setGravity(btVector3(g.x, g.y, 0.0f));
    sync();
    // With 0 substeps Bullet advances once by exactly dt instead of dividing time into its own
    // fixed steps.
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    reportTriggerEntries();
}

// A pair found in two checks running is reported at the first; once a check misses it, the next
// overlap counts as a new entry.
void Physics3DWorld::reportTriggerEntries() {
    std::set<std::pair<const Collider3D*, const Collider3D*>> now;
    for (Collider3D* t : colliders_) {
        if (t->kind() != Collider3D::Kind::Trigger || !t->body_) continue;
        OverlapCallback cb;
        world_->contactTest(t->body_.get(), cb);
        for (const Collider3D* o : cb.found)
            now.insert({t, o});
    }
    std::vector<std::pair<Ref<Collider3D>, Ref<Collider3D>>> entered;
    for (const auto& p : now)
        if (!inside_.count(p))
            entered.emplace_back(const_cast<Collider3D*>(p.first), const_cast<Collider3D*>(p.second));
    // Stored before any handler runs, so that a remove() made by a handler erases its pairs from
    // the new set; storing it later would bring them back as dangling pointers.
    inside_ = std::move(now);
    // Handlers may remove or disable colliders: the handles read empty then.
    for (auto& [trigger, other] : entered) {
        if (trigger && other) deliverEnter(*trigger, other);
        // Checked again because the first delivery may have destroyed either collider.
        if (trigger && other) deliverEnter(*other, trigger);
    }
}

bool Physics3DWorld::raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                             bool hitTriggers) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero; hit stays untouched
    // on any false return.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    sync();
    const glm::vec3 dir = direction / len;
    float reach = maxDistance;
    if (!std::isfinite(reach)) {
        // No limit: far enough to leave the bounds of everything in the world.
        btVector3 lo, hi;
        world_->getBroadphase()->getBroadphaseAabb(lo, hi);
        reach = 1.0f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{(i & 1 ? hi : lo).x(), (i & 2 ? hi : lo).y(), (i & 4 ? hi : lo).z()};
            // The farthest corner plus 1 is enough: with bounds from -10 to 10 on each axis and
            // the origin at 0, reach is about 18.3.
            reach = std::max(reach, glm::length(corner - origin) + 1.0f);
        }
    }
    const glm::vec3 to = origin + dir * reach;
    RayCallback cb(origin, to, hitTriggers);
    world_->rayTest(bt(origin), bt(to), cb);
    if (!cb.hasHit()) return false;
    // The fraction is relative to the cast segment, so 0.25 of a reach of 40 gives a distance of
    // 10.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = gl(cb.m_hitNormalWorld);
    // A zero normal falls back to facing straight back along the ray, and one pointing along the
    // ray is flipped, so the result faces the origin's side.
    n = glm::length(n) > 0.0f ? glm::normalize(n) : -dir;
    if (glm::dot(n, dir) > 0.0f) n = -n;
    hit.normal = n;
    hit.collider = static_cast<Collider3D*>(cb.m_collisionObject->getUserPointer());
    return true;
}

} // namespace tw
