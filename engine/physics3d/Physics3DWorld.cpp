#include "engine/physics3d/Physics3DWorld.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics3d/Collider3D.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace tw {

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
        c->world_ = nullptr;
    }
}

void Physics3DWorld::add(Collider3D& collider) {
    if (collider.world_ == this) return;
    if (collider.world_) collider.world_->remove(collider);
    collider.world_ = this;
    collider.shapeStale_ = true;
    colliders_.push_back(&collider);
}

void Physics3DWorld::remove(Collider3D& collider) {
    if (collider.world_ != this) return;
    if (collider.body_) world_->removeCollisionObject(collider.body_.get());
    collider.body_.reset();
    collider.shape_.reset();
    collider.world_ = nullptr;
    std::erase(colliders_, &collider);
}

void Physics3DWorld::rebuild(Collider3D& c) {
    if (c.body_) world_->removeCollisionObject(c.body_.get());
    c.body_.reset();
    c.shape_ = c.makeShape();
    c.shapeStale_ = false;
    c.poseStamp_ = ~std::uint64_t{0};
    if (!c.shape_) return;
    c.body_ = std::make_unique<btCollisionObject>();
    c.body_->setCollisionShape(c.shape_.get());
    c.body_->setCollisionFlags(c.body_->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    c.body_->setUserPointer(&c);
    world_->addCollisionObject(c.body_.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void Physics3DWorld::sync() {
    for (Collider3D* c : colliders_) {
        if (c->shapeStale_ || c->shapeOutdated()) rebuild(*c);
        if (!c->body_) continue;
        const Transform& t = c->transform();
        if (t.changeStamp() == c->poseStamp_) continue;
        c->poseStamp_ = t.changeStamp();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        const glm::vec3 s = t.lossyScale();
        c->body_->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        c->shape_->setLocalScaling(btVector3(s.x, s.y, s.z));
        world_->updateSingleAabb(c->body_.get());
    }
}

void Physics3DWorld::fixedStep(Runtime& rt, double dt) {
    const glm::vec2 g = rt.settings().gravity;
    world_->setGravity(btVector3(g.x, g.y, 0.0f));
    sync();
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
}

} // namespace tw
