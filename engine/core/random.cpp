/*
 * Expands one 64-bit seed into four 32-bit state words and shapes the words drawn from them into
 * floats, integers and points. Every draw goes through NextUInt, which advances that shared state,
 * so a result depends on the seed and on the draws made since. The two point functions take two
 * draws each, so adding or reordering a call shifts what follows.
 */
#include "engine/core/random.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216, still
// below 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
    // 24 bits over the closed interval, so max itself can come up.
    const float t = static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    // Returns without a draw, so the sequence does not advance.
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // The high half of draw times span is the offset: span 10 and draw 0x80000000 give 5.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

glm::vec2 Random::InsideUnitCircle() {
    // Square root of a uniform radius gives a uniform density over the disc.
    const float r = std::sqrt(Value());
    const float a = Value() * 2.f * std::numbers::pi_v<float>;
    return {r * std::cos(a), r * std::sin(a)};
}

glm::vec3 Random::OnUnitSphere() {
    // Uniform height gives uniform area on a sphere.
    const float z = Range(-1.f, 1.f);
    const float a = Value() * 2.f * std::numbers::pi_v<float>;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace engine
