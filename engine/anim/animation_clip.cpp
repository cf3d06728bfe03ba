#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Below this many turns of a clip, wrapping a time needs no fmod (see ClipTime).
constexpr double kExactTurns = 1 << 28;

// The key before `time` (the last one at or before it), or null where a key is held: before the first key,
// from the last on (and for a time that is no number). The cursor's key is tried first.
template <class Key>
const Key* KeyBefore(const std::vector<Key>& keys, float time, size_t& cursor) {
    if (cursor + 1 < keys.size() && keys[cursor].time <= time && time < keys[cursor + 1].time) return &keys[cursor];
    if (time < keys.front().time || !(time < keys.back().time)) return nullptr;
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    cursor = static_cast<size_t>(after - keys.begin()) - 1;
    return &keys[cursor];
}

// How far `time` is from the key before to the one after.
template <class Key>
float Between(const Key& before, float time) {
    const Key& after = *(&before + 1);
    const float span = after.time - before.time;
    return span > 0 ? (time - before.time) / span : 1.f;
}

template <class Key>
bool SortByTime(std::vector<Key>& keys) {
    auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), earlier)) return true;
    std::stable_sort(keys.begin(), keys.end(), earlier);
    return false;
}

}  // namespace

RotationBlend::RotationBlend(const glm::quat& from, const glm::quat& to) : from_(from), to_(to) {
    constexpr float kCloseCosine = 0.998f;  // rotations within about 7 degrees of each other
    const float cosine = glm::dot(from, to);
    target_ = cosine < 0 ? -to : to;
    close_ = std::abs(cosine) > kCloseCosine;
    if (close_) return;
    // As glm::slerp on the shorter arc's side, whose cosine is never near 1 here.
    angle_ = std::acos(std::abs(cosine));
    sinAngle_ = std::sin(angle_);
}

glm::quat RotationBlend::At(float t) const {
    if (close_) return glm::normalize(from_ + (target_ - from_) * t);
    return (std::sin((1.f - t) * angle_) * from_ + std::sin(t * angle_) * target_) / sinAngle_;
}

glm::quat BlendRotations(const glm::quat& from, const glm::quat& to, float t) {
    return RotationBlend(from, to).At(t);
}

BonePose BoneCurve::Sample(float time, const BonePose& rest, Cursor& cursor) const {
    BonePose pose = rest;
    if (!positions.empty()) pose.position = PositionAt(time, cursor);
    if (!rotations.empty()) pose.rotation = RotationAt(time, cursor);
    return pose;
}

glm::vec3 BoneCurve::PositionAt(float time, Cursor& cursor) const {
    if (const PositionKey* before = KeyBefore(positions, time, cursor.position)) {
        const glm::vec3& a = before->value;
        return a + ((before + 1)->value - a) * Between(*before, time);
    }
    return time < positions.front().time ? positions.front().value : positions.back().value;
}

glm::quat BoneCurve::RotationAt(float time, Cursor& cursor) const {
    if (const RotationKey* before = KeyBefore(rotations, time, cursor.rotation)) {
        const glm::quat& to = (before + 1)->value;
        if (!cursor.blend.Joins(before->value, to)) cursor.blend = RotationBlend(before->value, to);
        return cursor.blend.At(Between(*before, time));
    }
    return time < rotations.front().time ? rotations.front().value : rotations.back().value;
}

bool BoneCurve::SortKeys() {
    const bool positionsSorted = SortByTime(positions);
    return SortByTime(rotations) && positionsSorted;
}

float AnimationClip::ClipTime(float elapsed) const {
    if (length <= 0) return 0;
    if (!loop) return std::min(elapsed, length);
    // fmod's exact answer without the call. Below kExactTurns the whole turns times the length, and the
    // remainder, are exact in double; and the quotient's rounding error (under 2^-25) is smaller than its
    // distance from any whole number it is not (over 2^-24: time and turns both count the length's last
    // bit), so truncating it counts the very turns fmod takes away.
    const double time = elapsed, turn = length;
    if (const double turns = time / turn; turns >= 0 && turns < kExactTurns)
        return static_cast<float>(time - static_cast<double>(static_cast<int64_t>(turns)) * turn);
    const float wrapped = std::fmod(elapsed, length);
    return wrapped < 0 ? wrapped + length : wrapped;
}

KESTRUM_REGISTER(AnimationClip, DataAsset, "AnimationClip")

}  // namespace engine
