/*
 * Plays small physics scenes and compares the contact callbacks they cause with an expected list.
 * Listeners put on the objects append a line for each callback to the fixture's shared contacts
 * log, whose order counts unless a test sorts it. The tests place objects, colliders and
 * listeners, call Start, then Run for a time; several change something midway and run on. The
 * tables of cases cover overlaps that start and end, sleeping bodies and kinematic movers, while
 * the single tests look at contact details, failing callbacks and objects switched off during
 * delivery.
 */
#include <algorithm>
#include <functional>

#include "physics_scene.h"

namespace {

using Strings = std::vector<std::string>;

// Moves its object by code at a steady speed.
class Slide : public engine::Component {
public:
    // In units per second: Update scales it by the frame's time, so the distance covered does not
    // depend on the frame rate. It moves the transform and leaves the body's velocity alone.
    glm::vec3 speed{0};
    void Update() override { transform().Translate(speed * engine().time().deltaTime); }
};

// Dynamic movers are launched with a velocity; the others are moved by Slide. StaticSolid has a
// collider but no body, although code moves it.
enum class Mover { DynamicSolid, DynamicTrigger, KinematicSolid, KinematicTrigger, StaticSolid };
// AddedTrigger starts as an object without a collider and gets its box at the midway time.
enum class Zone { StaticTrigger, StaticSolid, KinematicSolid, AddedTrigger };
enum class Midway { Nothing, DestroyMover, DeactivateMover, AddZoneTrigger };
enum class Kind { Trigger, Collision };

// The counts are per side: one enter stands for two log lines, the mover's and the zone's.
struct ContactCase {
    const char* name;
    Mover mover;
    Zone zone;
    Midway midway;
    Kind kind;
    int enters;
    int exits;
};

// The mover starts 2 units left of a unit box and travels right at 2 units per second, through (or into) it;
// at the midway time it sits inside the box. Gravity pulls dynamic movers towards the box, so one that a
// solid box stops stays pressed against it.
constexpr glm::vec3 kStart{-2, 0, 0};
constexpr glm::vec3 kSpeed{2, 0, 0};
// By the midway time the pull has carried an unhindered dynamic mover about half a unit further,
// to x = -2 + 2 + 0.5 = 0.5. With its radius of 0.25 it still overlaps the box, whose right face
// is at 0.5.
constexpr glm::vec3 kPull{1, 0, 0};
constexpr float kMidway = 1.f;
constexpr float kRun = 2.2f;

// Some rows pin down what is not reported. Two colliders without bodies stay silent even if one is
// a trigger, and a kinematic solid gets no collision with a static one, though as a trigger it
// does report the wall. A mover destroyed or deactivated inside the zone gives no exit to either
// side.
const ContactCase kContactCases[] = {
    {"TriggerThroughTrigger", Mover::DynamicTrigger, Zone::StaticTrigger, Midway::Nothing, Kind::Trigger, 1,
     1},
    {"BodyThroughTrigger", Mover::DynamicSolid, Zone::StaticTrigger, Midway::Nothing, Kind::Trigger, 1, 1},
    {"KinematicThroughTrigger", Mover::KinematicSolid, Zone::StaticTrigger, Midway::Nothing, Kind::Trigger, 1,
     1},
    {"KinematicTriggerThroughWall", Mover::KinematicTrigger, Zone::StaticSolid, Midway::Nothing,
     Kind::Trigger, 1, 1},
    {"BodyStopsAtWall", Mover::DynamicSolid, Zone::StaticSolid, Midway::Nothing, Kind::Collision, 1, 0},
    {"BodyStopsAtKinematic", Mover::DynamicSolid, Zone::KinematicSolid, Midway::Nothing, Kind::Collision, 1,
     0},
    {"StaticNeverTouchesTrigger", Mover::StaticSolid, Zone::StaticTrigger, Midway::Nothing, Kind::Trigger, 0,
     0},
    {"KinematicNeverTouchesStatic", Mover::KinematicSolid, Zone::StaticSolid, Midway::Nothing,
     Kind::Collision, 0, 0},
    {"TriggerAddedAroundBody", Mover::DynamicSolid, Zone::AddedTrigger, Midway::AddZoneTrigger, Kind::Trigger,
     1, 1},
    {"DestroyedMidOverlap", Mover::DynamicSolid, Zone::StaticTrigger, Midway::DestroyMover, Kind::Trigger, 1,
     0},
    {"DeactivatedMidOverlap", Mover::KinematicTrigger, Zone::StaticSolid, Midway::DeactivateMover,
     Kind::Trigger, 1, 0},
};

class Contacts : public test::PhysicsScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contacts, EachOverlapStartAndEndIsDeliveredOnceToBothSides) {
    const ContactCase& c = GetParam();
    world.SetGravity(kPull);
    engine::SceneObject& mover = Object("Mover", kStart);
    engine::SceneObject& zone = Object("Zone");
    Listen(mover);
    Listen(zone);
    const bool moverTrigger = c.mover == Mover::DynamicTrigger || c.mover == Mover::KinematicTrigger;
    test::AddSphere(mover, 0.25f, moverTrigger);
    if (c.mover == Mover::DynamicSolid || c.mover == Mover::DynamicTrigger)
        test::AddBody(mover);
    else if (c.mover != Mover::StaticSolid)
        test::AddBody(mover, true);
    // A slid mover has no dynamic body to launch, so it gets its motion from this component.
    if (c.mover != Mover::DynamicSolid && c.mover != Mover::DynamicTrigger)
        mover.AddComponent<Slide>().speed = kSpeed;
    // For AddedTrigger no box is made yet; it must appear around a mover that is already there.
    if (c.zone != Zone::AddedTrigger) test::AddBox(zone, glm::vec3(1), c.zone == Zone::StaticTrigger);
    if (c.zone == Zone::KinematicSolid) test::AddBody(zone, true);
    Start();
    // A static mover has no body, hence the null check, and a kinematic one is already moved by
    // Slide.
    if (auto* body = mover.GetComponent<engine::PhysicsBody>(); body && !body->isKinematic())
        body->SetVelocity(kSpeed);

