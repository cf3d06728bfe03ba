#pragma once
#include <glm/vec3.hpp>

#include "engine/core/transform.h"

namespace Kestrum::Fsm2::Behaviours::Ai {

// Something an agent can chase.
class IAiTarget {
public:
    virtual ~IAiTarget() = default;
    virtual bool isAlive() const = 0;
    virtual engine::Transform& transform() const = 0;
    virtual glm::vec3 position() const = 0;
};

// How an agent sees its target; held as a value var of the agent's SharedObject.
class IAiTargetFinder {
public:
    virtual ~IAiTargetFinder() = default;
    // Null when there is nothing to chase at all.
    virtual IAiTarget* target() = 0;
    virtual bool hasTarget() = 0;
};

class AiTargetExtension {
public:
    // False for no target, else whether it is alive.
    static bool IsAlive(const IAiTarget* target) { return target && target->isAlive(); }
};

}  // namespace Kestrum::Fsm2::Behaviours::Ai
