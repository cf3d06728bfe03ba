/*
 * Checks what world.Raycast reports: which collider is hit, at what point, with which normal and
 * distance, and which body it belongs to. A table of rays runs against one fixed row of three
 * boxes, one test per row. The tests after it build their own scenes for child colliders,
 * colliders added late, scaled parents and moving transforms. A ray is cast only after Start(),
 * and after a transform has been changed the tests call Run() first, so that the change has
 * reached the world.
 */
#include "physics_scene.h"

namespace {

constexpr int kWallLayer = 3;
// A mask holds one bit per layer: layer 3 becomes 1u << 3 = 8, so a ray with this mask passes
// through the boxes on Default, layer 0.
constexpr uint32_t kWallsOnly = 1u << kWallLayer;
constexpr uint32_t kDefaultOnly = 1u << 0;

// One ray and the hit it must give. Rows with a null expectedObject leave point and normal empty,
// as the test returns before it reads them. The expected distance is not stored but worked out
// from origin and point.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    // A length in world units, whatever the length of direction: the row with direction {5, 0, 0}
    // and a limit of 3.5 must hit the crate at x 3 and report a distance of 3, not 3 / 5 = 0.6.
    float maxDistance;
    uint32_t mask;
    engine::TriggerHits triggers;
    const char* expectedObject;  // nullptr: no hit
    glm::vec3 point;
    glm::vec3 normal;
};

// Along +x from the origin: a trigger box spanning x 1..2 (Default), a crate spanning 3..4 (Default) and a
// wall spanning 6..7 on its own layer. The crate's face towards the origin is at x 3.
const RayCase kRayCases[] = {
    {"NearestSolidPastTheTrigger",
     {0, 0, 0},
     {1, 0, 0},
     100,
     engine::kAllLayers,
     engine::TriggerHits::Ignore,
     "Crate",
     {3, 0, 0},
     {-1, 0, 0}},
    {"TriggerWhenAskedFor",
     {0, 0, 0},
     {1, 0, 0},
     100,
     engine::kAllLayers,
     engine::TriggerHits::Collide,
     "Zone",
     {1, 0, 0},
     {-1, 0, 0}},
    {"MaskSkipsTheCrate",
     {0, 0, 0},
     {1, 0, 0},
     100,
     kWallsOnly,
     engine::TriggerHits::Ignore,
     "Wall",
     {6, 0, 0},
     {-1, 0, 0}},
    {"MaskWithoutAnyTarget",
     {10, 0, 0},
     {-1, 0, 0},
     100,
     1u << 5,
     engine::TriggerHits::Collide,
     nullptr,
     {},
     {}},
    {"FromBehindHitsTheFarFace",
     {10, 0, 0},
     {-1, 0, 0},
     100,
     kDefaultOnly,
     engine::TriggerHits::Ignore,
     "Crate",
     {4, 0, 0},
     {1, 0, 0}},
    {"ShortOfTheCrate",
     {0, 0, 0},
     {1, 0, 0},
     2.9f,
     engine::kAllLayers,
     engine::TriggerHits::Ignore,
     nullptr,
     {},
     {}},
    {"UnnormalisedDirection",
     {0, 0, 0},
     {5, 0, 0},
     3.5f,
     engine::kAllLayers,
     engine::TriggerHits::Ignore,
     "Crate",
     {3, 0, 0},
     {-1, 0, 0}},
    {"SlantedOntoTheTop",
     {3.5f, 5, 0},
     {0, -1, 0},
     100,
     engine::kAllLayers,
     engine::TriggerHits::Ignore,
     "Crate",
     {3.5f, 0.5f, 0},
     {0, 1, 0}},
    {"ZeroDirection",
     {0, 0, 0},
     {0, 0, 0},
     100,
     engine::kAllLayers,
     engine::TriggerHits::Collide,
     nullptr,
     {},
     {}},
    {"ZeroDistance",
     {0, 0, 0},
     {1, 0, 0},
     0,
     engine::kAllLayers,
     engine::TriggerHits::Collide,
     nullptr,
     {},
     {}},
};

// Joins the physics fixture to a table row, so that every row runs in a scene of its own.
class Rays : public test::PhysicsScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, NearestHitOnTheMaskedLayersWithItsPointNormalAndDistance) {
    const RayCase& c = GetParam();
    test::AddBox(Object("Zone", {1.5f, 0, 0}), glm::vec3(1), true);
    test::AddBox(Object("Crate", {3.5f, 0, 0}), glm::vec3(1));
    engine::SceneObject& wall = Object("Wall", {6.5f, 0, 0});
    wall.SetLayer(kWallLayer);
    test::AddBox(wall, {1, 4, 4});
    Start();

