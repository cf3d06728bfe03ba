/*
 * Builds small scenes in code, plays them through the engine frame by frame and compares where
 * bodies end up, and how fast they move, with figures worked out by hand. The tests share the
 * fixture in physics_scene.h: objects and components are set up first, Start hands the scene to
 * the engine, and Run or engine.Step advances it. Two tables feed parameterised tests, one for
 * thrown bodies and one for how many physics steps a frame takes. The rest cover kinematic bodies,
 * stacking, sleeping, changes made while the scene runs, hull colliders and a jointed chain.
 * Tolerances allow for stepped integration and contact slack, and exact comparisons are kept for
 * things that must not move at all.
 */
#include "engine/physics/joint.h"
#include "physics_scene.h"

namespace {

using Motion = test::PhysicsScene;
constexpr float kStep = engine::PhysicsWorld::kStepSeconds;

struct Launch {
    const char* name;
    glm::vec3 gravity;
    glm::vec3 from;
    glm::vec3 target;
    // Time of flight: the throw is aimed so that the body is at the target at this moment, not at
    // rest there.
    float seconds;
};

const Launch kLaunches[] = {
    {"Lob", {0, -9.81f, 0}, {0, 1, 0}, {0, 0, 12}, 2},
    {"ShortHop", {0, -9.81f, 0}, {1, 0, -1}, {-2, 0.5f, 3}, 0.5f},
    {"StrongSidewaysPull", {4, -20, 0}, {0, 5, 0}, {3, 2, 6}, 1},
};

class Ballistics : public test::PhysicsScene, public ::testing::WithParamInterface<Launch> {};

TEST_P(Ballistics, AThrownBodyArrivesWhereTheLaunchArithmeticAimsIt) {
    const Launch& l = GetParam();
    world.SetGravity(l.gravity);
    engine::SceneObject& ball = Object("Ball", l.from);
    test::AddSphere(ball, 0.1f);
    auto& body = test::AddBody(ball);
    body.SetAngularDrag(0);
    Start();
    const float t = l.seconds;
    // Solves target = from + v * t + g * t * t / 2 for v. For the lob, with t = 2, the height
    // gives (-1 + 19.62) / 2 = 9.31 and the distance 12 / 2 = 6, so v = (0, 9.31, 6). It is set
    // after Start and before the first frame, so the whole flight is simulated with it.
    body.SetVelocity((l.target - l.from - 0.5f * l.gravity * t * t) / t);
    Run(t);
    // Stepped integration runs half a step of gravity ahead of the exact curve.
    const float tolerance = 0.5f * glm::length(l.gravity) * t * kStep + 1e-3f;
    // For the lob the allowance is 0.5 * 9.81 * 2 * 0.02 + 0.001, about 0.197 units over a flight
    // of 12.
    EXPECT_LE(glm::distance(ball.transform().position(), l.target), tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, Ballistics, ::testing::ValuesIn(kLaunches),
                         [](const auto& info) { return std::string(info.param.name); });

struct Pacing {
    const char* name;
    float frameSeconds;
    int frames;
    float timeScale;
    // Expected physics steps over all the frames. Fifteen frames of 1/30 s make half a second,
    // hence 25. Each one-second frame would need 50 steps but gets 8, so two of them give 16.
    int steps;
};

// Steps follow game time at 50 per second, at most eight in one frame.
const Pacing kPacings[] = {
    {"SixtyFramesASecond", 1.f / 60, 60, 1, 50}, {"ThirtyFramesASecond", 1.f / 30, 15, 1, 25},
    {"SlowMotion", 1.f / 60, 60, 0.5f, 25},      {"Paused", 1.f / 60, 30, 0, 0},
    {"LongFramesAreCapped", 1, 2, 1, 16},
};

class StepPacing : public test::PhysicsScene, public ::testing::WithParamInterface<Pacing> {};

// Uses the falling speed as a step counter: each step adds 9.81 * 0.02 = 0.1962 downwards, so 50
// steps give 9.81. The tolerance of 0.001 is far below one step's share, so a single step too many
// or too few fails.
TEST_P(StepPacing, FallingSpeedCountsTheSteps) {
    const Pacing& p = GetParam();
    engine::SceneObject& ball = Object("Ball", {0, 1000, 0});
    test::AddSphere(ball, 0.5f);
    auto& body = test::AddBody(ball);
    Start();
    engine.time().timeScale = p.timeScale;
    for (int i = 0; i < p.frames; ++i) engine.Step(p.frameSeconds);
    EXPECT_NEAR(body.velocity().y, -9.81f * kStep * p.steps, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, StepPacing, ::testing::ValuesIn(kPacings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, ABodyWithoutGravityKeepsItsVelocityAndCodeMovesTeleportIt) {
    engine::SceneObject& puck = Object("Puck");
    test::AddSphere(puck, 0.5f);
    auto& body = test::AddBody(puck, false, false);
    Start();
    body.SetVelocity({1, 0, 0});
    body.SetAngularVelocity({0, 3, 0});
    Run(1);
    EXPECT_NEAR(puck.transform().position().x, 1, 1e-3);
    // Drag takes the fraction angularDrag off the spin per second, so after t seconds (1 - drag)^t
    // of it is left. The exponent is the one second that was run.
    EXPECT_NEAR(body.angularVelocity().y, 3 * std::pow(1 - body.angularDrag(), 1.f), 0.01f);

    // Writing the transform moves the body without touching its velocity: it goes on from the new
    // place at 1 unit a second and is at (1, 0, 10) one second later.
    puck.transform().SetPosition({0, 0, 10});
    Run(1);
    EXPECT_NEAR(glm::distance(puck.transform().position(), glm::vec3(1, 0, 10)), 0, 1e-3);
}

TEST_F(Motion, AKinematicBodyFollowsItsTransformAndPushesABodyAside) {
    test::AddBox(Object("Floor", {0, -0.5f, 0}), {20, 1, 20});
    engine::SceneObject& crate = Object("Crate", {1, 0.5f, 0});
    test::AddBox(crate, glm::vec3(1));
    test::AddBody(crate);
    engine::SceneObject& plough = Object("Plough", {-1, 0.5f, 0});
    test::AddBox(plough, glm::vec3(1));
    auto& ploughBody = test::AddBody(plough, true);
    Start();
    // The two unit boxes start with a gap of one unit, so the crate has to stay put until the
    // plough moves.
    Run(0.5f);
    EXPECT_NEAR(crate.transform().position().x, 1, 1e-2);

    // Frames at the step rate, so every step sees one move of the same length.
    for (int i = 0; i < 100; ++i) {
        // Moved through its transform alone; 0.04 units in a 0.02 s step has to be reported as a
        // velocity of 2. The gap closes after about 25 frames, and the remaining moves push the
        // crate.
        plough.transform().Translate({2 * kStep, 0, 0});
        engine.Step(kStep);
        EXPECT_NEAR(ploughBody.velocity().x, 2, 1e-3);
    }
    EXPECT_NEAR(plough.transform().position().x, 3, 1e-4);
    // The plough covers 100 * 0.04 = 4 units, from -1 to 3. Unit boxes side by side have centres
    // one unit apart, so 0.9 leaves a tenth for overlap in the contact.
    EXPECT_GT(crate.transform().position().x, plough.transform().position().x + 0.9f);
}

TEST_F(Motion, AStackOfCratesStandsStill) {
    test::AddBox(Object("Floor", {0, -0.5f, 0}), {20, 1, 20});
    std::vector<engine::SceneObject*> crates;
    for (int i = 0; i < 6; ++i) {
        // Crate i is centred at 0.5 + i, so each starts exactly touching the one below and any
        // drift comes from the simulation, not from a drop.
        crates.push_back(&Object("Crate" + std::to_string(i), {0, 0.5f + i, 0}));
        test::AddBox(*crates.back(), glm::vec3(1));
        test::AddBody(*crates.back());
    }
    Start();
    Run(4);
    for (size_t i = 0; i < crates.size(); ++i) {
        EXPECT_LT(glm::distance(crates[i]->transform().position(), glm::vec3(0, 0.5f + i, 0)), 0.02f) << i;
        EXPECT_LT(glm::length(crates[i]->GetComponent<engine::PhysicsBody>()->velocity()), 0.01f) << i;
    }
}

TEST_F(Motion, ADisabledBodyLeavesItsColliderStaticAndAMovedColliderJoinsItsNewBody) {
    engine::SceneObject& crate = Object("Crate", {0, 5, 0});
    auto& box = test::AddBox(crate, glm::vec3(1));
    auto& body = test::AddBody(crate);
    engine::SceneObject& cart = Object("Cart", {10, 5, 0});
    auto& cartBody = test::AddBody(cart);
    test::AddBox(cart, glm::vec3(1));
    engine::SceneObject& flag = Object("Flag", {20, 5, 0});
    auto& flagBox = test::AddBox(flag, glm::vec3(0.2f));
    Start();
    Run(0.2f);
    EXPECT_EQ(box.attachedBody(), &body);
    EXPECT_EQ(flagBox.attachedBody(), nullptr);

    // Both changes are made while the scene runs, and the half second after them lets them take
    // effect before the attachments and positions are read.
    body.SetEnabled(false);
    flag.transform().SetParent(&cart.transform());
    Run(0.5f);
    EXPECT_EQ(box.attachedBody(), nullptr);
    EXPECT_EQ(flagBox.attachedBody(), &cartBody);
    const float held = crate.transform().position().y;
    // The offset is taken after the flag has joined the cart, since until then the two moved
    // independently.
    const glm::vec3 onCart = flag.transform().position() - cart.transform().position();
    const float cartHeight = cart.transform().position().y;
    Run(0.5f);
    EXPECT_EQ(crate.transform().position().y, held) << "a static collider stays where it is";
    // The cart has already been falling for 0.7 s, so without drag it drops about 4.7 units in
    // this half second. One unit is enough to show that it still falls while the crate does not.
    EXPECT_LT(cart.transform().position().y, cartHeight - 1);
    EXPECT_LT(glm::distance(flag.transform().position() - cart.transform().position(), onCart), 1e-3)
        << "rides with the cart";
    engine::RaycastHit hit;
    // The crate's collider must still be found by a ray from above, although its body is disabled.
    ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, 100, engine::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &box);
}

TEST_F(Motion, TurningGravityOverWakesASleepingBody) {
    test::AddBox(Object("Floor", {0, -0.5f, 0}), {20, 1, 20});
    engine::SceneObject& crate = Object("Crate", {0, 0.5f, 0});
    test::AddBox(crate, glm::vec3(1));
    auto& body = test::AddBody(crate);
    Start();
    Run(4);
    // The test depends on this: a body still awake would react to the new gravity anyway.
    ASSERT_TRUE(body.sleeping());

    world.SetGravity({0, 9.81f, 0});
    Run(1);
    EXPECT_FALSE(body.sleeping());
    // One second at 9.81 lifts a body about 4.9 units, so 4 can only be reached if it woke almost
    // at once.
    EXPECT_GT(crate.transform().position().y, 0.5f + 4);
}

TEST_F(Motion, SwitchingKinematicOffHandsTheBodyToTheSimulation) {
    engine::SceneObject& doll = Object("Doll", {0, 10, 0});
    test::AddSphere(doll, 0.5f);
    auto& body = test::AddBody(doll, true);
    Start();
    Run(1);
    // Exact, because a kinematic body must not fall at all, even though gravity is switched on for
    // it.
    EXPECT_EQ(doll.transform().position(), glm::vec3(0, 10, 0));

    body.SetKinematic(false);
    body.SetVelocity({0, 0, 3});
    Run(1);
    EXPECT_NEAR(doll.transform().position().z, 3, 1e-3);
    // A free fall of one second covers about 4.9 units, so the body must have been simulated for
    // nearly the whole of it.
    EXPECT_LT(doll.transform().position().y, 10 - 4.5f);
}

TEST_F(Motion, PiecesAddedAtRunTimeWithHullCollidersComeToRestOnTheFloor) {
    test::AddBox(Object("Floor", {0, -0.5f, 0}), {40, 1, 40});
    engine::SceneObject& broken = Object("Broken", {0, 3, 0});
    // The scale applies to the pieces too: unit cubes become half a unit wide, and local x of 0, 3
    // and 6 becomes 0, 1.5 and 3 in the world, so they do not touch each other at the start.
    broken.transform().SetLocalScale(glm::vec3(0.5f));
    for (int i = 0; i < 3; ++i)
        broken.AddChild("Piece" + std::to_string(i)).transform().SetLocalPosition({i * 3.f, 0, 0});
    // Started before any piece has a body or a collider, so both are added to a running scene.
    Start();

    std::vector<glm::vec3> cube;
    // The three bits of the index choose the signs of x, y and z: corner 5 is binary 101 and gives
    // (0.5, -0.5, 0.5).
    for (int corner = 0; corner < 8; ++corner)
        cube.push_back({corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f});
    for (const auto& piece : broken.children()) {
        auto& body = piece->AddComponent<engine::PhysicsBody>();
        piece->AddComponent<engine::MeshCollider>().SetVertices(cube);
        body.SetVelocity({0, 0, 1});
        body.SetAngularVelocity({1, 0, 0});
    }
    Run(5);
    for (const auto& piece : broken.children()) {
        auto* body = piece->GetComponent<engine::PhysicsBody>();
        EXPECT_LT(glm::length(body->velocity()), 0.1f) << piece->name();
        // A cube of half a unit lies on a face, its hull's thin margin included.
        EXPECT_NEAR(piece->transform().position().y, 0.25f, 0.03f) << piece->name();
    }
}

TEST_F(Motion, AHullWithTooFewVerticesWarnsAndTakesNoPart) {
    engine::SceneObject& shard = Object("Shard", {0, 0, 5});
    // Three points make a flat triangle without volume. The ray below runs straight through its
    // first corner at (0, 0, 5), so a hit would mean the hull was built after all.
    shard.AddComponent<engine::MeshCollider>().SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Start();
    Run(0.05f);
    engine::RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::kAllLayers, hit));
    ASSERT_FALSE(engine::log::Problems().empty());
    EXPECT_NE(engine::log::Problems()[0].message.find("Shard"), std::string::npos);
}

// Bones nested like a skeleton, each joined to its parent; the root is thrown as a whole.
TEST_F(Motion, AChainRagDollThrownOntoTheFloorComesToRest) {
    test::AddBox(Object("Floor", {0, -0.5f, 0}), {40, 1, 40});
    engine::SceneObject* parent = &Object("Hips", {0, 1.5f, 0});
    std::vector<engine::SceneObject*> bones{parent};
    for (int i = 1; i < 4; ++i) {
        engine::SceneObject& bone = parent->AddChild("Bone" + std::to_string(i));
        bone.transform().SetLocalPosition({0.5f, 0, 0});
        bones.push_back(&bone);
        parent = &bone;
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        auto& capsule = bones[i]->AddComponent<engine::CapsuleCollider>();
        capsule.SetAxis(engine::CapsuleAxis::X);
        capsule.SetRadius(0.1f);
        capsule.SetHeight(0.45f);
        capsule.SetCenter({0.25f, 0, 0});
        // Kinematic at first, so the bones hold their pose until all of them are let go together
        // after Start.
        auto& body = test::AddBody(*bones[i], true);
        // Limp limbs lose their swing quickly, as a rag doll's are authored to.
        body.SetDrag(0.2f);
        body.SetAngularDrag(0.6f);
        if (i == 0) continue;
        // The middle joint is a hinge and the others are ball joints, so both kinds work in one
        // chain. The cast gives the two branches a common type, which the conditional operator
        // needs.
        engine::Joint& joint = i == 2
                                   ? static_cast<engine::Joint&>(bones[i]->AddComponent<engine::HingeJoint>())
                                   : bones[i]->AddComponent<engine::BallJoint>();
        // Bones are visited from the root outwards, so the one before already has its body.
        joint.connectedBody = bones[i - 1]->GetComponent<engine::PhysicsBody>();
    }
    Start();
    for (engine::SceneObject* bone : bones) {
        auto* body = bone->GetComponent<engine::PhysicsBody>();
        body->SetKinematic(false);
        // Each bone gets the same velocity, so the chain starts as one rigid throw and the joints
        // are not strained on the first step.
        body->SetVelocity({1, 2, 0});
    }
    Run(5);

    for (size_t i = 0; i < bones.size(); ++i) {
        auto* body = bones[i]->GetComponent<engine::PhysicsBody>();
        EXPECT_LT(glm::length(body->velocity()), 0.1f) << bones[i]->name();
        // A capsule of radius 0.1 lying flat has its axis 0.1 above the floor; an origin below
        // 0.05 would mean the bone had sunk in.
        EXPECT_GT(bones[i]->transform().position().y, 0.05f) << bones[i]->name();
        if (i == 0) continue;
        // Each bone's anchor (its origin) stays at the end of the bone before it.
        const glm::vec3 end = bones[i - 1]->transform().TransformPoint({0.5f, 0, 0});
        EXPECT_LT(glm::distance(bones[i]->transform().position(), end), 0.05f) << bones[i]->name();
    }
    // The hips start at x = 0, so this shows that the throw carried the chain forward and it did
    // not just drop.
    EXPECT_GT(bones[0]->transform().position().x, 0.5f);
}

}  // namespace
