#pragma once
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key

    static void Reflect(FieldList<Keyframe>& f) {
        f.Add("time", &Keyframe::time).Add("value", &Keyframe::value);
        f.Add("inTangent", &Keyframe::inTangent).Add("outTangent", &Keyframe::outTangent);
    }
};

// A value over time through keyframes: cubic Hermite between neighbouring keys, the end value before the
// first and after the last key. Authored as an array of keys in ascending time:
//   [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1}]
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys must be in strictly ascending time; throws std::invalid_argument otherwise.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // 0 for a curve with no keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

template <>
struct Codec<AnimationCurve> : ValueCopy<AnimationCurve> {
    static void Read(AnimationCurve& curve, const Json& j, LoadContext& ctx);
    static Json Write(const AnimationCurve& curve, SaveContext& ctx);
};

}  // namespace engine
