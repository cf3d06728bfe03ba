/*
 * Answers ray queries and gathers debug lines from the Bullet world. Raycast casts ever longer
 * segments along the ray, with NearestHit deciding which colliders count and keeping the nearest,
 * then turns that hit back into scene terms. DebugLines lends the world a LineCollector for one
 * debugDrawWorld call. Both call Sync before they read the Bullet world.
 */
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

// Bullet casts segments; an endless ray is cut at this length.
constexpr float kLongestRay = 1e5f;
// Spans grow as 2, 8, 32 and so on: a reach of 100 is cast as 0 to 2, 2 to 10, 10 to 42 and 42 to
// 100.
constexpr float kFirstSpan = 2;
constexpr float kSpanGrowth = 4;
constexpr float kContactNormalLength = 0.2f;

// Keeps the nearest hit on a collider that passes the layer and trigger tests.
class NearestHit final : public btCollisionWorld::RayResultCallback {
public:
    NearestHit(uint32_t layerMask, bool triggers) : layerMask_(layerMask), triggers_(triggers) {}

    // A collider's own object that the ray could not count is not tested at all; a body's parts are
    // judged one by one when the ray meets them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // This takes the place of Bullet's group and mask test, so collision groups do not limit a
        // ray.
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != static_cast<int>(ObjectKind::Collider)) return true;
        return Counts(*static_cast<const ColliderState*>(o->getUserPointer())->collider);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a hit on a compound, Bullet passes the child's index as the triangle index; a body
        // with one plain shape needs none.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = Find(r.m_collisionObject, child);
        // A hit that does not count leaves the fraction as it was, so the ray goes on to what lies
        // behind it. Lowering it here would hide those colliders.
        if (!c || !Counts(*c->collider)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit = c;
        return r.m_hitFraction;
    }

    ColliderState* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    bool Counts(const Collider& collider) const {
        if (collider.isTrigger() && !triggers_) return false;
        // Layer 2 passes a mask of 4, as 4 >> 2 is 1. The layer has to be from 0 to 31 for the
        // shift to be defined.
        return (layerMask_ >> collider.sceneObject().layer()) & 1u;
    }

    static ColliderState* Find(const btCollisionObject* o, int child) {
        if (o->getUserIndex() == static_cast<int>(ObjectKind::Collider))
            return static_cast<ColliderState*>(o->getUserPointer());
        return PartOf(*o, child);
    }

    uint32_t layerMask_;
    bool triggers_;
};

class LineCollector final : public btIDebugDraw {
public:
    explicit LineCollector(std::vector<DebugLine>& lines) : lines_(lines) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        lines_.push_back({ToGlm(from), ToGlm(to), Color{color.x(), color.y(), color.z(), 1}});
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3& color) override {
        drawLine(point, point + normal * kContactNormalLength, color);
    }
    void reportErrorWarning(const char* text) override { log::Warning("physics: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    // Bullet asks for this to choose what debugDrawWorld draws.
    int getDebugMode() const override {
        return DBG_DrawWireframe | DBG_DrawContactPoints | DBG_DrawConstraints;
    }

private:
    std::vector<DebugLine>& lines_;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit, TriggerHits triggers) {
    const float length = glm::length(direction);
    // Written as !(x > 0) so that NaN is turned away along with zero and negative values. An
    // infinite maxDistance passes and is cut to kLongestRay below.
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0)) return false;
    Sync();
    const float reach = std::min(maxDistance, kLongestRay);
    const glm::vec3 along = direction / length;
    // Bullet tries every shape whose bounds the segment crosses; growing segments stop at the first one
    // that meets something, so a long ray into a crowded scene costs about as much as a short one.
    NearestHit nearest(layerMask, triggers == TriggerHits::Collide);
    float from = 0;
    float span = kFirstSpan;
    while (true) {
        const float to = std::min(reach, from + span);
        nearest.m_closestHitFraction = 1;
        bullet_->world.rayTest(ToBullet(origin + along * from), ToBullet(origin + along * to), nearest);
        if (nearest.hit) {
            // The fraction counts along the present segment: 0.25 on the one from 2 to 10 gives 2
            // + 8 * 0.25 = 4.
            hit.distance = from + (to - from) * nearest.m_closestHitFraction;
            break;
        }
        // A miss leaves hit as the caller passed it.
        if (to >= reach) return false;
        from = to;
        span *= kSpanGrowth;
    }
    hit.point = origin + along * hit.distance;
    hit.normal = glm::normalize(ToGlm(nearest.normal));
    hit.collider = nearest.hit->collider;
    hit.body = nearest.hit->owner ? nearest.hit->owner->body : nullptr;
    return true;
}

std::vector<DebugLine> PhysicsWorld::DebugLines() {
    Sync();
    std::vector<DebugLine> lines;
    LineCollector collector(lines);
    bullet_->world.setDebugDrawer(&collector);
    bullet_->world.debugDrawWorld();
    // The collector is local to this call, so the world must not keep pointing to it.
    bullet_->world.setDebugDrawer(nullptr);
    return lines;
}

}  // namespace engine
