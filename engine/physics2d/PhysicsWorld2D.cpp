#include "engine/physics2d/PhysicsWorld2D.hpp"

#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/ConvexDecomposer.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace tw {

namespace detail {

struct BodySettings {
    BodyType2D type = BodyType2D::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.0f;
    bool fixedRotation = false;
    bool operator==(const BodySettings&) const = default;
};

struct BodyRecord {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    std::uint64_t stamp = 0; // transform change stamp the body last agreed with
    BodySettings settings;
    bool massDirty = true;
};

struct Material {
    bool isTrigger = false;
    float friction = 0.0f;
    float bounciness = 0.0f;
    bool operator==(const Material&) const = default;
};

/// Where a collider's local frame sits in the frame of the body that carries it.
struct Placement {
    glm::mat2 m{1.0f};
    glm::vec2 t{0.0f};
    glm::vec2 apply(glm::vec2 p) const { return m * p + t; }
    bool near(const Placement& o) const {
        constexpr float eps = 1e-4f;
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r)
                if (std::abs(m[c][r] - o.m[c][r]) > eps) return false;
        return std::abs(t.x - o.t.x) <= eps && std::abs(t.y - o.t.y) <= eps;
    }
};

struct ColliderRecord {
    Collider2D* collider = nullptr;
    std::uint32_t id = 0;
    std::size_t slot = 0;        // its place in the world's list
    BodyRecord* owner = nullptr; // the rigid body carrying it; null: it has its own static body
    b2Body* ownBody = nullptr;
    b2Body* body = nullptr; // where its fixtures are
    std::vector<b2Fixture*> fixtures;
    bool built = false;
    bool moved = true;   // its world pose may differ from where its fixtures are
    bool queued = false; // waiting in the world's list of colliders to look at
    BodyType2D builtFor = BodyType2D::Static;
    std::uint64_t ownerGeneration = 0;
    Placement placement;
    ColliderShape2D shape;
    Material material;
};

} // namespace detail

using detail::BodyRecord;
using detail::ColliderRecord;

namespace {

b2Vec2 toB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 toGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

b2BodyType toB2(BodyType2D t) {
    switch (t) {
    case BodyType2D::Kinematic:
        return b2_kinematicBody;
    case BodyType2D::Static:
        return b2_staticBody;
    case BodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

ColliderRecord* recordOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

detail::BodySettings settingsOf(const Rigidbody2D& rb) {
    return {rb.bodyType, rb.mass, rb.gravityScale, rb.linearDrag, rb.angularDrag, rb.fixedRotation};
}

float radiansZ(const Transform& t) {
    return glm::radians(t.angleZ());
}

// Convex pieces must survive the library's own welding and hull: enough area, distinct corners.
bool usableConvex(const std::vector<b2Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    const float weld = 0.5f * b2_linearSlop;
    for (std::size_t i = 0; i < pts.size(); ++i)
        for (std::size_t j = i + 1; j < pts.size(); ++j)
            if (b2DistanceSquared(pts[i], pts[j]) < weld * weld) return false;
    double area = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const b2Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
        area += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::abs(area) * 0.5 > double(b2_linearSlop) * b2_linearSlop;
}

enum class Call { Enter, Stay, Leave, Begin, End };

void call(Component& c, Call kind, Collider2D& other) {
    switch (kind) {
    case Call::Enter:
        c.guard("onTriggerEnter", [&] { c.onTriggerEnter(other); });
        break;
    case Call::Stay:
        c.guard("onTriggerStay", [&] { c.onTriggerStay(other); });
        break;
    case Call::Leave:
        c.guard("onTriggerLeave", [&] { c.onTriggerLeave(other); });
        break;
    case Call::Begin:
        c.guard("onCollisionBegin", [&] { c.onCollisionBegin(other); });
        break;
    case Call::End:
        c.guard("onCollisionEnd", [&] { c.onCollisionEnd(other); });
        break;
    }
}

} // namespace

struct PhysicsWorld2D::Impl : b2ContactListener, b2ContactFilter {
    explicit Impl(Runtime& r) : rt(r), world(b2Vec2(r.settings().gravity.x, r.settings().gravity.y)) {
        setUp();
    }
    void setUp() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // Sleeping bodies would miss moved static colliders and stop reporting trigger overlaps.
        world.SetAllowSleeping(false);
    }
    /// A library world that has held bodies and is empty again (a scene load has torn the last scene
    /// down) is made anew: its broad phase keeps the shape of what it held, which would order the next
    /// scene's contacts, and so its physics, differently from a scene that the game starts in.
    void renewIfEmptied() {
        if (!used || world.GetBodyCount() != 0) return;
        const b2Vec2 gravity = world.GetGravity();
        world.~b2World();
        new (&world) b2World(gravity);
        setUp();
        used = false;
    }
    ~Impl() override {
        for (auto& c : colliders)
            if (c) c->collider->record_ = nullptr;
        for (auto& b : bodies)
            b->rb->record_ = nullptr;
    }

    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        int touching = 0; // fixture contacts touching now
        bool reported = false;
        bool trigger = false;
        long long since = 0; // step in which the begin was reported
    };
    struct Event {
        std::uint64_t key;
        bool begin;
    };
    struct Notice {
        Ref<Collider2D> a, b;
        Call kind;
    };

