/*
 * Checks the transform hierarchy, the rotation helpers and the random generator. The transform
 * tests change local values, parents or world positions, then read world poses, versions and
 * follower calls, often leaving a value unread on purpose so that outdated state has to be caught
 * up later. Such reads are part of the test: adding or removing one can change what it covers. The
 * math and random tests compare results with known values, ranges or a second generator.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <glm/gtc/epsilon.hpp>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace {

// Compares each component on its own, so the tolerance is per axis and not a distance. The values
// are printed because a failed boolean check would not show them.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                        << b.y << "," << b.z;
}

TEST(Transform, WorldValuesComposeThroughParentsAndRoundTrip) {
    engine::SceneObject root("Root");
    auto& child = root.AddChild("Child");
    root.transform().SetLocalPosition({10, 0, 0});
    root.transform().SetLocalRotation(engine::EulerDegrees({0, 90, 0}));
    root.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // +z of the parent points to world +x after a 90 degree yaw; scale doubles the offset.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    const glm::vec3 p{3, -1, 7};
    // Going to world space and back must return the same point, which exercises position, rotation
    // and scale together.
    ExpectNear(child.transform().InverseTransformPoint(child.transform().TransformPoint(p)), p);
    ExpectNear(child.transform().InverseTransformDirection(child.transform().TransformDirection(p)), p);

    // Sets a world position, so the local one becomes (0, 2.5, -5): the offset from the root is
    // (-10, 5, 0), halved by the scale and turned back by the yaw.
    child.transform().SetPosition({0, 5, 0});
    ExpectNear(child.transform().position(), {0, 5, 0});
    // Only the root moves. The child's local position stays, so its world offset of (-10, 5, 0) is
    // now measured from the origin.
    root.transform().SetLocalPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {-10, 5, 0});  // children follow their parent
}

TEST(Transform, ReparentingKeepsTheWorldPoseWhenAsked) {
    engine::SceneObject root("Root");
    auto& a = root.AddChild("A");
    auto& b = root.AddChild("B");
    a.transform().SetLocalPosition({1, 0, 0});
    b.transform().SetLocalPosition({0, 0, 5});
    b.transform().SetLocalRotation(engine::EulerDegrees({0, 45, 0}));
    auto& moving = a.AddChild("Moving");
    moving.transform().SetLocalPosition({0, 1, 0});
    const glm::vec3 before = moving.transform().position();
    // The world position to keep is (1, 1, 0). As b is both shifted and turned, the local position
    // has to change for that.
    moving.transform().SetParent(&b.transform(), true);
    EXPECT_EQ(moving.parent(), &b);
    ExpectNear(moving.transform().position(), before);
    // With false the world position is not preserved; it follows from the local position under the
    // new parent.
    moving.transform().SetParent(&a.transform(), false);
    ExpectNear(moving.transform().localPosition(), moving.transform().localPosition());
    ExpectNear(moving.transform().position(), a.transform().TransformPoint(moving.transform().localPosition()));
    // The root is an ancestor of moving, so this would close a loop in the tree.
    EXPECT_THROW(root.transform().SetParent(&moving.transform()), std::logic_error);
}

// Systems notice moves by the version: every move of an object or of an ancestor shows in it, and the world
// pose follows, also when the moved ancestor's descendants were already stale.
TEST(Transform, EveryMoveOfAnAncestorShowsInTheVersionAndTheWorldPose) {
    engine::SceneObject root("Root");
    auto& middle = root.AddChild("Middle");
    auto& leaf = middle.AddChild("Leaf");
    auto& other = root.AddChild("Other");
    other.transform().SetLocalPosition({0, 0, 7});
    leaf.transform().SetLocalPosition({0, 1, 0});
    // Each later version is compared with the last one seen, so the test needs the number to grow
    // but not by any fixed amount.
    uint64_t seen = leaf.transform().version();
    // Each step moves something above the leaf (or the leaf's parent) without reading the leaf in between.
    const std::vector<std::function<void()>> moves = {
        [&] { root.transform().SetLocalPosition({1, 0, 0}); },
        [&] { root.transform().SetLocalPosition({2, 0, 0}); },
        [&] { middle.transform().SetLocalRotation(engine::EulerDegrees({0, 0, 90})); },
        [&] { middle.transform().SetParent(&other.transform(), false); },
        [&] { middle.transform().SetParent(&root.transform(), false); },
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        moves[i]();
        // The kept world-to-local matrix follows too (read on the middle only: the leaf stays stale).
        const glm::vec3 p{1, 2, 3};
        ExpectNear(middle.transform().InverseTransformPoint(middle.transform().TransformPoint(p)), p);
        EXPECT_GT(leaf.transform().version(), seen) << "move " << i;
        seen = leaf.transform().version();
        // Reads the pose after moves 1 and 3 only, so moves 2 and 4 follow a fresh pose and moves
        // 1 and 3 a stale one. The middle has no local offset, so the leaf's place under the
        // middle's parent is just its (0, 1, 0) turned by the middle.
        if (i % 2)  // the other moves leave the leaf stale for the next one
            ExpectNear(leaf.transform().position(), middle.parent()->transform().TransformPoint(
                                                        middle.transform().localRotation() * glm::vec3(0, 1, 0)));
    }
    EXPECT_EQ(leaf.transform().version(), seen);  // reading changes nothing
    // The root ended at (2, 0, 0), and the middle's 90 degree roll turns the leaf's offset (0, 1,
    // 0) into (-1, 0, 0).
    ExpectNear(leaf.transform().position(), {1, 0, 0});
}

// Several followers of one transform are each told of a move, whichever of them read the version last; one
// that stopped following is told nothing more.
TEST(Transform, EveryFollowerIsToldOfEachMoveUntilItStops) {
    struct Counter final : engine::MoveFollower {
        void Moved() override { ++told; }
        int told = 0;
    };
    engine::SceneObject root("Root");
    auto& leaf = root.AddChild("Leaf");
    Counter first, second, third;
    for (Counter* c : {&first, &second, &third}) leaf.transform().Follow(*c);
    // Reading the version readies the next notice; further moves stay silent until it is read
    // again.
    leaf.transform().version();
    root.transform().SetLocalPosition({1, 0, 0});
    leaf.transform().SetLocalPosition({0, 1, 0});  // still unread: no second telling
    // Two moves but one call each, since nobody read the version between them.
    EXPECT_EQ(std::vector<int>({first.told, second.told, third.told}), std::vector<int>({1, 1, 1}));
    leaf.transform().version();  // read by one follower: the next move is told to all again
    leaf.transform().Unfollow(second);
    leaf.transform().SetLocalPosition({0, 2, 0});
    // The second counter stays at 1 because it left before this move; the others go to 2.
    EXPECT_EQ(std::vector<int>({first.told, second.told, third.told}), std::vector<int>({2, 1, 2}));
    leaf.transform().Unfollow(first);
    leaf.transform().Unfollow(third);
    // Read once more so that the next move would be announced, which makes the unchanged sum of 4
    // proof that both have stopped following.
    leaf.transform().version();
    leaf.transform().SetLocalPosition({0, 3, 0});
    EXPECT_EQ(first.told + third.told, 4);
}

TEST(Transform, AnObjectReadBeforeItIsAddedAsAChildFollowsItsNewParent) {
    engine::SceneObject root("Root");
    root.transform().SetLocalPosition({5, 0, 0});
    auto loose = std::make_unique<engine::SceneObject>("Loose");
    loose->transform().SetLocalPosition({0, 1, 0});
    // Reading here makes the loose object work out its pose without a parent; that result must not
    // survive the adding.
    ExpectNear(loose->transform().position(), {0, 1, 0});
    const uint64_t before = loose->transform().version();
    // Ownership passes to the root and loose becomes null, so the object is reached through the
    // returned reference from here on.
    auto& child = root.AddChild(std::move(loose));
    ExpectNear(child.transform().position(), {5, 1, 0});
    EXPECT_GT(child.transform().version(), before);
}

TEST(Math, EulerAnglesApplyZThenXThenYAndConvertBack) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 120, 0}, {0, 0, 200}, {10, 20, 30}, {80, 300, 45}};
    for (const auto& e : cases) {
        const glm::quat q = engine::EulerDegrees(e);
        // In a quaternion product the rightmost factor acts first, so this applies z, then x, then
        // y.
        const glm::quat expected = glm::angleAxis(glm::radians(e.y), engine::kUp) *
                                   glm::angleAxis(glm::radians(e.x), engine::kRight) *
                                   glm::angleAxis(glm::radians(e.z), engine::kForward);
        // q and -q are the same rotation, so a dot product of 1 or -1 counts as equal.
        EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.f, 1e-5f);
        // Compares rotations and not angles, since different angles can describe one rotation: a z
        // of 200 may come back as -160.
        EXPECT_NEAR(std::abs(glm::dot(engine::EulerDegrees(engine::ToEulerDegrees(q)), q)), 1.f, 1e-4f);
    }
}

TEST(Math, LookRotationRotateTowardsAndMoveTowards) {
    const glm::quat look = engine::LookRotation({1, 0, 0});
    ExpectNear(look * engine::kForward, {1, 0, 0});
    ExpectNear(look * engine::kUp, {0, 1, 0});
    // Here the direction is parallel to the up axis, so the two alone do not settle the roll; only
    // the forward direction is checked.
    ExpectNear(engine::LookRotation({0, 1, 0}) * engine::kForward, {0, 1, 0});  // straight up still works
    // A zero vector has no direction and gives the identity; glm::quat takes w first.
    EXPECT_EQ(engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));

    const glm::quat from(1, 0, 0, 0), to = engine::EulerDegrees({0, 90, 0});
    EXPECT_NEAR(engine::AngleDegrees(from, engine::RotateTowards(from, to, 30)), 30, 1e-3);
    // The rotations are 90 degrees apart, so a step of 100 lands on the target itself, which
    // allows an exact comparison.
    EXPECT_EQ(engine::RotateTowards(from, to, 100), to);

    ExpectNear(engine::MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 3), {3, 0, 0});
    // The step of 3 is longer than the distance of 1, so the result stops at the target.
    ExpectNear(engine::MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 3), {1, 0, 0});
    EXPECT_EQ(engine::MoveTowards(5.f, 0.f, 2.f), 3.f);
}

// Generators a and b must make the same calls in the same order; the calls on b with unused
// results keep it level with a, and dropping one would break the comparison in the next round.
TEST(Random, SameSeedSameSequenceAndValuesStayInRange) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float v = a.Range(-2.f, 3.f);
        EXPECT_EQ(v, b.Range(-2.f, 3.f));
        // A single differing draw in 1000 is enough, as two seeds may agree on some values by
        // chance.
        differs |= v != c.Range(-2.f, 3.f);
        EXPECT_GE(v, -2.f);
        EXPECT_LE(v, 3.f);
        const int n = a.Range(0, 5);
        b.Range(0, 5);
        EXPECT_GE(n, 0);
        // The upper end is excluded for whole numbers, while the float check above allows it.
        EXPECT_LT(n, 5);
        EXPECT_LE(glm::length(a.InsideUnitCircle()), 1.f);
        EXPECT_NEAR(glm::length(a.OnUnitSphere()), 1.f, 1e-5f);
        b.InsideUnitCircle();
        b.OnUnitSphere();
    }
    EXPECT_TRUE(differs);
    // An empty integer range gives back its lower end.
    EXPECT_EQ(a.Range(3, 3), 3);
}

}  // namespace
