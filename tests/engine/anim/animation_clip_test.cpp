#include <gtest/gtest.h>

#include <memory>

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

TEST(AnimationClip, AZeroLengthClipStaysAtItsStart) {
    const auto clip = Rise(true);
    clip->length = 0;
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
    EXPECT_FALSE(bone.SortKeys());
    EXPECT_EQ(bone.positions[0].time, 0);
    EXPECT_NEAR(bone.Sample(0.5f, {}).position.y, 0.5f, 1e-5f);
    EXPECT_TRUE(bone.SortKeys());
}

struct Blend {
    const char* name;
    float fromYaw;
    float toYaw;
    float t;
    float expectedYaw;
};

TEST(AnimationClip, RotationsBlendAlongTheShorterArcCloseOrFar) {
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
        EXPECT_NEAR(glm::length(blended), 1, 1e-5f);
    }
    // The same rotation written with the opposite sign blends as itself.
    const glm::quat q = engine::EulerDegrees({0, 40, 0});
    EXPECT_NEAR(engine::AngleDegrees(engine::BlendRotations(q, -q, 0.5f), q), 0, 1e-2f);
}

}  // namespace
