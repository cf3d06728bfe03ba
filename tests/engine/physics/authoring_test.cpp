/*
 * Builds physics components in two ways and checks that their settings arrive: from JSON text
 * through the type registry, and by instantiating a tree of scene objects. The loading tests read
 * the values straight off a component that belongs to no scene object. The copy test and the debug
 * line test run a live scene, so they call Start first and then step the world to see joints hold
 * and contacts appear.
 */
#include <stdexcept>

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/physics/joint.h"
#include "physics_scene.h"

namespace {

using Authoring = test::PhysicsScene;

// Reads fields from JSON; references are not part of these records.
class PlainLoad final : public engine::LoadContext {
public:
    // Throwing lets EXPECT_THROW see a load failure, and the noreturn mark lets ResolveReference
    // end without a return value.
    [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
    engine::Object* ResolveReference(const engine::Json&, const std::type_info&) override {
        Fail("no references here");
    }
};

// An unknown or uncreatable type name throws the same runtime_error as a bad field value does, so
// the caller can tell the two apart by the message but not by the exception's type.
std::unique_ptr<engine::Component> Load(const char* type, const char* fields) {
    const engine::TypeInfo* info = engine::TypeRegistry::FindByContentName(type);
    if (!info || !info->create) throw std::runtime_error(std::string("not creatable: ") + type);
    auto made = info->create();
    auto* component = dynamic_cast<engine::Component*>(made.get());
    // From here the component pointer is the sole handle to the object; without the release, made
    // and owned would both delete it.
    made.release();
    std::unique_ptr<engine::Component> owned(component);
    PlainLoad ctx;
    // If a field fails to load, owned destroys the half-filled component as the exception leaves.
    engine::ReadObjectFields(*info, *owned, engine::Json::parse(fields), ctx);
    return owned;
}

TEST_F(Authoring, CollidersAndBodiesLoadTheirFieldsIncludingTheBaseOnes) {
    auto capsule = Load("CapsuleCollider", R"({"isTrigger": true, "center": [0, 1, 0], "radius": 0.3,
                                               "height": 1.8, "axis": "Z"})");
    auto& c = dynamic_cast<engine::CapsuleCollider&>(*capsule);
    EXPECT_TRUE(c.isTrigger());
    EXPECT_EQ(c.center(), glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(c.radius(), 0.3f);
    EXPECT_FLOAT_EQ(c.height(), 1.8f);
    EXPECT_EQ(c.axis(), engine::CapsuleAxis::Z);

    auto body = Load("PhysicsBody", R"({"mass": 70, "isKinematic": true, "useGravity": false, "drag": 0.5})");
    auto& b = dynamic_cast<engine::PhysicsBody&>(*body);
    EXPECT_FLOAT_EQ(b.mass(), 70);
    EXPECT_TRUE(b.isKinematic());
    EXPECT_FALSE(b.useGravity());
    EXPECT_FLOAT_EQ(b.drag(), 0.5f);

    auto joint = Load("HingeJoint", R"({"anchor": [0, 0.5, 0], "axis": [0, 0, 1], "lowerLimit": -10})");
    auto& h = dynamic_cast<engine::HingeJoint&>(*joint);
    EXPECT_EQ(h.anchor, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(h.axis, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(h.lowerLimit, -10);
    // The JSON gives no upper limit, so this is the default the joint was created with: loading
    // leaves absent fields alone.
    EXPECT_FLOAT_EQ(h.upperLimit, 90);
}

// The four failures differ in kind: an unknown enum name, a string for a number, two numbers for a
// three-part vector, and a field the type does not have.
TEST_F(Authoring, BadValuesFailWithTheirReason) {
    EXPECT_THROW(Load("CapsuleCollider", R"({"axis": "W"})"), std::runtime_error);
    EXPECT_THROW(Load("SphereCollider", R"({"radius": "big"})"), std::runtime_error);
    EXPECT_THROW(Load("BoxCollider", R"({"size": [1, 2]})"), std::runtime_error);
    EXPECT_THROW(Load("PhysicsBody", R"({"weight": 3})"), std::runtime_error);
}

TEST_F(Authoring, ACopiedRagDollKeepsItsSettingsAndJoinsItsOwnBones) {
    engine::SceneObject original("Doll");
    auto& hips = original.AddComponent<engine::PhysicsBody>();
    hips.SetMass(5);
    hips.SetKinematic(true);
    original.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    engine::SceneObject& arm = original.AddChild("Arm");
    arm.transform().SetLocalPosition({0.5f, 0, 0});
    arm.AddComponent<engine::PhysicsBody>().SetDrag(0.5f);
    arm.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.1f, 0.1f});
    auto& joint = arm.AddComponent<engine::BallJoint>();
    // This reference points inside the tree being copied, so the copy must be redirected to its
    // own hips; pointing at the original's would tie the two dolls together.
    joint.connectedBody = &hips;
    joint.twistLimit = 35;
    Start();

    engine::SceneObject& copy = engine.Instantiate(original, glm::vec3(0, 3, 0), glm::quat(1, 0, 0, 0));
    auto* copyHips = copy.GetComponent<engine::PhysicsBody>();
    engine::SceneObject* copyArm = copy.Find("Arm");
    ASSERT_TRUE(copyHips && copyArm);
    EXPECT_FLOAT_EQ(copyHips->mass(), 5);
    EXPECT_FLOAT_EQ(copy.GetComponent<engine::SphereCollider>()->radius(), 0.2f);
    EXPECT_TRUE(copyHips->isKinematic());
    EXPECT_FLOAT_EQ(copyArm->GetComponent<engine::PhysicsBody>()->drag(), 0.5f);
    EXPECT_EQ(copyArm->GetComponent<engine::BoxCollider>()->size(), glm::vec3(0.4f, 0.1f, 0.1f));
    auto* copyJoint = copyArm->GetComponent<engine::BallJoint>();
    EXPECT_EQ(copyJoint->connectedBody.get(), copyHips);
    EXPECT_FLOAT_EQ(copyJoint->twistLimit, 35);

    // The copy's kinematic hips hold its arm up by the joint.
    Run(1);
    EXPECT_EQ(copy.transform().position(), glm::vec3(0, 3, 0));
    // The arm's place is the hips' (0, 3, 0) plus its local offset (0.5, 0, 0). Unjoined, it would
    // have fallen several units in this second.
    EXPECT_LT(glm::distance(copyArm->transform().position(), glm::vec3(0.5f, 3, 0)), 0.01f);
}

TEST_F(Authoring, DebugLinesOutlineCollidersAndShowContacts) {
    engine::SceneObject& crate = Object("Crate", {2, 0.5f, 0});
    test::AddBox(crate, glm::vec3(1));
    Start();
    std::vector<engine::DebugLine> lines = world.DebugLines();
    // A box has 12 edges, so its outline needs at least 12 lines.
    ASSERT_GE(lines.size(), 12u);
    for (const engine::DebugLine& line : lines)
        for (const glm::vec3& p : {line.from, line.to}) {
            // Relative to the box's centre and with signs dropped, a surface point has 0.5, half
            // the side, as its largest coordinate: the corner (2.5, 1, 0.5) becomes (0.5, 0.5,
            // 0.5).
            const glm::vec3 local = glm::abs(p - glm::vec3(2, 0.5f, 0));
            EXPECT_NEAR(std::max({local.x, local.y, local.z}), 0.5f, 1e-3) << "on the box's surface";
        }

    // The crate's top is at y = 1 and the ball's radius is 0.5, so the ball touches it from the
    // start.
    engine::SceneObject& ball = Object("Ball", {2, 1.5f, 0});
    test::AddSphere(ball, 0.5f);
    test::AddBody(ball);
    Run(1);
    const size_t withContacts = world.DebugLines().size();
    // With body and collider off, both the ball's outline and its contacts must go, which leaves
    // the crate's lines alone.
    ball.GetComponent<engine::PhysicsBody>()->SetEnabled(false);
    ball.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    EXPECT_GT(withContacts, lines.size());
    EXPECT_EQ(world.DebugLines().size(), lines.size());
}

}  // namespace
