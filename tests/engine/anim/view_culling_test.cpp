/*
 * Checks that a controller stops writing its pose while the renderers below it are out of the
 * camera's view, and that its time runs on meanwhile. The first tests watch the arm, whose x is
 * ten times the clip time, so x tells when the last pose was written. The later ones use
 * RendererSpheres directly: Collect gathers an object's renderers and AnyInView checks them
 * against the camera's current view. Where the view cannot be judged, the controller has to play
 * as usual.
 */
#include "engine/anim/view_culling.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "anim_fixture.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/visual/mesh_renderer.h"

namespace {

// A camera at the origin looking along +z (60 degrees vertically, square screen), and a unit box on the
// character's hand.
class ViewCulling : public test::AnimFixture {
protected:
    // The flag is there for the parameterised tests below, which need a character without any
    // renderer.
    explicit ViewCulling(bool withBox = true) {
        engine.Add(std::make_unique<engine::CameraBrain>());
        auto& eye = scene->CreateObject("Eye");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<engine::Camera>();
        if (withBox) box = &hand->AddComponent<engine::MeshRenderer>();
        animator->cullOffScreen = true;
        // Arm goes from x = 0 to x = 10 over a second.
        engine::AnimationClip& ramp = *clips.emplace_back(std::make_unique<engine::AnimationClip>());
        ramp.length = 1;
        engine::BoneCurve curve;
        curve.bone = "Arm";
        curve.positions = {{0, {0, 0, 0}}, {1, {10, 0, 0}}};
        ramp.bones.push_back(curve);
        // Replaces the fixture's states, so the ramp is the only one that can play.
        graph.states = {test::State("Ramp", ramp)};
        character->transform().SetPosition({0, 0, 20});
    }
    void PlaceCharacter(const glm::vec3& p) { character->transform().SetPosition(p); }

    engine::Camera* camera = nullptr;
    engine::MeshRenderer* box = nullptr;
};

TEST_F(ViewCulling, OffScreenThePoseWaitsAndComesBackAsIfItHadPlayed) {
    Start();
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->transform().localPosition().x, 1, 1e-5f);
    PlaceCharacter({0, 0, -20});  // behind the camera
    animator->Advance(0.2f);
    animator->Advance(0.2f);
    // Still the pose from 0.1 s, while the clock below has gone on to 0.5 s.
    EXPECT_NEAR(arm->transform().localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(animator->currentStateTime(), 0.5f, 1e-5f);
    PlaceCharacter({0, 0, 20});
    // Back in view the pose jumps to the time reached, 0.6 s and so x = 6. Resuming from the last
    // written pose would give 2.
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->transform().localPosition().x, 6, 1e-5f);
}

// One reason why visibility cannot be decided. Each row of the table turns off exactly one of the
// three flags.
struct Unjudged {
    const char* name;
    bool cull, camera, renderer;
};

class CannotJudge : public ViewCulling, public testing::WithParamInterface<Unjudged> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam can be used this
    // early.
    CannotJudge() : ViewCulling(GetParam().renderer) {}
};

TEST_P(CannotJudge, ItAlwaysPlays) {
    animator->cullOffScreen = GetParam().cull;
    camera->SetEnabled(GetParam().camera);
    // Behind the camera, where culling would hold the arm at 0 if it took effect.
    PlaceCharacter({0, 0, -20});
    Start();
    animator->Advance(0.3f);
    EXPECT_NEAR(arm->transform().localPosition().x, 3, 1e-5f);
}

// The row's name becomes part of the test's name, so it has to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, CannotJudge,
                         testing::Values(Unjudged{"CullingOff", false, true, true},
                                         Unjudged{"NoMainCamera", true, false, true},
                                         Unjudged{"NoRendererBelow", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewCulling, AHiddenRendererIsOutOfView) {
    Start();
    // The box is still in front of the camera, but a disabled renderer does not count, so the arm
    // must not move at all.
    box->SetEnabled(false);
    animator->Advance(0.3f);
    EXPECT_EQ(arm->transform().localPosition().x, 0);
    box->SetEnabled(true);
    // 0.3 s passed unseen and 0.1 s more makes 0.4 s, so x = 4.
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->transform().localPosition().x, 4, 1e-5f);
}

// The box's sphere (radius sqrt(3)/2 at scale 1) against the view volume, near plane 0.3, far plane 1000.
TEST_F(ViewCulling, ARendererCountsAsInViewWhileItsSphereMeetsTheVolume) {
    Start();
    struct Case {
        glm::vec3 position;
        float scale;
        bool inView;
    };
    const float top = 10 * std::tan(glm::radians(30.f));  // the upper and lower planes' y at z = 10
    const float side = top * camera->aspect();
    // The side planes slant by 30 degrees, so an offset along y or x counts only cos(30) of its
    // length: 0.8 is 0.69 away and touches the radius of 0.87, while 1.2 is 1.04 away and misses.
    // At scale 4 the radius is 3.46 and the same 1.2 is in view. Near and far are measured
    // straight along z: -0.5 is 0.8 from the near plane, and 1001 is 1 beyond the far one.
    const Case cases[] = {
        {{0, 0, 10}, 1, true},         {{0, 0, -10}, 1, false},          {{0, 0, -0.5f}, 1, true},
        {{0, top + 0.8f, 10}, 1, true}, {{0, top + 1.2f, 10}, 1, false},   {{0, -top - 1.2f, 10}, 1, false},
        {{0, top + 1.2f, 10}, 4, true}, {{side + 1.2f, 0, 10}, 1, false}, {{-side - 0.5f, 0, 10}, 1, true},
        {{0, 0, 1000.8f}, 1, true},    {{0, 0, 1001}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y << ", " << c.position.z
                                        << " scale " << c.scale);
        engine::SceneObject& object = engine.activeScene()->CreateObject("Probe");
        object.transform().SetPosition(c.position);
        object.transform().SetLocalScale(glm::vec3(c.scale));
        object.AddComponent<engine::MeshRenderer>();
        engine::RendererSpheres spheres;
        spheres.Collect(object);
        EXPECT_EQ(spheres.AnyInView(*camera), c.inView);
        // Removed before the next case, so the probes do not pile up in the scene.
        engine.Destroy(object);
    }
}

// A call stops at the first renderer in view; those after it must not keep a verdict from an older view.
TEST_F(ViewCulling, AVerdictFromAnOlderViewIsNotReused) {
    Start();
    engine::SceneObject& root = engine.activeScene()->CreateObject("Probes");
    engine::SceneObject& first = root.AddChild("First");
    engine::SceneObject& second = root.AddChild("Second");
    first.AddComponent<engine::MeshRenderer>();
    second.AddComponent<engine::MeshRenderer>();
    first.transform().SetPosition({0, 0, -10});  // both behind the camera
    second.transform().SetPosition({0, 0, -10});
    engine::RendererSpheres spheres;
    spheres.Collect(root);
    // Both renderers are now judged out of view, which is the old verdict that must not survive.
    ASSERT_FALSE(spheres.AnyInView(*camera));
    camera->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));  // turned round
    ASSERT_TRUE(spheres.AnyInView(*camera));  // the first is in view now
    // The camera has not moved since the last call, which ended at the first renderer without
    // judging the second. Reusing the second's earlier verdict would give false here.
    first.transform().SetPosition({0, 0, 10});  // behind again; the second still in view
    EXPECT_TRUE(spheres.AnyInView(*camera));
}

}  // namespace
