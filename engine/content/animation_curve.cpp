/*
 * Evaluates keyframed curves and carries them to and from JSON. The constructor and the codec both
 * check the keys with FirstOutOfOrder, so Evaluate can count on strictly ascending times and a
 * span above zero.
 */
#include "engine/content/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Index of the first key whose times are not strictly ascending, or 0 when all are.
size_t FirstOutOfOrder(const std::vector<Keyframe>& keys) {
    // The first key has none before it, which frees 0 to mean that all is well. The negated test
    // also catches a NaN time next to another key.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) return i;
    return 0;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    if (size_t i = FirstOutOfOrder(keys_))
        throw std::invalid_argument("animation curve key " + std::to_string(i) +
                                    " is not later than the one before");
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Negated so that a NaN time ends here, with the first value, and not in the search below.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (!(time < keys_.back().time)) return keys_.back().value;
    // The returns above leave a time strictly between the end keys, so next is neither the first
    // key nor the end.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the factor span. Keys (0, 0) leaving at slope 2
    // and (1, 1) arriving at slope 0 give 0.25 + 0.5 = 0.75 at time 0.5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

void Codec<AnimationCurve>::Read(AnimationCurve& curve, const Json& j, LoadContext& ctx) {
    std::vector<Keyframe> keys;
    Codec<std::vector<Keyframe>>::Read(keys, j, ctx);
    // The order check alone would let through a lone key with a NaN time, or an infinite value.
    for (size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
            !std::isfinite(k.outTangent)) {
            ctx.PushPlace(std::to_string(i));
            ctx.Fail("keyframe numbers must be finite");
        }
    }
    if (size_t i = FirstOutOfOrder(keys)) {
        ctx.PushPlace(std::to_string(i));
        ctx.Fail("keyframe times must ascend: this key is not later than the one before");
    }
    curve = AnimationCurve(std::move(keys));
}

Json Codec<AnimationCurve>::Write(const AnimationCurve& curve, SaveContext& ctx) {
    return Codec<std::vector<Keyframe>>::Write(curve.keys(), ctx);
}

}  // namespace engine
