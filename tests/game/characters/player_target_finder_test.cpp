/*
 * Checks which object tagged Player a finder picks and when it counts as seen. The finder is a
 * plain value wired to a creature left at the origin, so the character's position is also its
 * offset from the seeker. The finder is asked right after a move, with no frame between, so it
 * must use the present position.
 */
#include <gtest/gtest.h>

#include "game/characters/player_target_finder.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::Characters::PlayerTargetFinder;

class TargetFinder : public test::GameFixture {
protected:
    TargetFinder() {
        StartScene("Lobby", [this](engine::Scene& s) {
            creature_ = &s.CreateObject("Creature");
            player_ = &s.CreateObject("Character");
            player_->SetTag("Player");
        });
        finder_._seeker = creature_;
        finder_._viewDistance = 3;
    }
    bool SeesAt(const glm::vec3& at) {
        player_->transform().SetPosition(at);
        return finder_.hasTarget();
    }

    PlayerTargetFinder finder_;
    engine::SceneObject* creature_ = nullptr;
    engine::SceneObject* player_ = nullptr;
};

TEST_F(TargetFinder, SeesTheTaggedCharacterWithinItsViewDistanceOnTheGround) {
    EXPECT_TRUE(SeesAt({2, 0, 2}));
    EXPECT_TRUE(SeesAt({3, 0, 0})) << "at exactly the view distance";
    EXPECT_FALSE(SeesAt({3.01f, 0, 0}));
    // In full space this point is about 5.78 away, but only x and z count, which gives 2.9.
    EXPECT_TRUE(SeesAt({0, 5, 2.9f})) << "height does not count";
    ASSERT_NE(finder_.target(), nullptr);
    EXPECT_EQ(&finder_.target()->transform(), &player_->transform());
    EXPECT_EQ(finder_.target()->position(), glm::vec3(0, 5, 2.9f));

    player_->SetActive(false);
    EXPECT_FALSE(finder_.hasTarget());
    EXPECT_EQ(finder_.target(), nullptr) << "no active character to chase";
}

TEST_F(TargetFinder, FindsANewCharacterOnceTheOldOneIsGone) {
    EXPECT_TRUE(SeesAt({1, 0, 0}));
    engine_.Destroy(*player_);
    // The frame completes the destruction; after it the finder must let go of the old character
    // and search again.
    Step();
    EXPECT_FALSE(finder_.hasTarget());
    engine::SceneObject& next = engine_.activeScene()->CreateObject("NextCharacter");
    next.SetTag("Player");
    next.transform().SetPosition({0, 0, -1});
    EXPECT_TRUE(finder_.hasTarget());
    EXPECT_EQ(&finder_.target()->transform(), &next.transform());
}

}  // namespace
