/*
 * Checks the renderer by what it shows: each test sets up a small scene, steps the engine and
 * looks at pixels read back or at the frame's counters in renderer->stats(). Several tests draw,
 * change one thing and draw again, so that the difference can only come from that change. The
 * particle test at the end uses a fixture that also adds the particle system to the engine.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/fx/fx_system.h"
#include "engine/fx/particle_effect.h"
#include "engine/input/input.h"
#include "engine/visual/directional_light.h"
#include "engine/visual/sky.h"
#include "render_fixture.h"

namespace {

using engine::PrimitiveMesh;
using test::Rgb;

class Rendering : public test::RenderTest {};

TEST_F(Rendering, TheSunLightsTheFacesTurnedToIt) {
    auto& box = Add(PrimitiveMesh::Box, {0, 0, 0}, test::kWhite, true);
    // Turned by 45 degrees, the box points an edge at the camera, with one face to the left and
    // one to the right. The edge is at z -0.707 and the faces fall back from it, so at x 0.2 the
    // surface is at z -0.507, close to the sampled points.
    box.transform().SetEulerAngles({0, 45, 0});
    renderer->settings.sunDirection = {-1, 0, 0};  // shining from +x
    Frame();
    Rgb towards = At(PixelOf({0.2f, 0, -0.5f}));
    Rgb away = At(PixelOf({-0.2f, 0, -0.5f}));
    EXPECT_GT(towards.sum(), away.sum() + 150);
    EXPECT_GT(away.sum(), 60);  // the sky's ambient light still reaches it
}

TEST_F(Rendering, ABoxCastsAShadowOnTheGround) {
    camera->transform().SetPosition({0, 6, -6});
    camera->transform().LookAt({0, 0, 0});
    Add(PrimitiveMesh::Plane, {0, 0, 0}, test::kWhite, true);
    Add(PrimitiveMesh::Box, {0, 0.5f, 0}, test::kWhite, true);
    renderer->settings.sunDirection = {1, -1, 0};
    Frame();
    // The light falls one unit for each unit it goes along +x, so the box, 1 high with its side at
    // x 0.5, throws its shadow to x 1.5. The point at 1.2 lies inside it, and the one at -1.5 is
    // on the sunny side.
    const glm::ivec2 shaded = PixelOf({1.2f, 0, 0}), sunlit = PixelOf({-1.5f, 0, 0});
    EXPECT_LT(At(shaded).sum(), At(sunlit).sum() * 0.8f);
    // Without shadow strength the same two points must match, which shows that the shadow alone
    // made the difference.
    renderer->settings.sunShadowStrength = 0;
    Frame();
    EXPECT_NEAR(At(shaded).sum(), At(sunlit).sum(), 6);
}

TEST_F(Rendering, AnOutlineRimsTheShapeInItsColour) {
    auto& box = Add(PrimitiveMesh::Box, {0, 0, 0}, test::kRed);
    box.material.outlineWidth = 0.15f;
    box.material.outlineColor = {0, 0, 0, 1};
    Frame();
    EXPECT_GT(At(PixelOf({0, 0, -0.5f})).r, 240);
    // The front face ends at x 0.5, so 0.55 must fall on the rim, while 0.8 below is past it and
    // shows the sky.
    Rgb rim = At(PixelOf({0.55f, 0, -0.5f}));
    EXPECT_LT(rim.sum(), 30);
    EXPECT_GT(At(PixelOf({0.8f, 0, -0.5f})).sum(), 300);
}

TEST_F(Rendering, FogFadesFarSurfacesIntoTheHorizon) {
    Add(PrimitiveMesh::Box, {-1, 0, 0}, test::kRed);
    auto& farBox = Add(PrimitiveMesh::Box, {0, 0, 200}, test::kRed);
    farBox.transform().SetLocalScale(glm::vec3(30));
    Frame();
    Rgb nearPixel = At(PixelOf({-1, 0, -0.5f}));
    // The box is scaled to 30 around z 200, so its front face is at 200 - 15 = 185.
    Rgb farPixel = At(PixelOf({0.5f, 0, 185}));
    EXPECT_GT(nearPixel.r, 240);
    EXPECT_LT(nearPixel.b, 15);
    // Past the fog's end only the horizon colour is left.
    EXPECT_NEAR(farPixel.b, renderer->settings.skyHorizon.b * 255, 3);
}

// Three red boxes, two lit white ones and a red sphere make 6 instances in 3 batches, one for each
// pair of mesh and material. The disabled sphere and the inactive cone count in neither number;
// once the cone is active there are 7 instances in 4 batches.
TEST_F(Rendering, DrawsAreBatchedByMeshAndMaterial) {
    for (float x : {-1.f, 0.f, 1.f}) Add(PrimitiveMesh::Box, {x, 0, 0}, test::kRed);
    for (float x : {-1.f, 1.f}) Add(PrimitiveMesh::Box, {x, 1, 0}, test::kWhite, true);
    Add(PrimitiveMesh::Sphere, {0, -1, 0}, test::kRed);
    Add(PrimitiveMesh::Sphere, {0, -2, 0}, test::kRed).SetEnabled(false);
    auto& hidden = Add(PrimitiveMesh::Cone, {0, -2, 0}, test::kRed);
    hidden.sceneObject().SetActive(false);
    Frame();
    EXPECT_EQ(renderer->stats().meshInstances, 6u);
    EXPECT_EQ(renderer->stats().meshBatches, 3u);
    hidden.sceneObject().SetActive(true);
    Frame();
    EXPECT_EQ(renderer->stats().meshInstances, 7u);
    EXPECT_EQ(renderer->stats().meshBatches, 4u);
}

TEST_F(Rendering, ACustomMeshIsDrawnAndABrokenOneIsReportedOnce) {
    auto& good = Add(PrimitiveMesh::Custom, {0, 0, 0}, test::kRed);
    good.SetMesh({{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}}, {0, 1, 2});
    auto& bad = Add(PrimitiveMesh::Custom, {0, 0, 0}, test::kRed);
    // Index 5 points past the two vertices, so this mesh must be left out while the good one is
    // still drawn.
    bad.SetMesh({{-1, -1, 0}, {0, 1, 0}}, {0, 1, 5});
    // Two frames are drawn because a report made in each frame would show up as two problems.
    Frame();
    Frame();
    EXPECT_GT(At(PixelOf({0, 0, 0})).r, 240);
    EXPECT_EQ(renderer->stats().meshInstances, 1u);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("index 5"), std::string::npos);
    // Mended, it draws.
    bad.SetMesh({{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}}, {0, 1, 2});
    Frame();
    EXPECT_EQ(renderer->stats().meshInstances, 2u);
}

TEST_F(Rendering, BillboardsFaceTheCamera) {
    engine::Billboard spark{.position = {0, 0, 0}, .size = 1, .color = {1, 1, 1, 1}};
    camera->transform().SetEulerAngles({0, 0, 0});
    renderer->SubmitBillboards({&spark, 1});
    Frame();
    // White sums to 765 at most. The sky behind stays under 740, so this bound tells the billboard
    // from the background.
    EXPECT_GT(At(PixelOf({0, 0, 0})).sum(), 740);
    Frame();  // submissions hold for one frame
    EXPECT_LT(At(PixelOf({0, 0, 0})).sum(), 740);
}

TEST_F(Rendering, DebugLinesShowWhileTheirKeyHasSwitchedThemOn) {
    renderer->AddDebugLineSource([](std::vector<engine::DebugLine>& lines) {
        lines.push_back({{-2, 0, 0}, {2, 0, 0}, {1, 0, 0, 1}});
    });
    Frame();
    EXPECT_EQ(renderer->stats().debugLines, 0u);
    // A press switches the lines on and they stay on; the next press, further down, switches them
    // off. The key is released in between so that it counts as pressed anew.
    engine->input().Push({.type = engine::InputEvent::Type::KeyDown, .key = renderer->debugLinesKey});
    Frame();
    EXPECT_EQ(renderer->stats().debugLines, 1u);
    // The line is one pixel thick: look at the pixels around where it should be for the reddest.
    const engine::Image image = renderer->ReadPixels();
    const glm::ivec2 on = PixelOf({0.7f, 0, 0});
    // Red minus green cannot be lower than -255, so the first pixel looked at always replaces this
    // start value.
    int redness = -255;
    for (int dy = -2; dy <= 2; ++dy) {
        Rgb c = At(image, on + glm::ivec2(0, dy));
        redness = std::max(redness, c.r - c.g);
    }
    EXPECT_GT(redness, 150);
    engine->input().Push({.type = engine::InputEvent::Type::KeyUp, .key = renderer->debugLinesKey});
    engine->input().Push({.type = engine::InputEvent::Type::KeyDown, .key = renderer->debugLinesKey});
    Frame();
    EXPECT_EQ(renderer->stats().debugLines, 0u);
}

TEST_F(Rendering, TheLastEnabledDirectionalLightIsTheSun) {
    auto& box = Add(PrimitiveMesh::Box, {0, 0, 0}, test::kWhite, true);
    box.transform().SetEulerAngles({0, 45, 0});
    auto& sunObject = scene->CreateObject("Sun");
    // While the light is enabled its forward direction, +x, decides which face is bright. Once it
    // is disabled, settings.sunDirection counts, and that is set the opposite way, so the bright
    // face must change sides.
    sunObject.transform().SetRotation(engine::LookRotation({1, 0, 0}));  // shining from -x
    auto& sun = sunObject.AddComponent<engine::DirectionalLight>();
    Frame();
    const glm::ivec2 left = PixelOf({-0.2f, 0, -0.5f}), right = PixelOf({0.2f, 0, -0.5f});
    EXPECT_GT(At(left).sum(), At(right).sum() + 150);
    sun.SetEnabled(false);
    renderer->settings.sunDirection = {-1, 0, 0};
    Frame();
    EXPECT_GT(At(right).sum(), At(left).sum() + 150);
}

TEST_F(Rendering, TheLastEnabledSkyColoursTheBackgroundAndTheFog) {
    auto& farBox = Add(PrimitiveMesh::Box, {0, 0, 200}, test::kRed);
    farBox.transform().SetLocalScale(glm::vec3(30));
    // The line of sight to (0, 8, 30) climbs 8 in 35, far above the box, whose top edge climbs
    // only 15 in 190, so it meets nothing but sky.
    const glm::ivec2 far = PixelOf({0.5f, 0, 185}), empty = PixelOf({0, 8, 30});
    auto& dusk = scene->CreateObject("Dusk").AddComponent<engine::Sky>();
    dusk.top = dusk.horizon = {1, 0.5f, 0, 1};
    auto& night = scene->CreateObject("Night").AddComponent<engine::Sky>();
    night.top = night.horizon = {0, 0, 0.6f, 1};
    Frame();
    for (const glm::ivec2 p : {far, empty}) {
        const Rgb shown = At(p);
        EXPECT_LT(shown.r, 10);
        // The night sky's blue is 0.6 * 255 = 153.
        EXPECT_NEAR(shown.b, 153, 4) << "the fog and the sky take the last sky's colours";
    }
    // The earlier sky takes over again, with a green of 0.5 * 255 = 127.5, hence 128.
    night.SetEnabled(false);
    Frame();
    EXPECT_NEAR(At(far).g, 128, 4);
    dusk.SetEnabled(false);
    Frame();
    EXPECT_NEAR(At(far).b, renderer->settings.skyHorizon.b * 255, 3) << "with none the default sky shows";
}

}  // namespace

namespace {

class Particles : public test::RenderTest {
protected:
    void SetUp() override {
        // The base goes first because it creates the engine that the particle system is added to.
        test::RenderTest::SetUp();
        engine->Add(std::make_unique<engine::FxSystem>());
    }
};

TEST_F(Particles, LiveParticlesAreDrawnAsBillboardsUntilTheirEffectIsDisabled) {
    auto& object = scene->CreateObject("Sparks");
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    // No steady stream, one burst of 20 at time 0 and no speed: all the particles stay at the
    // origin, on the pixel sampled below. Equal start and end colours keep their age from changing
    // what is seen.
    effect.rateOverTime = 0;
    effect.bursts = {{.time = 0, .count = 20}};
    effect.startSpeed = 0;
    effect.startSize = 1;
    effect.startColor = effect.endColor = {1, 0.9f, 0, 1};
    effect.Play();
    Frame();
    Frame();
    // Tells a failure to emit from a failure to draw.
    ASSERT_FALSE(effect.particles().empty());
    Rgb spark = At(PixelOf({0, 0, 0}));
    EXPECT_GT(spark.r, 240);
    EXPECT_LT(spark.b, 40);
    effect.SetEnabled(false);
    Frame();
    // The sparks have no blue at all, so a strong blue here means that the sky shows again.
    EXPECT_GT(At(PixelOf({0, 0, 0})).b, 150);
}

}  // namespace
