/*
 * Checks how a clip turns elapsed time into a pose. ClipTime first maps elapsed time into the
 * clip, by wrapping or holding, and a bone's Sample then blends the keys around that time, falling
 * back to a rest pose for channels without keys. The tests compare these steps with simple
 * calculations of their own: fmod for wrapping, and a direct blend of neighbouring keys for
 * sampling through a carried cursor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/math.h"

namespace {

// One bone rising from y = 0 at 0 s to y = 1 at 1 s, turning 0 -> 90 degrees about y over the same second.
std::unique_ptr<engine::AnimationClip> Rise(bool loop) {
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->length = 1;
    clip->loop = loop;
    engine::BoneCurve bone;
    bone.bone = "Arm";
    bone.positions = {{0, {0, 0, 0}}, {1, {0, 1, 0}}};
    bone.rotations = {{0, engine::EulerDegrees({0, 0, 0})}, {1, engine::EulerDegrees({0, 90, 0})}};
    clip->bones.push_back(bone);
    return clip;
}

// `height` stands for the rotation too: both channels run linearly over the same second, so the
// expected yaw is 90 times the height.
struct Sampling {
    const char* name;
    bool loop;
    float elapsed;
    float height;
};

TEST(AnimationClip, LoopingClipsWrapAndOthersHoldTheirLastKey) {
    const Sampling cases[] = {
        {"start", false, 0, 0},
        {"between keys", false, 0.25f, 0.25f},
        {"at the end", false, 1, 1},
        {"held after the end", false, 3.5f, 1},
        {"looping, first pass", true, 0.75f, 0.75f},
        {"looping, wrapped", true, 1.25f, 0.25f},
        {"looping, many passes", true, 7.5f, 0.5f},
    };
    for (const Sampling& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = Rise(c.loop);
        const engine::BonePose pose = clip->bones[0].Sample(clip->ClipTime(c.elapsed), {});
        EXPECT_NEAR(pose.position.y, c.height, 1e-5f);
        EXPECT_NEAR(engine::ToEulerDegrees(pose.rotation).y, 90 * c.height, 1e-2f);
    }
}

// The wrapped time is fmod's remainder to the bit: exact multiples, a hair either side of them, times the
// frame steps reach, huge and negative ones.
TEST(AnimationClip, ALoopingClipWrapsTimeExactlyAsTheRemainderDoes) {
    const auto clip = Rise(true);
    // Lengths such as 0.6 and 0.9 have no exact float value, so multiples of them are rounded and
    // may land just beside a true multiple, where a wrong wrap is most likely.
    for (const float length : {1.f, 0.6f, 1.6f, 0.9f, 2.f, 1e-3f, 7.3e4f}) {
        clip->length = length;
        std::vector<float> times = {0, -0.f, length, 3 * length, 1e9f, 3e38f, -0.25f, -5 * length};
        for (int k = 1; k < 400; k += 7) {
            const float multiple = static_cast<float>(k) * length;
            times.insert(times.end(), {multiple, std::nextafter(multiple, 0.f), std::nextafter(multiple, 1e30f)});
        }
        float frames = 0;
        // The steps are summed one by one, so the times carry the same piled-up rounding as a
        // clock advanced frame by frame.
        for (int i = 0; i < 1000; ++i) times.push_back(frames += 1.f / 60);
        for (const float t : times) {
            // fmod keeps the sign of the time, so a negative remainder is raised by one length:
            // -0.25 with length 1 becomes 0.75. At -5 the remainder is -0, which is not below zero
            // and stays as it is.
            float want = std::fmod(t, length);
            if (want < 0) want += length;
            SCOPED_TRACE(::testing::Message() << "length " << length << ", time " << t);
            const float got = clip->ClipTime(t);
            // The sign is compared separately because 0 and -0 count as equal in the next check.
            EXPECT_EQ(std::signbit(got), std::signbit(want));
            EXPECT_EQ(got, want);
        }
    }
}

TEST(AnimationClip, AZeroLengthClipStaysAtItsStart) {
    const auto clip = Rise(true);
    clip->length = 0;
    // fmod by zero gives NaN, so a clip without length needs this result of its own.
    EXPECT_EQ(clip->ClipTime(5), 0);
}

TEST(AnimationClip, MissingChannelsKeepTheRestPose) {
    engine::BoneCurve onlyTurns;
    onlyTurns.bone = "Arm";
    onlyTurns.rotations = {{0, engine::EulerDegrees({0, 30, 0})}};
    const engine::BonePose rest{.position = {1, 2, 3}, .rotation = {1, 0, 0, 0}};
    const engine::BonePose pose = onlyTurns.Sample(0.5f, rest);
    EXPECT_EQ(pose.position, rest.position);
    EXPECT_NEAR(engine::ToEulerDegrees(pose.rotation).y, 30, 1e-3f);
}

TEST(AnimationClip, KeysOutOfOrderAreSortedAndReported) {
    engine::BoneCurve bone;
    bone.bone = "Arm";
    bone.positions = {{1, {0, 1, 0}}, {0, {0, 0, 0}}};
    // False means the keys had to be reordered. The second call below finds them in order and
    // returns true.
    EXPECT_FALSE(bone.SortKeys());
    EXPECT_EQ(bone.positions[0].time, 0);
    EXPECT_NEAR(bone.Sample(0.5f, {}).position.y, 0.5f, 1e-5f);
    EXPECT_TRUE(bone.SortKeys());
}

// One cursor carried through jumps back, wraps, holds and an edit of the keys samples the keys around each
// time, as blending them directly does.
TEST(AnimationClip, ACarriedCursorSamplesTheKeysAroundEachTime) {
    constexpr float kStep = 0.25f;  // five keys, 0 to 1 s
    engine::BoneCurve bone;
    bone.bone = "Arm";
    for (int k = 0; k <= 4; ++k) {
        const float t = kStep * k;
        // Squared heights give each pair of keys a different slope, so blending the wrong pair
        // shows up as a wrong height.
        bone.positions.push_back({t, {0, t * t, 0}});
        // The yaws are 0, 160, -320, 480 and -640 degrees. Taken the shorter way, neighbours lie
        // 160, 120, 80 and 40 degrees apart, so an arc remembered from another pair gives a
        // visibly wrong rotation.
        bone.rotations.push_back({t, engine::EulerDegrees({0, 160.f * k * (k % 2 ? 1 : -1), 0})});
    }
    auto expected = [&](float t) {
        // For t = 0.6, t / kStep is 2.4, so the keys at 0.5 and 0.75 are blended with f = 0.4: the
        // height is 0.25 + 0.3125 x 0.4 = 0.375.
        const int before = std::clamp(static_cast<int>(std::floor(t / kStep)), 0, 4);
        // Outside the keys the nearest end is held. Without this, a time of 1 or more would read a
        // sixth key that does not exist.
        if (t < 0 || before == 4) {
            const size_t held = t < 0 ? 0 : 4;
            return engine::BonePose{bone.positions[held].value, bone.rotations[held].value};
        }
        const float f = (t - kStep * before) / kStep;
        const glm::vec3 a = bone.positions[before].value, b = bone.positions[before + 1].value;
        return engine::BonePose{
            a + (b - a) * f,
            engine::BlendRotations(bone.rotations[before].value, bone.rotations[before + 1].value, f)};
    };
    engine::BoneCurve::Cursor cursor;
    // The order matters: it has steps back, a repeated time, times before the first and after the
    // last key, and 0.26 followed by 0.24 to cross the key at 0.25 backwards.
    const float times[] = {0.1f, 0.6f, 0.3f, 0.3f, -1, 0.9f, 1, 4, 0.5f, 0.26f, 0.24f, 0.74f};
    for (int pass = 0; pass < 2; ++pass) {
        for (float t : times) {
            SCOPED_TRACE(::testing::Message() << "pass " << pass << ", t " << t);
            const engine::BonePose pose = bone.Sample(t, {}, cursor);
            const engine::BonePose want = expected(t);
            EXPECT_NEAR(glm::distance(pose.position, want.position), 0, 1e-6f);
            // Either sign is the same rotation; an angle from acos would be too coarse this close.
            const glm::quat& q = pose.rotation;
            EXPECT_NEAR(std::min(glm::length(q - want.rotation), glm::length(q + want.rotation)), 0, 1e-5f);
        }
        // Keys edited in place: the cursor's remembered arc no longer applies.
        for (engine::RotationKey& key : bone.rotations) key.value = engine::EulerDegrees({0, 0, 70 * key.time});
    }
}

struct Blend {
    const char* name;
    float fromYaw;
    float toYaw;
    float t;
    float expectedYaw;
};

TEST(AnimationClip, RotationsBlendAlongTheShorterArcCloseOrFar) {
    // A third of the way from 10 to 16 is 12. From -80 to 80 the way through zero is 160 degrees
    // and the other way round 200, so the halfway point is 0 and not 180.
    const Blend cases[] = {
        {"close", 0, 5, 0.5f, 2.5f},
        {"close, a third of the way", 10, 16, 1.f / 3, 12},
        {"far", 0, 90, 0.25f, 22.5f},
        {"across zero the short way", 10, -10, 0.5f, 0},
        {"half turn less a little", -80, 80, 0.5f, 0},
    };
    for (const Blend& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat blended = engine::BlendRotations(engine::EulerDegrees({0, c.fromYaw, 0}),
                                                         engine::EulerDegrees({0, c.toYaw, 0}), c.t);
        EXPECT_NEAR(engine::ToEulerDegrees(blended).y, c.expectedYaw, 1e-2f);
        // Blending the components alone would shorten the quaternion, so the result must come back
        // at unit length.
        EXPECT_NEAR(glm::length(blended), 1, 1e-5f);
    }
    // The same rotation written with the opposite sign blends as itself.
    const glm::quat q = engine::EulerDegrees({0, 40, 0});
    // Halfway between q and -q the plain average is zero, which is no rotation at all, so one sign
    // has to be flipped before blending.
    EXPECT_NEAR(engine::AngleDegrees(engine::BlendRotations(q, -q, 0.5f), q), 0, 1e-2f);
}

}  // namespace
