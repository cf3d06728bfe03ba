/*
 * Moves an agent over the navigation mesh, by direct steps or along a planned path, and writes the
 * result to its transform. Move, SetDestination and FollowPath first call Locate, which brings
 * point_, the agent's place on the mesh, in line with the transform and the mesh. Plan fills
 * corners_ from that point, and FollowPath uses them up from the front. New positions go through
 * Place, so that the transform and point_ agree.
 */
#include "engine/nav/nav_agent.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_system.h"

namespace engine {
namespace {

// How far off the mesh an agent, or a destination, may be and still find its mesh point.
constexpr glm::vec3 kAgentSearch{2, 4, 2};
constexpr glm::vec3 kDestinationSearch{4, 8, 4};

// Height is left out, so a corner slightly above or below the agent can still count as reached.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

NavSystem& SystemOf(const Component& c) {
    return c.engine().Get<NavSystem>();
}

}  // namespace

NavMesh* NavAgent::mesh() const {
    return SystemOf(*this).mesh();
}

// Reuses the cached point while the mesh generation, the transform version and the polygon still
// hold; otherwise it searches again from the transform's position. A true result also means mesh()
// is not null, which Move and Plan rely on.
bool NavAgent::Locate() {
    const NavSystem& system = SystemOf(*this);
    NavMesh* m = system.mesh();
    if (located_ && m && meshGeneration_ == system.generation() &&
        transformVersion_ == transform().version() && m->IsValid(point_.polygon))
        return true;
    located_ = m && m->FindNearest(transform().position(), kAgentSearch, point_);
    if (!located_) {
        // Warns once per spell off the mesh; a successful search arms the warning again.
        if (!warnedOffMesh_)
            log::Warning("NavAgent on '{}' is not on a navigation mesh", sceneObject().path());
        warnedOffMesh_ = true;
        return false;
    }
    warnedOffMesh_ = false;
    meshGeneration_ = system.generation();
    transformVersion_ = transform().version();
    return true;
}

void NavAgent::Place(const NavPoint& point) {
    point_ = point;
    transform().SetPosition(point.position);
    // Read after SetPosition, so that Locate does not take the agent's own move for one made from
    // outside.
    transformVersion_ = transform().version();
}

void NavAgent::Move(const glm::vec3& relativeDelta) {
    if (!isActiveAndEnabled() || !Locate()) return;
    Place(mesh()->MoveAlong(point_, point_.position + relativeDelta));
}

bool NavAgent::Plan() {
    NavMesh& m = *mesh();
    NavPoint goal;
    if (!m.FindNearest(destination_, kDestinationSearch, goal) || !m.FindPath(point_, goal, corners_)) {
        // Drops the previous path as well, so the agent stops instead of following outdated
        // corners.
        corners_.clear();
        return false;
    }
    // The first corner is where the agent stands.
    if (!corners_.empty() && FlatDistance(corners_.front(), point_.position) < 1e-4f)
        corners_.erase(corners_.begin());
    // Kept apart from meshGeneration_, which Locate refreshes: a Move after a mesh change must not
    // make the old path look current.
    pathGeneration_ = SystemOf(*this).generation();
    return true;
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!isActiveAndEnabled() || !Locate()) return false;
    destination_ = target;
    return Plan();
}

void NavAgent::ResetPath() {
    corners_.clear();
}

bool NavAgent::Warp(const glm::vec3& position) {
    NavMesh* m = isActiveAndEnabled() ? mesh() : nullptr;
    NavPoint point;
    if (!m || !m->FindNearest(position, kAgentSearch, point)) return false;
    corners_.clear();
    Place(point);
    located_ = true;
    meshGeneration_ = SystemOf(*this).generation();
    return true;
}

float NavAgent::remainingDistance() const {
    // Zero can mean that the agent has arrived or that it has no path.
    if (corners_.empty()) return 0;
    float sum = glm::distance(point_.position, corners_.front());
    for (size_t i = 1; i < corners_.size(); ++i) sum += glm::distance(corners_[i - 1], corners_[i]);
    return sum;
}

bool NavAgent::isOnNavMesh() const {
    const NavSystem* system = engine().Find<NavSystem>();
    NavPoint point;
    return isActiveAndEnabled() && system && system->mesh() &&
           system->mesh()->FindNearest(transform().position(), kAgentSearch, point);
}

void NavAgent::FollowPath(float deltaTime) {
    if (!isActiveAndEnabled() || corners_.empty() || !Locate()) return;
    // Carving changes the polygons under the path: plan again around the new obstacles.
    if (pathGeneration_ != SystemOf(*this).generation() && !Plan()) return;
    const NavMesh& m = *mesh();
    const glm::vec3 start = point_.position;
    float step = speed * deltaTime;
    NavPoint point = point_;
    // With speed 4 and a 0.5 s frame the step is 2: a corner 1.5 away is reached, and the
    // remaining 0.5 covers a quarter of the way to a next corner 2 away.
    while (step > 0 && !corners_.empty()) {
        const glm::vec3 corner = corners_.front();
        const float distance = FlatDistance(point.position, corner);
        if (distance <= step) {
            point = m.MoveAlong(point, corner);
            corners_.erase(corners_.begin());
            step -= distance;
        } else {
            point = m.MoveAlong(point, point.position + (corner - point.position) * (step / distance));
            step = 0;
        }
    }
    Place(point);
    const glm::vec3 moved(point.position.x - start.x, 0, point.position.z - start.z);
    // An agent that barely moved has no usable direction, so it keeps its rotation.
    if (updateRotation && glm::dot(moved, moved) > 1e-10f) {
        transform().SetRotation(
            RotateTowards(transform().rotation(), LookRotation(moved), angularSpeed * deltaTime));
        transformVersion_ = transform().version();
    }
}

void NavAgent::OnEnable() {
    located_ = false;
    if (!Join<NavSystem>(*this)) return;
    // Snaps the transform onto the mesh at once when a mesh point is near enough.
    if (Locate()) Place(point_);
}

void NavAgent::OnDisable() {
    Leave<NavSystem>(*this);
    corners_.clear();
    located_ = false;
}

KESTRUM_REGISTER(NavAgent, Component, "NavAgent")

}  // namespace engine
