#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A seedable uniform source (xoshiro128**), the same sequence on every platform for the same seed.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // Uniform in [0, 1).
    float Value();
    // Uniform in [min, max] for floats.
    float Range(float min, float max);
    // Uniform in [min, max) for integers; min when max <= min.
    int Range(int min, int max);
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();

private:
    uint32_t s_[4];
};

}  // namespace engine
