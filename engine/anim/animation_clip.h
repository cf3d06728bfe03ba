#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/content/data_asset.h"
#include "engine/core/reflect.h"

namespace engine {

struct PositionKey {
    float time = 0;
    glm::vec3 value{0};
    static void Reflect(FieldList<PositionKey>& f) {
        f.Add("time", &PositionKey::time).Add("value", &PositionKey::value);
    }
};

struct RotationKey {
    float time = 0;
    glm::quat value{1, 0, 0, 0};
    static void Reflect(FieldList<RotationKey>& f) {
        f.Add("time", &RotationKey::time).Add("value", &RotationKey::value);
    }
};

// Spherical interpolation along the shorter arc; close rotations blend linearly, which differs from the
// spherical result by far less than a hundredth of a degree and costs no trigonometry.
glm::quat BlendRotations(const glm::quat& from, const glm::quat& to, float t);

// One blend of BlendRotations with what does not depend on how far along it is worked out once: a pair of
// keys is sampled many frames in a row.
class RotationBlend {
public:
    RotationBlend() = default;
    RotationBlend(const glm::quat& from, const glm::quat& to);
    bool Joins(const glm::quat& from, const glm::quat& to) const { return from == from_ && to == to_; }
    glm::quat At(float t) const;

private:
    glm::quat from_{1, 0, 0, 0}, to_{1, 0, 0, 0};
    glm::quat target_{1, 0, 0, 0};  // `to` on the shorter arc's side
    bool close_ = true;
    float angle_ = 0, sinAngle_ = 0;
};

struct BonePose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

// The keys of one bone (by name); a bone without keys of a kind keeps that part of its pose.
struct BoneCurve {
    std::string bone;
    std::vector<PositionKey> positions;
    std::vector<RotationKey> rotations;

    // Where the last sample fell, so the next one at a nearby time finds its keys at once.
    struct Cursor {
        size_t position = 0, rotation = 0;  // index of the key before
        RotationBlend blend;
    };

    // Linear between keys (spherical for rotations), held before the first key and after the last.
    BonePose Sample(float time, const BonePose& rest, Cursor& cursor) const;
    // One kind of key alone, which must have at least one key.
    glm::vec3 PositionAt(float time, Cursor& cursor) const;
    glm::quat RotationAt(float time, Cursor& cursor) const;
    BonePose Sample(float time, const BonePose& rest) const {
        Cursor fresh;
        return Sample(time, rest, fresh);
    }
    // Sorts keys authored out of order; false when there was any.
    bool SortKeys();

    static void Reflect(FieldList<BoneCurve>& f) {
        f.Add("bone", &BoneCurve::bone)
            .Add("positions", &BoneCurve::positions)
            .Add("rotations", &BoneCurve::rotations);
    }
};

// Keyframed local positions and rotations of named bones; a data asset, so controllers share one clip.
class AnimationClip : public DataAsset {
public:
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<BoneCurve> bones;

    // Where in the clip a state is after playing it for `elapsed` seconds: wrapped when looping, held at the
    // end otherwise.
    float ClipTime(float elapsed) const;

    static void Reflect(FieldList<AnimationClip>& f) {
        f.Add("name", &AnimationClip::name)
            .Add("length", &AnimationClip::length)
            .Add("loop", &AnimationClip::loop)
            .Add("bones", &AnimationClip::bones);
    }
};

}  // namespace engine
