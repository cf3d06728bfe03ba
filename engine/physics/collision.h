#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Collider;
class PhysicsBody;

struct ContactPoint {
    glm::vec3 point{0};
    // Points from the other collider towards the receiving one.
    glm::vec3 normal{0};
    // Negative while the shapes overlap.
    float separation = 0;
};

// What a collision callback receives, seen from the receiving side.
struct Collision {
    Ref<Collider> collider;              // the other collider
    Ref<PhysicsBody> body;               // the other collider's body; absent for a static collider
    std::vector<ContactPoint> contacts;  // empty on exit
    // The receiving side's velocity minus the other side's, taken before the step that made the contact.
    glm::vec3 relativeVelocity{0};
};

}  // namespace engine
