/*
 * Turns Bullet's contact manifolds into enter and exit callbacks by comparing this step's touching
 * pairs with the last step's. FindContacts lists the contact points by collider pair, sorts them
 * and walks them side by side with touching_, which is kept in the same order. Pairs found only in
 * the old list become exits, those only in the new one enters. Deliver runs the callbacks last,
 * when touching_ already holds the new pairs and the manifolds are no longer read.
 */
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {

// The Refs and both Collision values are made before a callback runs, because a callback may
// destroy a collider and leave the raw pointers in pair dangling. Delivery uses only the ids and
// the trigger flag of pair.
struct PhysicsWorld::Event {
    bool enter;
    Pair pair;
    Ref<Collider> first;
    Ref<Collider> second;
    Collision forFirst;
    Collision forSecond;
};

namespace {

// One contact point of a manifold, named by the colliders it joins (lower id first).
struct Touch {
    uint64_t a, b;
    ColliderState* first;
    ColliderState* second;
    const btManifoldPoint* point;
    // True when the collider with the lower id is the manifold's body 1, so that Seen can still
    // tell which way the normal points after the ids were put in order.
    bool firstIsBody1;
    size_t order;  // in the manifolds' order, which equal pairs keep
};

bool Before(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

glm::vec3 VelocityOf(const ColliderState& c) {
    return c.owner ? ToGlm(c.owner->velocityBeforeStep) : glm::vec3(0);
}

// Describes the touch from self's side, with one contact for each point in [begin, end). The
// relative velocity is self's minus the other's: 3 against -1 along an axis gives 4, and a
// collider without a body counts as still.
Collision Seen(const ColliderState& self, const ColliderState& other, bool selfIsFirst, const Touch* begin,
               const Touch* end) {
    Collision c;
    c.collider = other.collider;
    if (other.owner) c.body = other.owner->body;
    for (const Touch* t = begin; t != end; ++t) {
        const btManifoldPoint& p = *t->point;
        // Bullet's normal points from the manifold's second object to its first.
        const bool selfIsBody0 = selfIsFirst != t->firstIsBody1;
        // Turned to point from the other collider towards self. For the second collider with
        // firstIsBody1 false, selfIsBody0 is false != false, so false, and the normal is negated.
        const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
        c.contacts.push_back({ToGlm((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                              selfIsBody0 ? normal : -normal, p.getDistance()});
    }
    c.relativeVelocity = VelocityOf(self) - VelocityOf(other);
    return c;
}

Collision Parted(const ColliderState& other) {
    Collision c;
    c.collider = other.collider;
    if (other.owner) c.body = other.owner->body;
    return c;
}

}  // namespace

// An object of kind Collider carries its ColliderState itself; on a body, childIndex picks the
// part, and the result is null when there is none.
ColliderState* PhysicsWorld::ColliderAt(const void* object, int childIndex) const {
    const auto* o = static_cast<const btCollisionObject*>(object);
    if (o->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return static_cast<ColliderState*>(o->getUserPointer());
    return PartOf(*o, childIndex);
}

void PhysicsWorld::FindContacts(Engine& engine) {
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    // Nothing touches and nothing touched: no contact begins or ends.
    if (dispatcher.getNumManifolds() == 0 && touching_.empty()) return;
    std::vector<Touch> touches;
    size_t points = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    touches.reserve(points);
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderState* c0 = ColliderAt(m->getBody0(), p.m_index0);
            ColliderState* c1 = ColliderAt(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const size_t order = touches.size();
            if (c0->id < c1->id)
                touches.push_back({c0->id, c1->id, c0, c1, &p, false, order});
            else
                touches.push_back({c1->id, c0->id, c1, c0, &p, true, order});
        }
    }
    // A stable sort would allocate a buffer every step; the order field keeps equal pairs as found.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return x.a != y.a || x.b != y.b ? Before(x.a, x.b, y.a, y.b) : x.order < y.order;
    });

    std::vector<Pair> now;
    std::vector<Event> exits, enters;
    // Reads the ColliderStates of a pair from an earlier step, so a pair has to leave touching_
    // before either of its states is freed.
    auto part = [&](const Pair& p) {
        exits.push_back(
            {false, p, p.first->collider, p.second->collider, Parted(*p.second), Parted(*p.first)});
    };
    // Both lists ascend by pair, so one pass matches them. With (1,4) and (2,3) touching before
    // and (2,3) and (2,5) now, (1,4) exits, (2,3) carries on and (2,5) enters.
    size_t old = 0;
    for (size_t i = 0; i < touches.size();) {
        // A pair may have several points; [i, end) gathers them into one event.
        size_t end = i;
        while (end < touches.size() && touches[end].a == touches[i].a && touches[end].b == touches[i].b)
            ++end;
        const Touch& t = touches[i];
        Pair pair{t.a, t.b, t.first, t.second,
                  t.first->collider->isTrigger() || t.second->collider->isTrigger()};
        while (old < touching_.size() && Before(touching_[old].a, touching_[old].b, pair.a, pair.b))
            part(touching_[old++]);
        if (old < touching_.size() && touching_[old].a == pair.a && touching_[old].b == pair.b) {
            pair.trigger = touching_[old++].trigger;  // an overlap ends as the kind it began
        } else {
            const Touch* first = touches.data() + i;
            const Touch* last = touches.data() + end;
            enters.push_back({true, pair, t.first->collider, t.second->collider,
                              Seen(*t.first, *t.second, true, first, last),
                              Seen(*t.second, *t.first, false, first, last)});
        }
        now.push_back(pair);
        i = end;
    }
    while (old < touching_.size()) part(touching_[old++]);
    touching_ = std::move(now);
    Deliver(engine, exits);
    Deliver(engine, enters);
}

void PhysicsWorld::Deliver(Engine& engine, const std::vector<Event>& events) {
    for (const Event& e : events) {
        // Each call may disable either collider; a collider enabled anew is a new one.
        auto same = [](const Ref<Collider>& collider, uint64_t id) {
            const Collider* c = collider.get();
            return c && c->state_ && c->state_->id == id;
        };
        auto live = [&] { return same(e.first, e.pair.a) && same(e.second, e.pair.b); };
        for (int side = 0; side < 2; ++side) {
            if (!live()) break;
            Collider& self = side == 0 ? *e.first : *e.second;
            Collider& other = side == 0 ? *e.second : *e.first;
            const Collision& collision = side == 0 ? e.forFirst : e.forSecond;
            // A copy of the list, since a callback may add or remove components while it is
            // walked.
            std::vector<Ref<Component>> receivers;
            for (const auto& c : self.sceneObject().components()) receivers.emplace_back(c.get());
            // The body's object is told too, unless the collider sits on that same object, whose
            // components would then be called twice.
            if (const BodyState* owner = self.state_->owner;
                owner && &owner->body->sceneObject() != &self.sceneObject())
                for (const auto& c : owner->body->sceneObject().components()) receivers.emplace_back(c.get());
            for (const Ref<Component>& r : receivers) {
                Component* c = r.get();
                // A collider lost in a callback ends the event for both sides, while a disabled
                // component is only passed over.
                if (!live()) break;
                if (!c || !c->isActiveAndEnabled()) continue;
                if (e.pair.trigger && e.enter)
                    engine.Guard(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                else if (e.pair.trigger)
                    engine.Guard(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                else if (e.enter)
                    engine.Guard(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                else
                    engine.Guard(*c, "OnCollisionExit", [&] { c->OnCollisionExit(collision); });
            }
        }
    }
}

}  // namespace engine