    Run(kMidway);
    switch (c.midway) {
        case Midway::Nothing:
            break;
        case Midway::DestroyMover:
            engine.Destroy(mover);
            break;
        case Midway::DeactivateMover:
            mover.SetActive(false);
            break;
        case Midway::AddZoneTrigger:
            // The mover is already within these bounds, so the enter must come although nothing
            // crosses the box's faces.
            test::AddBox(zone, glm::vec3(1), true);
            break;
    }
    Run(kRun - kMidway);

    const std::string kind = c.kind == Kind::Trigger ? "Trigger" : "Collision";
    Strings expected;
    // The mover's line comes before the zone's because its collider is added first in these cases.
    for (int i = 0; i < c.enters; ++i)
        expected.insert(expected.end(),
                        {"Mover.On" + kind + "Enter(Zone)", "Zone.On" + kind + "Enter(Mover)"});
    for (int i = 0; i < c.exits; ++i)
        expected.insert(expected.end(), {"Mover.On" + kind + "Exit(Zone)", "Zone.On" + kind + "Exit(Mover)"});
    // The whole log is compared, so a repeated, missing or reordered callback fails as well.
    EXPECT_EQ(contacts, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Contacts, ::testing::ValuesIn(kContactCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger of its own that code moves, adds or keeps around a crate asleep on the floor.
enum class TriggerMove { OntoCrate, AddedAroundCrate, OffCrate };

struct SleeperCase {
    const char* name;
    TriggerMove move;
    Strings expected;
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const SleeperCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggersAndSleepers : public test::PhysicsScene, public ::testing::WithParamInterface<SleeperCase> {};

TEST_P(TriggersAndSleepers, ATriggerMovedOrAddedByCodeSeesASleepingBodyAtItsNewPlace) {
    const SleeperCase& c = GetParam();
    // The crate spans 0.5 to each side of x = 0 and the zone 1, so here the zone encloses it; at
    // the other place it spans x from 4 to 6 and is clear of it.
    constexpr glm::vec3 kAtCrate{0, 0.5f, 0};
    constexpr glm::vec3 kAside{5, 0.5f, 0};
    test::AddBox(Object("Floor", {0, -0.5f, 0}), {20, 1, 20});
    engine::SceneObject& crate = Object("Crate", kAtCrate);
    test::AddBox(crate, glm::vec3(1));
    auto& body = test::AddBody(crate);
    engine::SceneObject& zone = Object("Zone", c.move == TriggerMove::OffCrate ? kAtCrate : kAside);
    Listen(zone);
    if (c.move != TriggerMove::AddedAroundCrate) test::AddBox(zone, glm::vec3(2), true);
    Start();
    // A body must stay nearly still for a while before it falls asleep; the assertion after this
    // guards the premise of the test.
    Run(4);
    ASSERT_TRUE(body.sleeping());

    switch (c.move) {
        case TriggerMove::OntoCrate:
            zone.transform().SetPosition(kAtCrate);
            break;
        case TriggerMove::AddedAroundCrate:
            // The zone moves before it has a collider, so the trigger comes into being around the
            // crate and never passes over it.
            zone.transform().SetPosition(kAtCrate);
            test::AddBox(zone, glm::vec3(2), true);
            break;
        case TriggerMove::OffCrate:
            zone.transform().SetPosition(kAside);
            break;
    }
    Run(1);
    // The log is not cleared before the move, so for OffCrate it also holds the enter from the
    // first four seconds.
    EXPECT_EQ(contacts, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TriggersAndSleepers,
    ::testing::Values(SleeperCase{"MovedOntoIt", TriggerMove::OntoCrate, {"Zone.OnTriggerEnter(Crate)"}},
                      SleeperCase{
                          "AddedAroundIt", TriggerMove::AddedAroundCrate, {"Zone.OnTriggerEnter(Crate)"}},
                      // The overlap holds while the crate sleeps inside, and ends when the zone leaves.
                      SleeperCase{"MovedOffIt",
                                  TriggerMove::OffCrate,
                                  {"Zone.OnTriggerEnter(Crate)", "Zone.OnTriggerExit(Crate)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A kinematic body that stands still sleeps; moved by code again, it acts at once on what sleeps near it:
// it pushes or lifts a crate, or starts an overlap.
enum class Waker {
    PloughBesideCrate,
    // Here the floor itself gets the kinematic body, and it rises with the crate on it.
    PlatformUnderCrate,
    // The crate is then a trigger without a body of its own.
    SolidBesideTrigger,
    TriggerBesideCrate,
    // The body sits on a holder that stays put, while its child, which has the collider, is moved.
    ChildTrigger
};

// An empty overlaps list also chooses the check: the test then measures how far the crate was
// carried instead of comparing callbacks.
struct WakeCase {
    const char* name;
    Waker waker;
    glm::vec3 speed;
    Strings overlaps;  // sorted
};

void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.name;
}

class SleepingKinematic : public test::PhysicsScene, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(SleepingKinematic, MovedAgainItActsOnWhatSleepsNearIt) {
    const WakeCase& c = GetParam();
    constexpr glm::vec3 kCrateAt{0, 0.5f, 0};
    const bool onPlatform = c.waker == Waker::PlatformUnderCrate;
    const bool crateIsTrigger = c.waker == Waker::SolidBesideTrigger;
    engine::SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    test::AddBox(floor, {20, 1, 20});
    engine::SceneObject& crate = Object("Crate", kCrateAt);
    test::AddBox(crate, glm::vec3(1), crateIsTrigger);
    // A trigger crate has no body, so there is no sleep to assert for it later.
    engine::PhysicsBody* crateBody = crateIsTrigger ? nullptr : &test::AddBody(crate);
    // Clear of the floor, 0.6 units from the crate; a child trigger moves on its own, its body stays.
    const bool child = c.waker == Waker::ChildTrigger;
    engine::SceneObject& holder = onPlatform ? floor : Object(child ? "Holder" : "Mover", {-1.6f, 0.55f, 0});
    engine::SceneObject& mover = child ? holder.AddChild("Mover") : holder;
    if (!onPlatform) test::AddBox(mover, glm::vec3(1), c.waker == Waker::TriggerBesideCrate || child);
    auto& moverBody = test::AddBody(holder, true);
    Listen(mover);
    Listen(crate);
    Start();
    Run(4);
    // If the mover were still awake, the rest would say nothing about waking it.
    ASSERT_TRUE(moverBody.sleeping());
    if (crateBody) {
        ASSERT_TRUE(crateBody->sleeping()) << "nothing keeps it awake";
    }
    // Settling has logged contacts of its own, such as the solid crate meeting the floor; what
    // counts is what happens after the mover wakes.
    contacts.clear();

    // Slide is added this late so that the mover stood still until it slept. At speed 1 its right
    // face goes from x = -1.1 to -0.1, past the crate's left face at -0.5, so the overlap begins
    // within the second and has not ended by its close.
    mover.AddComponent<Slide>().speed = c.speed;
    Run(1);
    if (!c.overlaps.empty()) {
        // Which side hears first differs with how the scene is built and is not under test here,
        // so the lines are put in the order of the expected list.
        std::sort(contacts.begin(), contacts.end());
        EXPECT_EQ(contacts, c.overlaps);
    } else {
        // Carried along for most of the way it moved after reaching the crate.
        const float carried = glm::dot(crate.transform().position() - kCrateAt, glm::normalize(c.speed));
        // The pusher covers 1.5 units but spends 0.6 reaching the crate, so the crate must move
        // more than 0.8 * 0.9 = 0.72. The platform touches it from the start, so there the bound
        // is 0.8 * 1.
        EXPECT_GT(carried, 0.8f * (glm::length(c.speed) - (onPlatform ? 0 : 0.6f)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SleepingKinematic,
    ::testing::Values(WakeCase{"PushesACrate", Waker::PloughBesideCrate, {1.5f, 0, 0}, {}},
                      WakeCase{"LiftsACrate", Waker::PlatformUnderCrate, {0, 1, 0}, {}},
                      WakeCase{"EntersATrigger",
                               Waker::SolidBesideTrigger,
                               {1, 0, 0},
                               {"Crate.OnTriggerEnter(Mover)", "Mover.OnTriggerEnter(Crate)"}},
                      WakeCase{"ItsTriggerMeetsACrate",
                               Waker::TriggerBesideCrate,
                               {1, 0, 0},
                               {"Crate.OnTriggerEnter(Mover)", "Mover.OnTriggerEnter(Crate)"}},
                      WakeCase{"ItsMovedChildTriggerMeetsACrate",
                               Waker::ChildTrigger,
                               {1, 0, 0},
                               {"Crate.OnTriggerEnter(Mover)", "Mover.OnTriggerEnter(Crate)"}}),
    [](const auto& info) { return std::string(info.param.name); });

using ContactDetails = test::PhysicsScene;

TEST_F(ContactDetails, LandingReportsTheFloorItsUpwardNormalAndTheImpactVelocity) {
    engine::SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    test::AddBox(floor, {10, 1, 10});
    engine::SceneObject& ball = Object("Ball", {0, 2, 0});
    test::AddSphere(ball, 0.5f);
    test::AddBody(ball);
    auto& ballLog = Listen(ball);
    auto& floorLog = Listen(floor);
    Start();
    // The ball's underside starts 1.5 units above the floor's top and needs about 0.55 seconds to
    // fall, so the landing is well within this time.
    Run(1.5f);

    // The floor's collider was added first, so the floor hears first.
    ASSERT_EQ(contacts, (Strings{"Floor.OnCollisionEnter(Ball)", "Ball.OnCollisionEnter(Floor)"}));
    const engine::Collision& hit = ballLog.collisions.at(0);
    EXPECT_EQ(hit.collider.get(), floor.GetComponent<engine::Collider>());
    // The floor has a collider but no body, so the ball is told of the collider alone.
    EXPECT_EQ(hit.body, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    for (const engine::ContactPoint& p : hit.contacts) {
        // The normal points from the other object towards the receiver: up for the ball, and down
        // for the floor below.
        EXPECT_NEAR(p.normal.y, 1, 1e-3);
        EXPECT_NEAR(p.point.y, 0, 0.05);
    }
    // A fall of 1.5 units: about sqrt(2 g h) downwards at impact.
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.4f);
    // The floor sees the same hit mirrored. The relative velocity is the receiver's minus the
    // other's, so the ball reads about -5.4 and the floor about +5.4.
    const engine::Collision& seenByFloor = floorLog.collisions.at(0);
    EXPECT_EQ(seenByFloor.body, ball.GetComponent<engine::PhysicsBody>());
    EXPECT_NEAR(seenByFloor.contacts.at(0).normal.y, -1, 1e-3);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4);
}

TEST_F(ContactDetails, AChildColliderReportsToItsOwnObjectAndToItsBodysObject) {
    engine::SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    test::AddBox(floor, {10, 1, 10});
    engine::SceneObject& crate = Object("Crate", {0, 1, 0});
    test::AddBody(crate);
    engine::SceneObject& foot = crate.AddChild("Foot");
    // The foot's box reaches down to 1 - 0.5 - 0.25 = 0.25, so it drops a quarter of a unit before
    // it lands.
    foot.transform().SetLocalPosition({0, -0.5f, 0});
    test::AddBox(foot, glm::vec3(0.5f));
    Listen(crate);
    Listen(foot);
    Start();
    Run(1.5f);

    // One contact is reported to two objects: first to the one with the collider, then to the one
    // with the body. The floor has no listener and so adds no line.
    EXPECT_EQ(contacts, (Strings{"Foot.OnCollisionEnter(Floor)", "Crate.OnCollisionEnter(Floor)"}));
    EXPECT_EQ(foot.GetComponent<engine::Collider>()->attachedBody(),
              crate.GetComponent<engine::PhysicsBody>());
}

// Throws from a contact callback must not stop the other receivers or the step.
class Throwing : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("trigger failed"); }
};

TEST_F(ContactDetails, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    engine::SceneObject& zone = Object("Zone");
    test::AddBox(zone, glm::vec3(2), true);
    // It shares an object with the listener, so the listener's line shows that a throw does not
    // cut off the other components there.
    zone.AddComponent<Throwing>();
    Listen(zone);
    engine::SceneObject& ball = Object("Ball", {0, 0.5f, 0});
    test::AddSphere(ball, 0.25f);
    test::AddBody(ball, false, false);
    Start();
    Run(0.1f);

    EXPECT_EQ(contacts, Strings{"Zone.OnTriggerEnter(Ball)"});
    // Exactly one problem over several steps also shows that the failed callback is not tried
    // again while the overlap lasts.
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_NE(engine::log::Problems()[0].message.find("trigger failed"), std::string::npos);
}

TEST_F(ContactDetails, ACallbackThatDeactivatesTheOtherSideStopsItsDelivery) {
    engine::SceneObject& zone = Object("Zone");
    test::AddBox(zone, glm::vec3(2), true);
    engine::SceneObject& ball = Object("Ball", {0, 0.5f, 0});
    test::AddSphere(ball, 0.25f);
    test::AddBody(ball, false, false);
    // The zone's collider is registered first, so the zone hears of the contact first and shuts the ball off.
    struct Shutter : engine::Component {
        // Must be set before the overlap is delivered, as the callback uses it without a check.
        engine::SceneObject* target = nullptr;
        void OnTriggerEnter(engine::Collider&) override { target->SetActive(false); }
    };
    zone.AddComponent<Shutter>().target = &ball;
    Listen(ball);
    Start();
    Run(0.5f);

    // The ball was listening, but it was inactive by the time its turn came, so its half of a
    // contact already found is dropped, and no exit follows.
    EXPECT_TRUE(contacts.empty());
}

}  // namespace

// A kinematic sphere trigger that code slides along a long floor box at a given height, then lifts clear:
// while it dips into the box it touches it the whole way, however deep; a gap keeps it apart.
struct SlideCase {
    // The sphere's underside is at height - 0.5 and must be below 0.5 to touch, so the dividing
    // height is 1.
    const char* name;
    float height;  // of the sphere's centre; the floor's top is at 0.5 and the sphere's radius 0.5
    bool touches;
};

class TriggerAlongFloor : public test::PhysicsScene, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(TriggerAlongFloor, TouchesOnceWhileItDipsIntoTheFloorAndPartsWhenLifted) {
    const SlideCase& c = GetParam();
    engine::SceneObject& mover = Object("Mover", {-8, c.height, 0});
    engine::SceneObject& floor = Object("Floor");
    Listen(mover);
    test::AddSphere(mover, 0.5f, true);
    test::AddBody(mover, true);
    mover.AddComponent<Slide>().speed = {6, 0, 0.5f};
    test::AddBox(floor, {20, 1, 4});
    Start();
    // In this time the sphere goes from x = -8 to 7 and from z = 0 to 1.25. The floor reaches to
    // 10 and 2, so the sphere stays over it and an exit cannot come from running off its edge.
    Run(2.5f);
    const Strings entered = c.touches ? Strings{"Mover.OnTriggerEnter(Floor)"} : Strings{};
    // A single enter with no exit shows that the contact did not flicker on the way.
    EXPECT_EQ(contacts, entered);
    // At y = 3 the sphere's underside is at 2.5, far above the floor's top, so the jump must end
    // the overlap.
    mover.transform().SetPosition({0, 3, 0});
    Run(0.1f);
    Strings expected = entered;
    if (c.touches) expected.push_back("Mover.OnTriggerExit(Floor)");
    EXPECT_EQ(contacts, expected);
}

// The sphere's underside is at 0.45 when grazing and at 0.6 when clear, close to either side of
// the floor's top at 0.5. In CentreInside the centre lies below that top, where the nearest way
// out of the box is no longer simply towards the sphere's centre.
const SlideCase kSlideCases[] = {
    {"Grazing", 0.95f, true},
    {"HalfSunk", 0.5f, true},
    {"CentreInside", 0.1f, true},
    {"Clear", 1.1f, false},
};
INSTANTIATE_TEST_SUITE_P(Table, TriggerAlongFloor, ::testing::ValuesIn(kSlideCases),
                         [](const auto& info) { return std::string(info.param.name); });