    engine::RaycastHit hit;
    const bool found = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.triggers);
    // A mismatch ends the test here and an expected miss leaves on the next line, so hit.collider
    // is read only after a real hit.
    ASSERT_EQ(found, c.expectedObject != nullptr);
    if (!found) return;
    EXPECT_EQ(hit.collider->sceneObject().name(), c.expectedObject);
    EXPECT_NEAR(glm::distance(hit.point, c.point), 0, 1e-3);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-3);
    // For the row that starts at x 10 and meets the crate's far face at x 4 this is 6.
    EXPECT_NEAR(hit.distance, glm::distance(c.origin, c.point), 1e-3);
    // None of the three objects was given a body, so the hit names a collider but no body.
    EXPECT_EQ(hit.body, nullptr);
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, Rays, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RayScene = test::PhysicsScene;

// The crate's box spans z 4.5..5.5 and the lid, one unit nearer, spans 3.5..4.5. The lid belongs
// to the crate's body but keeps its own layer: with all layers the ray stops at the lid and still
// reports the parent's body, and with the Default mask it passes the lid and reaches the crate.
TEST_F(RayScene, HitsAChildPartOfABodyByItsOwnLayer) {
    engine::SceneObject& crate = Object("Crate", {0, 0, 5});
    test::AddBody(crate, true);
    test::AddBox(crate, glm::vec3(1));
    engine::SceneObject& lid = crate.AddChild("Lid");
    lid.transform().SetLocalPosition({0, 0, -1});
    lid.SetLayer(kWallLayer);
    test::AddBox(lid, glm::vec3(1));
    Start();

    engine::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Lid");
    EXPECT_EQ(hit.body, crate.GetComponent<engine::PhysicsBody>());
    EXPECT_NEAR(hit.point.z, 3.5f, 1e-3);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kDefaultOnly, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Crate");
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
}

TEST_F(RayScene, SeesCollidersAddedAtOnceAndCodeMovesFromTheNextStep) {
    engine::SceneObject& post = Object("Post", {0, 0, 4});
    Start();
    engine::RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
    // Added after Start() and cast at without a Run() between, so a new collider must count at
    // once. Its near face is at 4 - 0.5 = 3.5.
    test::AddBox(post, glm::vec3(1));
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3);

    post.transform().SetPosition({0, 0, 8});
    Run(0.05f);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
    // No Run() follows, so switching the object off must take its collider out of the very next
    // ray.
    post.SetActive(false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
}

TEST_F(RayScene, ScaledCollidersAreHitAtTheirScaledSurface) {
    engine::SceneObject& holder = Object("Holder", {0, 0, 10});
    // The scale sits on the parent, so both the ball's centre offset and its radius have to take
    // it over from there.
    holder.transform().SetLocalScale(glm::vec3(4));
    engine::SceneObject& ball = holder.AddChild("Ball");
    auto& sphere = test::AddSphere(ball, 0.5f);
    sphere.SetCenter({0, 0, -0.25f});
    Start();
    engine::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
    // Centre at z 10 - 4 * 0.25 = 9, radius 4 * 0.5 = 2.
    EXPECT_NEAR(hit.distance, 7, 1e-3);
}

// The world hears of moves from the transforms themselves: a parent's move, a move after other code read the
// transform's version, and a rescale all reach it by the next step.
TEST_F(RayScene, EveryMoveReachesTheWorldWhoeverReadTheTransformsMeanwhile) {
    engine::SceneObject& holder = Object("Holder", {0, 0, 4});
    engine::SceneObject& post = holder.AddChild("Post");
    test::AddBox(post, glm::vec3(1));
    Start();
    Run(0.05f);
    // A miss gives -1, which no expected distance comes near, so a lost collider fails the check.
    auto distance = [&] {
        engine::RaycastHit hit;
        return world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit) ? hit.distance : -1.f;
    };
    EXPECT_NEAR(distance(), 3.5f, 1e-3);

    // Only the parent is moved; the child's box must follow, with its near face at 6 - 0.5 = 5.5.
    holder.transform().SetPosition({0, 0, 6});
    Run(0.05f);
    EXPECT_NEAR(distance(), 5.5f, 1e-3);

    // Reading a version between the two moves and after them must not use up the news of a change.
    // The box ends at 6 + 2 = 8, so its face is at 7.5.
    post.transform().SetLocalPosition({0, 0, 1});
    (void)post.transform().version();
    post.transform().SetLocalPosition({0, 0, 2});
    (void)holder.transform().version();
    Run(0.05f);
    EXPECT_NEAR(distance(), 7.5f, 1e-3);

    holder.transform().SetLocalScale(glm::vec3(2));
    Run(0.05f);
    // Centre at z 6 + 2 * 2 = 10, half size 1.
    EXPECT_NEAR(distance(), 9, 1e-3);
}

}  // namespace
