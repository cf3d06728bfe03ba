#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class Key, class Blend>
auto SampleKeys(const std::vector<Key>& keys, float time, Blend blend) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const Key& before = *(after - 1);
    const float span = after->time - before.time;
    return blend(before.value, after->value, span > 0 ? (time - before.time) / span : 1.f);
}

template <class Key>
bool SortByTime(std::vector<Key>& keys) {
    auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), earlier)) return true;
    std::stable_sort(keys.begin(), keys.end(), earlier);
    return false;
}

}  // namespace

glm::quat BlendRotations(const glm::quat& from, const glm::quat& to, float t) {
    constexpr float kCloseCosine = 0.998f;  // rotations within about 7 degrees of each other
    const float cosine = glm::dot(from, to);
    const glm::quat target = cosine < 0 ? -to : to;
    if (std::abs(cosine) > kCloseCosine) return glm::normalize(from + (target - from) * t);
    return glm::slerp(from, target, t);
}

BonePose BoneCurve::Sample(float time, const BonePose& rest) const {
    BonePose pose = rest;
    if (!positions.empty())
        pose.position = SampleKeys(
            positions, time, [](const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; });
    if (!rotations.empty())
        pose.rotation = SampleKeys(rotations, time, [](const glm::quat& a, const glm::quat& b, float t) {
            return BlendRotations(a, b, t);
        });
    return pose;
}

bool BoneCurve::SortKeys() {
    const bool positionsSorted = SortByTime(positions);
    return SortByTime(rotations) && positionsSorted;
}

float AnimationClip::ClipTime(float elapsed) const {
    if (length <= 0) return 0;
    if (!loop) return std::min(elapsed, length);
    const float wrapped = std::fmod(elapsed, length);
    return wrapped < 0 ? wrapped + length : wrapped;
}

KESTRUM_REGISTER(AnimationClip, DataAsset, "AnimationClip")

}  // namespace engine