    Runtime& rt;
    b2World world;
    bool used = false; // a body has been made in `world` since it was made
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    // In the order they came; a removed one leaves an empty slot until the next sync closes the list up,
    // so removal takes constant time and the order (which fixes how the library builds) is kept.
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::size_t colliderHoles = 0;
    // Colliders that moved, changed or are new since the last sync; the next sync looks at these alone
    // unless `everyCollider` is set (bodies came or went, a body changed type, objects were re-parented).
    std::vector<ColliderRecord*> dirty;
    bool everyCollider = false;
    std::uint64_t generationSynced = 0;
    std::uint32_t nextId = 1;
    std::uint64_t generation = 1; // bumps whenever a rigid body comes or goes, or objects are re-parented
    std::uint64_t structure = 1;  // bumps whenever a body or collider comes or goes
    const Scene* hierarchyScene = nullptr;
    std::uint64_t hierarchySeen = 0; // the scene's re-parenting count at the last sync
    // What the last sync saw: a query with nothing changed since needs none.
    const Scene* syncedScene = nullptr;
    std::uint64_t syncedPoseWrites = 0;
    std::uint64_t syncedStructure = 0;
    int muted = 0;
    bool stepping = false;
    long long steps = 0;
    std::map<std::uint64_t, Pair> pairs;
    // The reported trigger pairs among them, in the same order: the ones that may stay each step.
    std::map<std::uint64_t, Pair*> reportedTriggers;
    std::vector<Event> pending;   // collected from the library's callbacks, in order
    std::vector<Notice> deferred; // calls that had to wait until the records were consistent

    // --- library callbacks: bookkeeping only, no game code runs here --------------------------------

    void BeginContact(b2Contact* contact) override {
        if (muted) return;
        ColliderRecord* a = recordOf(contact->GetFixtureA());
        ColliderRecord* b = recordOf(contact->GetFixtureB());
        if (!a || !b || a == b) return;
        auto [it, fresh] = pairs.try_emplace(pairKey(a->id, b->id));
        Pair& p = it->second;
        if (fresh) {
            p.a = a->collider;
            p.b = b->collider;
        }
        if (++p.touching == 1) pending.push_back({it->first, true});
    }

    void EndContact(b2Contact* contact) override {
        if (muted) return;
        ColliderRecord* a = recordOf(contact->GetFixtureA());
        ColliderRecord* b = recordOf(contact->GetFixtureB());
        if (!a || !b) return;
        auto it = pairs.find(pairKey(a->id, b->id));
        if (it == pairs.end() || it->second.touching == 0) return;
        if (--it->second.touching == 0) pending.push_back({it->first, false});
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        ColliderRecord* a = recordOf(fa);
        ColliderRecord* b = recordOf(fb);
        if (!a || !b) return false;
        return rt.settings().layersCollide(a->collider->object().layer(), b->collider->object().layer());
    }

