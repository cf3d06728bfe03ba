#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavSystem;

// Keeps its object on the navigation mesh: relative moves slide along the mesh edges, and a destination is
// followed along a path at `speed`. A disabled agent neither moves nor snaps to the mesh.
class NavAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second, when it turns itself
    float radius = 0.5f;
    float height = 2;
    bool updateRotation = true;

    // Moves by a world offset, sliding along the mesh's edges; a path being followed goes on from there.
    void Move(const glm::vec3& relativeDelta);
    // Plans a path to the reachable mesh point nearest `target`; false when there is none.
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    // Puts the agent at the mesh point nearest `position`; false (and unmoved) when there is none.
    bool Warp(const glm::vec3& position);

    bool hasPath() const { return !corners_.empty(); }
    const glm::vec3& destination() const { return destination_; }
    // Along the path still to walk; 0 without a path.
    float remainingDistance() const;
    bool isOnNavMesh() const;

    // Walks the path for one frame; called by the navigation system.
    void FollowPath(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(FieldList<NavAgent>& f) {
        f.Add("speed", &NavAgent::speed)
            .Add("angularSpeed", &NavAgent::angularSpeed)
            .Add("radius", &NavAgent::radius)
            .Add("height", &NavAgent::height)
            .Add("updateRotation", &NavAgent::updateRotation);
    }

private:
    NavMesh* mesh() const;
    // Refreshes the agent's mesh point when the mesh changed or the object was moved by other code.
    bool Locate();
    void Place(const NavPoint& point);
    bool Plan();

    NavPoint point_;
    uint64_t meshGeneration_ = 0;
    uint64_t transformVersion_ = 0;
    uint64_t pathGeneration_ = 0;
    bool located_ = false;
    bool warnedOffMesh_ = false;
    glm::vec3 destination_{0};
    std::vector<glm::vec3> corners_;  // still ahead, nearest first
};

}  // namespace engine
