#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/physics/joint.h"
#include "physics_scene.h"

namespace {

enum class Kind { Hinge, HingeWithoutLimits, Ball, Fixed };

struct JointCase {
    const char* name;
    Kind kind;
    float limit;         // degrees either way
    float droopDegrees;  // how far below the horizontal the bar comes to rest
};

// A bar one unit long, held at one end on the world by its joint, released level; gravity swings it down
// until a limit stops it.
const JointCase kJointCases[] = {
    {"HingeStopsAtItsLimit", Kind::Hinge, 30, 30},
    {"HingeWithoutLimitsHangsStraightDown", Kind::HingeWithoutLimits, 30, 90},
    {"BallJointStopsAtTheEdgeOfItsCone", Kind::Ball, 40, 40},
    {"FixedJointHoldsTheBarLevel", Kind::Fixed, 0, 0},
};

class Joints : public test::PhysicsScene, public ::testing::WithParamInterface<JointCase> {};

TEST_P(Joints, ABarHeldAtOneEndSwingsDownAsFarAsTheJointAllows) {
    const JointCase& c = GetParam();
    engine::SceneObject& bar = Object("Bar", {0, 2, 0});
    test::AddBox(bar, {1, 0.1f, 0.1f}).SetCenter({0.5f, 0, 0});
    auto& body = test::AddBody(bar);
    body.SetDrag(0.9f);
    body.SetAngularDrag(0.9f);
    switch (c.kind) {
        case Kind::Hinge:
        case Kind::HingeWithoutLimits: {
            auto& hinge = bar.AddComponent<engine::HingeJoint>();
            hinge.axis = {0, 0, 1};
            hinge.useLimits = c.kind == Kind::Hinge;
            hinge.lowerLimit = -c.limit;
            hinge.upperLimit = c.limit;
            break;
        }
        case Kind::Ball: {
            // Twist about the bar's own length; swing within the cone around it.
            auto& ball = bar.AddComponent<engine::BallJoint>();
            ball.swingLimit1 = ball.swingLimit2 = c.limit;
            break;
        }
        case Kind::Fixed:
            bar.AddComponent<engine::FixedJoint>();
            break;
    }
    Start();
    Run(4);

    const glm::vec3 along = bar.transform().TransformDirection({1, 0, 0});
    const float droop = glm::degrees(std::asin(std::clamp(-along.y, -1.f, 1.f)));
    EXPECT_NEAR(droop, c.droopDegrees, 2);
    EXPECT_LT(glm::distance(bar.transform().position(), glm::vec3(0, 2, 0)), 0.01f) << "held at its end";
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, Joints, ::testing::ValuesIn(kJointCases),
                         [](const auto& info) { return std::string(info.param.name); });

using JointLifecycle = test::PhysicsScene;

TEST_F(JointLifecycle, DisablingAJointLetsTheBodyGoAndEnablingItHoldsItAgain) {
    engine::SceneObject& weight = Object("Weight", {0, 5, 0});
    test::AddSphere(weight, 0.2f);
    test::AddBody(weight);
    auto& joint = weight.AddComponent<engine::FixedJoint>();
    Start();
    Run(0.5f);
    EXPECT_EQ(weight.transform().position(), glm::vec3(0, 5, 0));

    joint.SetEnabled(false);
    Run(0.5f);
    const float dropped = weight.transform().position().y;
    EXPECT_LT(dropped, 4);
    joint.SetEnabled(true);
    Run(0.5f);
    EXPECT_NEAR(weight.transform().position().y, dropped, 0.05f) << "held where it was when joined again";
}

// Three balls without gravity, A held to B and B to C; A and C overlap. Tied together through B they pass
// through each other, as a rag doll's limbs do; once C's joint goes they collide.
TEST_F(JointLifecycle, BodiesTiedTogetherThroughAnotherDoNotCollideUntilTheTieIsCut) {
    auto ball = [&](const char* name, const glm::vec3& at) -> engine::SceneObject& {
        engine::SceneObject& o = Object(name, at);
        test::AddSphere(o, 0.25f);
        test::AddBody(o, false, false);
        Listen(o);
        return o;
    };
    engine::SceneObject& a = ball("A", {0, 0, 0});
    engine::SceneObject& b = ball("B", {1, 0, 0});
    engine::SceneObject& c = ball("C", {0.3f, 0, 0});
    b.AddComponent<engine::FixedJoint>().connectedBody = a.GetComponent<engine::PhysicsBody>();
    auto& cut = c.AddComponent<engine::FixedJoint>();
    cut.connectedBody = b.GetComponent<engine::PhysicsBody>();
    Start();
    Run(0.5f);
    EXPECT_EQ(contacts, std::vector<std::string>{});
    EXPECT_LT(glm::distance(c.transform().position(), glm::vec3(0.3f, 0, 0)), 1e-3f);

    cut.SetEnabled(false);
    Run(0.5f);
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), "C.OnCollisionEnter(A)"), contacts.end());
    EXPECT_GT(glm::distance(a.transform().position(), c.transform().position()), 0.45f) << "pushed apart";
}

TEST_F(JointLifecycle, AJointOnAnObjectWithoutABodyWarnsAndDoesNothing) {
    engine::SceneObject& loose = Object("Loose");
    loose.AddComponent<engine::BallJoint>();
    Start();
    Run(0.1f);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("Loose"), std::string::npos);
}

}  // namespace