    // --- contact calls ---------------------------------------------------------------------------

    void deliverTo(Collider2D& self, const Ref<Collider2D>& other, Call kind) {
        SceneObject* targets[2] = {&self.object(), nullptr};
        if (self.record_ && self.record_->owner) {
            SceneObject& bodyObject = self.record_->owner->rb->object();
            if (&bodyObject != targets[0]) targets[1] = &bodyObject;
        } else if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->object() != targets[0]) {
            targets[1] = &rb->object();
        }
        for (SceneObject* o : targets) {
            if (!o || !o->scene().live() || o->removalPending()) continue;
            Ref<SceneObject> alive(o);
            for (std::size_t i = 0; alive && i < o->components().size(); ++i) {
                Component* c = o->components()[i].get();
                if (!other) return;
                if (c->isActiveAndEnabled()) call(*c, kind, *other);
            }
        }
    }

    void notify(Collider2D& a, Collider2D& b, Call kind) {
        Ref<Collider2D> ra(&a), rb(&b);
        deliverTo(a, rb, kind);
        if (ra && rb) deliverTo(b, ra, kind);
    }

    void deliverDeferred() {
        while (!deferred.empty()) {
            auto list = std::move(deferred);
            deferred.clear();
            for (auto& n : list)
                if (n.a && n.b) notify(*n.a, *n.b, n.kind);
        }
    }

    /// Forgets every contact of `c`; with `tell`, the reported ones are returned as leave/end calls.
    std::vector<Notice> dropPairs(const Collider2D& c, bool tell) {
        std::vector<Notice> out;
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = it->second;
            if (p.a == &c || p.b == &c) {
                if (tell && p.reported)
                    out.push_back(
                        {Ref<Collider2D>(p.a), Ref<Collider2D>(p.b), p.trigger ? Call::Leave : Call::End});
                reportedTriggers.erase(it->first);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }

    void dispatch() {
        auto events = std::move(pending);
        pending.clear(); // callbacks caused by handlers wait for the next step
        for (const Event& e : events) {
            auto it = pairs.find(e.key);
            if (it == pairs.end()) continue;
            Pair& p = it->second;
            Collider2D* a = p.a;
            Collider2D* b = p.b;
            if (e.begin) {
                if (p.reported) continue; // never stopped touching (a rebuilt collider, say)
                p.reported = true;
                p.since = steps;
                p.trigger = a->isTrigger() || b->isTrigger();
                if (p.trigger) reportedTriggers.emplace(e.key, &p);
                notify(*a, *b, p.trigger ? Call::Enter : Call::Begin);
            } else {
                if (!p.reported || p.touching > 0) continue;
                p.reported = false;
                reportedTriggers.erase(e.key);
                notify(*a, *b, p.trigger ? Call::Leave : Call::End);
            }
        }
        std::vector<std::uint64_t> staying;
        for (const auto& [k, p] : reportedTriggers)
            if (p->since < steps) staying.push_back(k);
        for (std::uint64_t k : staying) {
            auto it = pairs.find(k);
            if (it == pairs.end() || !it->second.reported) continue;
            notify(*it->second.a, *it->second.b, Call::Stay);
        }
        // Pairs that neither touch nor were reported are forgotten. Only this step's events can have
        // left a pair so: a pair touches from its begin, which this dispatch or an earlier one reported,
        // until its end, which comes as an event.
        for (const Event& e : events)
            if (auto it = pairs.find(e.key);
                it != pairs.end() && !it->second.reported && it->second.touching == 0)
                pairs.erase(it);
    }

    // --- keeping the library's world in step with the components -------------------------------------

    BodyRecord* findOwner(const Collider2D& c) const {
        for (const SceneObject* o = &c.object(); o; o = o->parent())
            for (Rigidbody2D* rb : o->getComponents<Rigidbody2D>())
                if (rb->record_) return rb->record_;
        return nullptr;
    }

    detail::Placement placementOf(const Collider2D& c, const BodyRecord* owner) const {
        const Transform& bt = owner ? owner->rb->transform() : c.transform();
        const glm::vec2 bp = bt.position2D();
        const float ba = radiansZ(bt);
        const glm::mat4 w = c.transform().worldMatrix();
        const glm::mat2 linear{glm::vec2(w[0]), glm::vec2(w[1])};
        const float cs = std::cos(ba), sn = std::sin(ba);
        const glm::mat2 inv(cs, -sn, sn, cs); // rotation by -ba
        return {inv * linear, inv * (glm::vec2(w[3]) - bp)};
    }

    void syncBody(BodyRecord& b) {
        Rigidbody2D& rb = *b.rb;
        const detail::BodySettings want = settingsOf(rb);
        const Transform& tf = rb.transform();
        if (!b.body) {
            b2BodyDef def;
            def.type = toB2(want.type);
            def.position = toB2(tf.position2D());
            def.angle = radiansZ(tf);
            def.linearVelocity = toB2(rb.velocity_);
            def.angularVelocity = glm::radians(rb.angularVelocity_);
            def.linearDamping = want.linearDrag;
            def.angularDamping = want.angularDrag;
            def.gravityScale = want.gravityScale;
            def.fixedRotation = want.fixedRotation;
            def.allowSleep = false;
            b.body = world.CreateBody(&def);
            used = true;
            b.settings = want;
            b.stamp = tf.changeStamp();
            b.massDirty = true;
            return;
        }
        if (!(want == b.settings)) {
            if (want.type != b.settings.type) {
                b.body->SetType(toB2(want.type));
                everyCollider = true; // its colliders are built for the old type
            }
            b.body->SetLinearDamping(want.linearDrag);
            b.body->SetAngularDamping(want.angularDrag);
            b.body->SetGravityScale(want.gravityScale);
            if (want.fixedRotation != b.settings.fixedRotation) b.body->SetFixedRotation(want.fixedRotation);
            b.settings = want;
            b.massDirty = true;
        }
        const std::uint64_t stamp = tf.changeStamp();
        if (stamp != b.stamp) {
            // Written by code: the body goes where the transform says, keeping its velocity.
            b.body->SetTransform(toB2(tf.position2D()), radiansZ(tf));
            b.body->SetAwake(true);
            b.stamp = stamp;
        }
    }

    void destroyFixtures(ColliderRecord& c) {
        if (c.body)
            for (b2Fixture* f : c.fixtures)
                c.body->DestroyFixture(f);
        c.fixtures.clear();
    }

    void makeFixtures(ColliderRecord& c, const ColliderShape2D& shape, const detail::Material& mat,
                      const detail::Placement& place, bool solidPieces) {
        b2FixtureDef fd;
        fd.friction = mat.friction;
        fd.restitution = mat.bounciness;
        fd.isSensor = mat.isTrigger;
        fd.density = mat.isTrigger ? 0.0f : 1.0f; // triggers do not weigh on their body
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        auto add = [&](const b2Shape& s) {
            fd.shape = &s;
            c.fixtures.push_back(c.body->CreateFixture(&fd));
        };
        auto placed = [&](const std::vector<glm::vec2>& pts) {
            std::vector<glm::vec2> out;
            out.reserve(pts.size());
            for (glm::vec2 p : pts)
                out.push_back(place.apply(p));
            return out;
        };
        auto addConvex = [&](const std::vector<glm::vec2>& pts) {
            std::vector<b2Vec2> v;
            for (glm::vec2 p : pts)
                v.push_back(toB2(p));
            if (!usableConvex(v)) return;
            b2PolygonShape s;
            s.Set(v.data(), static_cast<int32>(v.size()));
            add(s);
        };
        switch (shape.kind) {
        case ColliderShape2D::Kind::Circle: {
            b2CircleShape s;
            s.m_p = toB2(place.apply(shape.center));
            s.m_radius = shape.radius * std::max(glm::length(place.m[0]), glm::length(place.m[1]));
            if (s.m_radius > b2_linearSlop) add(s);
            break;
        }
        case ColliderShape2D::Kind::Box:
            addConvex(placed(shape.points));
            break;
        case ColliderShape2D::Kind::Polygon: {
            const std::vector<glm::vec2> pts = placed(shape.points);
            if (solidPieces) {
                for (auto& piece : ConvexDecomposer::split(pts, b2_maxPolygonVertices, b2_linearSlop))
                    addConvex(piece);
            } else {
                const std::vector<glm::vec2> ring = ConvexDecomposer::cleanRing(pts, 2.0f * b2_linearSlop);
                if (ring.size() < 3) break;
                std::vector<b2Vec2> v;
                for (glm::vec2 p : ring)
                    v.push_back(toB2(p));
                b2ChainShape s; // counter-clockwise: its one-sided edges face outwards
                s.CreateLoop(v.data(), static_cast<int32>(v.size()));
                add(s);
            }
            break;
        }
        case ColliderShape2D::Kind::Edge: {
            std::vector<glm::vec2> pts;
            for (glm::vec2 p : placed(shape.points))
                if (pts.empty() || glm::distance(p, pts.back()) > 2.0f * b2_linearSlop) pts.push_back(p);
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                b2EdgeShape s;
                s.SetTwoSided(toB2(pts[i]), toB2(pts[i + 1]));
                add(s);
            }
            break;
        }
        }
    }

    void buildCollider(ColliderRecord& c, BodyRecord* owner, ColliderShape2D shape,
                       const detail::Material& mat, const detail::Placement& place) {
        Collider2D& col = *c.collider;
        if (c.built && c.material.isTrigger != mat.isTrigger) {
            // A trigger that turns solid (or back) ends its contacts now; they begin again in their new kind.
            for (auto& n : dropPairs(col, true))
                deferred.push_back(std::move(n));
        }
        // Contacts of the old fixtures end through the usual callbacks; if the new ones touch the same
        // colliders after the next step, nobody hears of a change.
        destroyFixtures(c);
        if (c.owner && c.owner != owner) c.owner->massDirty = true;
        if (owner && c.ownBody) {
            world.DestroyBody(c.ownBody);
            c.ownBody = nullptr;
        }
        if (!owner) {
            const b2Vec2 p = toB2(col.transform().position2D());
            const float a = radiansZ(col.transform());
            if (!c.ownBody) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = p;
                def.angle = a;
                c.ownBody = world.CreateBody(&def);
                used = true;
            } else {
                c.ownBody->SetTransform(p, a);
            }
        }
        c.owner = owner;
        c.body = owner ? owner->body : c.ownBody;
        c.builtFor = owner ? owner->settings.type : BodyType2D::Static;
        const bool solidPieces = c.builtFor == BodyType2D::Dynamic || mat.isTrigger;
        makeFixtures(c, shape, mat, place, solidPieces);
        if (owner) owner->massDirty = true;
        c.shape = std::move(shape);
        c.material = mat;
        c.placement = place;
        c.built = true;
    }

    void syncCollider(ColliderRecord& c) {
        Collider2D& col = *c.collider;
        const bool moved = !c.built || c.moved;
        BodyRecord* owner = c.owner;
        // The carrying body changes only when bodies come or go or objects are re-parented.
        if (!c.built || c.ownerGeneration != generation) {
            owner = findOwner(col);
            c.ownerGeneration = generation;
        }
        const detail::Material mat{col.isTrigger(), col.friction(), col.bounciness()};
        bool rebuild = !c.built || owner != c.owner || !col.hasShape(c.shape) || !(mat == c.material) ||
                       (owner && owner->settings.type != c.builtFor);
        detail::Placement place = c.placement;
        if (rebuild || moved) {
            place = placementOf(col, owner);
            if (!rebuild && !place.near(c.placement)) rebuild = true;
        }
        if (rebuild)
            buildCollider(c, owner, col.shape(), mat, place);
        else if (moved && !owner)
            c.ownBody->SetTransform(toB2(col.transform().position2D()), radiansZ(col.transform()));
        c.moved = false;
        c.queued = false;
    }

    void queue(ColliderRecord& c) {
        if (c.queued) return;
        c.queued = true;
        dirty.push_back(&c);
    }

    void applyMass(BodyRecord& b) {
        b.massDirty = false;
        if (b.settings.type != BodyType2D::Dynamic) return;
        b.body->ResetMassData();
        b2MassData md;
        b.body->GetMassData(&md);
        const float mass = b.settings.mass > 0.0f ? b.settings.mass : 1.0f;
        const float cc = b2Dot(md.center, md.center);
        if (md.mass > 0.0f) {
            const float inertiaAtCentre = md.I - md.mass * cc;
            md.I = inertiaAtCentre * (mass / md.mass) + mass * cc;
        } else {
            md.center.SetZero();
            md.I = 0.0f;
        }
        md.mass = mass;
        b.body->SetMassData(&md);
    }

    void closeUpColliders() {
        if (colliderHoles == 0) return;
        std::size_t out = 0;
        for (auto& c : colliders)
            if (c) {
                c->slot = out;
                colliders[out++] = std::move(c);
            }
        colliders.resize(out);
        colliderHoles = 0;
    }

    void sync() {
        if (stepping) return;
        renewIfEmptied();
        // A re-parenting anywhere may hand colliders to other bodies.
        const Scene* scene = &rt.scene();
        if (scene != hierarchyScene || scene->hierarchyChanges() != hierarchySeen) {
            hierarchyScene = scene;
            hierarchySeen = scene->hierarchyChanges();
            ++generation;
        }
        for (std::size_t i = 0; i < bodies.size(); ++i)
            syncBody(*bodies[i]);
        if (everyCollider || generation != generationSynced) {
            // Records are built in list order, which fixes how the library's world comes out.
            closeUpColliders();
            for (std::size_t i = 0; i < colliders.size(); ++i)
                if (colliders[i]) syncCollider(*colliders[i]);
            dirty.clear();
            everyCollider = false;
            generationSynced = generation;
        } else {
            // Those that reported a change, in list order as a full pass would take them.
            if (colliderHoles * 2 > colliders.size()) closeUpColliders();
            std::sort(dirty.begin(), dirty.end(), [](auto* x, auto* y) { return x->slot < y->slot; });
            std::vector<ColliderRecord*> list;
            list.swap(dirty);
            for (ColliderRecord* c : list)
                syncCollider(*c);
            list.clear();
            if (dirty.empty()) dirty.swap(list); // keeps the room for the next step
        }
        for (auto& b : bodies)
            if (b->massDirty && b->body) applyMass(*b);
        noteSynced();
    }

    void noteSynced() {
        syncedScene = &rt.scene();
        syncedPoseWrites = syncedScene->poseWrites();
        syncedStructure = structure;
    }

    bool changedSinceSync() const {
        return !deferred.empty() || !dirty.empty() || everyCollider || syncedScene != &rt.scene() ||
               syncedPoseWrites != rt.scene().poseWrites() || syncedStructure != structure;
    }

    void syncAndTell() {
        sync();
        if (!deferred.empty()) {
            deliverDeferred();
            sync();
        }
    }

    void pullPoses() {
        for (auto& b : bodies) {
            if (!b->body) continue;
            Rigidbody2D& rb = *b->rb;
            rb.velocity_ = toGlm(b->body->GetLinearVelocity());
            rb.angularVelocity_ = glm::degrees(b->body->GetAngularVelocity());
            if (b->settings.type == BodyType2D::Static) continue;
            Transform& tf = rb.transform();
            const b2Vec2 p = b->body->GetPosition();
            // The colliders riding the body moved with it in the library: their watch is for poses set by
            // code, so they are not told.
            tf.writeBackPose({p.x, p.y, tf.position().z},
                             glm::angleAxis(b->body->GetAngle(), glm::vec3(0.0f, 0.0f, 1.0f)));
            b->stamp = tf.changeStamp();
        }
        if (changedSinceSyncBesidesPoses()) return;
        // A body under another moving body was written before its parent: the next sync has work to do.
        for (auto& b : bodies)
            if (b->body && b->settings.type != BodyType2D::Static &&
                b->stamp != b->rb->transform().changeStamp())
                return;
        noteSynced();
    }

    // Nothing but this pull wrote poses since the last sync.
    bool changedSinceSyncBesidesPoses() const {
        return !deferred.empty() || !dirty.empty() || everyCollider || syncedScene != &rt.scene() ||
               syncedStructure != structure;
    }

    void step(double dt) {
        const glm::vec2 g = rt.settings().gravity;
        world.SetGravity(b2Vec2(g.x, g.y));
        syncAndTell();
        for (auto& b : bodies) {
            Rigidbody2D& rb = *b->rb;
            if (b->body && b->settings.type == BodyType2D::Dynamic && rb.force_ != glm::vec2(0.0f))
                b->body->ApplyForceToCenter(toB2(rb.force_), true);
            rb.force_ = glm::vec2(0.0f);
        }
        stepping = true;
        world.Step(static_cast<float>(dt), 8, 3);
        stepping = false;
        ++steps;
        pullPoses();
        dispatch();
    }

    std::vector<Collider2D*> query(glm::vec2 center, float radius, LayerMask mask, bool firstOnly) {
        if (changedSinceSync()) syncAndTell();
        struct Callback : b2QueryCallback {
            b2CircleShape circle;
            b2Transform xf;
            LayerMask mask;
            bool firstOnly = false;
            std::set<const b2Fixture*> seen;
            std::vector<ColliderRecord*> found;
            bool ReportFixture(b2Fixture* f) override {
                ColliderRecord* r = recordOf(f);
                if (!r || !seen.insert(f).second || !mask.contains(r->collider->object().layer()))
                    return true;
                if (std::find(found.begin(), found.end(), r) != found.end()) return true;
                const b2Shape* shape = f->GetShape();
                for (int32 child = 0; child < shape->GetChildCount(); ++child)
                    if (b2TestOverlap(&circle, 0, shape, child, xf, f->GetBody()->GetTransform())) {
                        found.push_back(r);
                        return !firstOnly;
                    }
                return true;
            }
        } cb;
        cb.circle.m_radius = radius;
        cb.xf.Set(toB2(center), 0.0f);
        cb.mask = mask;
        cb.firstOnly = firstOnly;
        b2AABB box;
        box.lowerBound = toB2(center - glm::vec2(radius));
        box.upperBound = toB2(center + glm::vec2(radius));
        world.QueryAABB(&cb, box);
        std::sort(cb.found.begin(), cb.found.end(), [](auto* x, auto* y) { return x->id < y->id; });
        std::vector<Collider2D*> out;
        for (auto* r : cb.found)
            out.push_back(r->collider);
        return out;
    }

    void dropCollider(Collider2D& col, bool tell) {
        ColliderRecord* rec = col.record_;
        if (!rec) return;
        std::vector<Notice> notices = dropPairs(col, tell);
        ++muted;
        destroyFixtures(*rec);
        if (rec->ownBody) world.DestroyBody(rec->ownBody);
        --muted;
        if (rec->owner) rec->owner->massDirty = true;
        if (rec->queued) std::erase(dirty, rec);
        col.record_ = nullptr;
        col.object().removePoseWatcher(col);
        ++structure;
        colliders[rec->slot].reset();
        ++colliderHoles;
        for (auto& n : notices)
            if (n.a && n.b) notify(*n.a, *n.b, n.kind);
    }

    void dropBody(Rigidbody2D& rb) {
        BodyRecord* rec = rb.record_;
        if (!rec) return;
        // Its colliders fall back to static bodies (or a body further up) at the next sync.
        for (auto& c : colliders)
            if (c && c->owner == rec) {
                c->fixtures.clear(); // they go with the body
                c->owner = nullptr;
                c->body = nullptr;
                c->built = false;
            }
        if (rec->body) {
            rb.velocity_ = toGlm(rec->body->GetLinearVelocity());
            rb.angularVelocity_ = glm::degrees(rec->body->GetAngularVelocity());
            world.DestroyBody(rec->body);
        }
        rb.record_ = nullptr;
        rb.force_ = glm::vec2(0.0f);
        ++structure;
        std::erase_if(bodies, [rec](const auto& p) { return p.get() == rec; });
        ++generation;
    }
};

PhysicsWorld2D::PhysicsWorld2D(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {}

PhysicsWorld2D::~PhysicsWorld2D() {
    for (auto& c : impl_->colliders) {
        if (!c) continue;
        c->collider->object().removePoseWatcher(*c->collider);
        c->collider->world_ = nullptr;
    }
    for (auto& b : impl_->bodies)
        b->rb->world_ = nullptr;
}

void PhysicsWorld2D::fixedStep(Runtime&, double dt) {
    impl_->step(dt);
}

Collider2D* PhysicsWorld2D::overlapCircle(glm::vec2 center, float radius, LayerMask mask) {
    auto found = impl_->query(center, radius, mask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld2D::overlapCircleAll(glm::vec2 center, float radius, LayerMask mask) {
    return impl_->query(center, radius, mask, false);
}

bool PhysicsWorld2D::isTouching(const Collider2D& a, const Collider2D& b) const {
    if (!a.record_ || !b.record_) return false;
    auto it = impl_->pairs.find(pairKey(a.record_->id, b.record_->id));
    return it != impl_->pairs.end() && it->second.reported;
}

long long PhysicsWorld2D::stepCount() const {
    return impl_->steps;
}
const b2World& PhysicsWorld2D::libraryWorld() const {
    return impl_->world;
}
const b2Body* PhysicsWorld2D::libraryBody(const Rigidbody2D& body) const {
    return body.record_ ? body.record_->body : nullptr;
}
std::size_t PhysicsWorld2D::bodyCount() const {
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

void PhysicsWorld2D::addBody(Rigidbody2D& body) {
    if (body.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = &body;
    body.record_ = rec.get();
    body.world_ = this;
    impl_->bodies.push_back(std::move(rec));
    ++impl_->generation;
    ++impl_->structure;
}

void PhysicsWorld2D::removeBody(Rigidbody2D& body) {
    impl_->dropBody(body);
}

void PhysicsWorld2D::addCollider(Collider2D& collider) {
    if (collider.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->id = impl_->nextId++;
    rec->slot = impl_->colliders.size();
    collider.record_ = rec.get();
    collider.world_ = this;
    impl_->colliders.push_back(std::move(rec));
    impl_->queue(*collider.record_);
    ++impl_->structure;
    collider.object().addPoseWatcher(collider);
}

void PhysicsWorld2D::colliderMoved(Collider2D& collider) {
    if (!collider.record_) return;
    collider.record_->moved = true;
    impl_->queue(*collider.record_);
}

void PhysicsWorld2D::colliderChanged(Collider2D& collider) {
    if (collider.record_) impl_->queue(*collider.record_);
}

void PhysicsWorld2D::removeCollider(Collider2D& collider) {
    impl_->dropCollider(collider, true);
}
void PhysicsWorld2D::forgetCollider(Collider2D& collider) {
    impl_->dropCollider(collider, false);
}

glm::vec2 PhysicsWorld2D::velocity(const Rigidbody2D& body) const {
    if (body.record_ && body.record_->body) return toGlm(body.record_->body->GetLinearVelocity());
    return body.velocity_;
}

void PhysicsWorld2D::setVelocity(Rigidbody2D& body, glm::vec2 v) {
    body.velocity_ = v;
    if (body.record_ && body.record_->body) body.record_->body->SetLinearVelocity(toB2(v));
}

float PhysicsWorld2D::angularVelocity(const Rigidbody2D& body) const {
    if (body.record_ && body.record_->body) return glm::degrees(body.record_->body->GetAngularVelocity());
    return body.angularVelocity_;
}

void PhysicsWorld2D::setAngularVelocity(Rigidbody2D& body, float degreesPerSecond) {
    body.angularVelocity_ = degreesPerSecond;
    if (body.record_ && body.record_->body)
        body.record_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

} // namespace tw
