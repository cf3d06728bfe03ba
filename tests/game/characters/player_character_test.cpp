/*
 * Builds a character in a scene and checks, frame by frame, its lobby, walk, pick-ups, growth,
 * score bar, skins and strikes. Input enters through the stick, the pointer queue or a variable
 * such as the score, and Step lets the game react before states, animations and events are read.
 * Contacts are delivered by Touch, which calls the trigger's handler directly, so their results
 * can be read with no frame between. Tests that need other data use CharacterWarnings, which
 * leaves the call of Build to them.
 */
#include <gtest/gtest.h>

#include "game/characters/pick_up_trigger.h"
#include "game/environment/pick_up_item.h"
#include "tests/game/characters/character_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class PlayerCharacterTest : public test::CharacterFixture {
protected:
    PlayerCharacterTest() { Build(); }

    // An item lying far from the character, with a trigger collider.
    Client::Environment::PickUpItem& AddItem(const std::string& name, int minLevel) {
        engine::SceneObject& object = engine_.activeScene()->CreateObject(name);
        object.transform().SetPosition({10, 0, 10});
        object.AddComponent<SharedObject>();
        auto& obstacle = object.AddComponent<engine::NavObstacle>();
        auto& item = object.AddComponent<Client::Environment::PickUpItem>();
        item._evolutionMinLevel = minLevel;
        item._navMeshObstacle = &obstacle;
        item._outlineTriggerRadius = 2;
        object.AddComponent<engine::BoxCollider>().SetTrigger(true);
        return item;
    }
    // Delivers a contact through the pick-up trigger's message, as the physics would.
    void Touch(engine::SceneObject& other) {
        // The trigger is made on the first touch and reused, and it reports to the character
        // through _receiveObject. The touched object must already have a collider, as the pointer
        // is dereferenced here.
        if (!trigger_) {
            engine::SceneObject& t = character_->sceneObject().AddChild("PickUpTrigger");
            trigger_ = &t.AddComponent<Client::Characters::PickUpTrigger>();
            trigger_->_receiveObject = &character_->sceneObject();
        }
        trigger_->OnTriggerEnter(*other.GetComponent<engine::Collider>());
    }
    engine::SceneObject* Child(const std::string& name) { return character_->sceneObject().Find(name); }

    Client::Characters::PickUpTrigger* trigger_ = nullptr;
};

TEST_F(PlayerCharacterTest, WaitsInTheLobbyUntilTheStickPassesOneTwentieth) {
    Step();
    EXPECT_EQ(character_->state(), State::InLobby);
    Push({0, 0.05f});
    Step(3);
    EXPECT_EQ(character_->state(), State::InLobby) << "exactly 0.05 keeps the lobby";
    EXPECT_EQ(lobbyVcam_->priority, 10);

    Push({0, 0.06f});
    Step();
    EXPECT_EQ(character_->state(), State::PickUpPutters);
    EXPECT_EQ(character_->pickUpPuttersState(), Walk::Idle) << "the frame the lobby is left plays Idle";
    EXPECT_EQ(animator_->currentStateName(), "Idle");
    EXPECT_EQ(lobbyVcam_->priority, 9);
    EXPECT_TRUE(bar_->sceneObject().activeSelf()) << "the score bar shows with the walk";
    // Leaving the lobby and starting to walk take a frame each, which is why other tests step
    // twice after a push.
    Step();
    EXPECT_EQ(character_->pickUpPuttersState(), Walk::Walk);
    EXPECT_EQ(animator_->currentStateName(), "Running");
    EXPECT_EQ(Events("character-state"), (Strings{R"({"state":"InLobby"})", R"({"state":"PickUpPutters"})"}));
}

// Starting needs more than 0.05 and stopping needs less, so at exactly 0.05 the character keeps
// the state it had. The test meets that value from both sides: after 0.06 it goes on walking,
// after 0.04 it stays idle.
TEST_F(PlayerCharacterTest, WalkingStartsAndStopsOnlyStrictlyAcrossOneTwentieth) {
    Push({0.06f, 0});
    Step(2);
    ASSERT_EQ(character_->pickUpPuttersState(), Walk::Walk);
    Push({0.05f, 0});
    Step(2);
    EXPECT_EQ(character_->pickUpPuttersState(), Walk::Walk) << "exactly 0.05 keeps walking";
    Push({0.04f, 0});
    Step();
    EXPECT_EQ(character_->pickUpPuttersState(), Walk::Idle);
    Push({0.05f, 0});
    Step(2);
    EXPECT_EQ(character_->pickUpPuttersState(), Walk::Idle) << "and exactly 0.05 does not start it";
}

TEST_F(PlayerCharacterTest, WalksAtTheDeflectionTimesTheSpeedFacingTheStick) {
    Push({0.5f, 0});
    Step(2);  // leave the lobby, then start walking
    // Measured from here, so the two frames above do not count. The 60 frames make 1.0 s, and 0.5
    // × 4 × 1.0 gives 2 units; one frame adds about 0.033, so the tolerance of 0.05 forgives one
    // frame but not two.
    const glm::vec3 start = character_->transform().position();
    Step(60);
    const glm::vec3 moved = character_->transform().position() - start;
    EXPECT_NEAR(moved.x, 0.5f * 4 * 1.0f, 0.05f) << "a half-deflected stick walks at half the speed";
    EXPECT_NEAR(moved.z, 0, 1e-3f);
    EXPECT_FALSE(agent_->updateRotation);
    EXPECT_NEAR(glm::dot(character_->transform().forward(), glm::vec3(1, 0, 0)), 1, 1e-4f);

    // Still above the 0.05 that keeps Running, but too small to move the body. One frame passes
    // before the position is taken, so that the new deflection is in force.
    Push({0.08f, 0});
    Step();
    const glm::vec3 before = character_->transform().position();
    Step(10);
    EXPECT_EQ(character_->pickUpPuttersState(), Walk::Walk) << "0.08 plays Running";
    EXPECT_EQ(character_->transform().position(), before) << "but does not move";
}

// Three cases: at level 1 an item of level 2 is refused and stays, an item of level 1 raises the
// score and goes, and an item taken at the full score goes without raising it.
TEST_F(PlayerCharacterTest, PickUpRulesForItemsAboveAtAndBeyondTheMaximum) {
    auto& strong = AddItem("Cart", 2);
    Step();
    Touch(strong.sceneObject());
    EXPECT_EQ(Score().value, 0);
    EXPECT_FALSE(strong.sceneObject().destroyScheduled());
    ASSERT_NE(Child("TooWeak"), nullptr);
    EXPECT_EQ(Child("TooWeak")->transform().localPosition(), glm::vec3(0, 2.4f, 0));
    Touch(strong.sceneObject());
    int labels = 0;
    // Find returns a single object, so the labels are counted over the children, each match adding
    // 1.
    for (const auto& child : character_->sceneObject().children()) labels += child->name() == "TooWeak";
    EXPECT_EQ(labels, 2) << "a second touch shows a second label";

    auto& equal = AddItem("Ball", 1);
    Step();
    Touch(equal.sceneObject());
    EXPECT_EQ(Score().value, 1) << "an item exactly at the character's level is taken";
    EXPECT_TRUE(equal.sceneObject().destroyScheduled());
    ASSERT_NE(Child("Taken"), nullptr);
    EXPECT_EQ(Child("Taken")->transform().localPosition(), glm::vec3(0, 2.4f, 0));

    Score().value = ScoreMax().value;
    auto& extra = AddItem("Extra", 1);
    Step();
    Touch(extra.sceneObject());
    EXPECT_EQ(Score().value, ScoreMax().value) << "the score stops at its maximum";
    EXPECT_TRUE(extra.sceneObject().destroyScheduled()) << "but the item still goes";
    EXPECT_EQ(Events("too-weak").front(), R"({"item":"Cart","needs":2,"level":1})");
    EXPECT_EQ(Events("pickup"), (Strings{R"({"item":"Ball","score":1,"level":1})",
                                         R"({"item":"Extra","score":10,"level":3})"}));
}

// The whole switch to the strike is checked before another frame runs: agent, stick and score bar
// off, meter on, putter swapped for the bat. The wall is touched first to show that a collider
// without the tag leaves the walk alone.
TEST_F(PlayerCharacterTest, TheFinishZoneStartsTheStrikeAndOtherCollidersAreIgnored) {
    Push({0, 1});
    Step(3);
    engine::SceneObject& wall = engine_.activeScene()->CreateObject("Wall");
    wall.AddComponent<engine::BoxCollider>();
    engine::SceneObject& finish = engine_.activeScene()->CreateObject("Finish");
    finish.SetTag("Finish");
    finish.AddComponent<engine::BoxCollider>().SetTrigger(true);
    Step();
    Touch(wall);
    EXPECT_EQ(character_->state(), State::PickUpPutters);

    Touch(finish);
    EXPECT_EQ(character_->state(), State::DriveBall);
    EXPECT_FALSE(agent_->enabled());
    EXPECT_FALSE(joystick_->sceneObject().activeSelf());
    EXPECT_FALSE(bar_->sceneObject().activeSelf()) << "the score bar hides with the walk";
    EXPECT_TRUE(meter_->sceneObject().activeSelf());
    EXPECT_TRUE(meter_->isPlayed());
    EXPECT_FALSE(putter_->sceneObject().activeSelf());
    EXPECT_TRUE(parts_->_list[1]->activeSelf()) << "the bat";
    EXPECT_EQ(animator_->currentStateName(), "Baseball Idle");
    Step(5);
    EXPECT_EQ(animator_->currentStateName(), "Baseball Idle") << "the swing waits for the tap";
    engine_.input().Push({.type = engine::InputEvent::Type::PointerDown, .position = {50, 50}});
    Step(2);
    EXPECT_EQ(animator_->currentStateName(), "BaseballStrike");
}

TEST_F(PlayerCharacterTest, GrowingBouncesTheBodyAndPullsTheCameraBackByTheEarlierScale) {
    Push({0, 0.06f});
    Step();
    EXPECT_EQ(ViewScale().value, 1);
    const glm::vec3 start = vcam_->followOffset;
    const glm::vec3 unit = glm::normalize(start);
    Score().value = 4;  // level index 1
    Step(2);
    EXPECT_NEAR(ViewScale().value, 1.3f, 1e-6f);
    EXPECT_TRUE(fx_->isPlaying());
    const glm::vec3 first = start + unit * 1.0f;
    EXPECT_NEAR(glm::distance(vcam_->followOffset, first), 0, 1e-4f)
        << "moved out by the scale before the change";
    Score().value = 9;  // level index 2
    // Thirty frames and not two, so that the body's bounce has ended before its scale is compared.
    Step(30);
    EXPECT_NEAR(ViewScale().value, 1.6f, 1e-6f);
    EXPECT_NEAR(glm::distance(vcam_->followOffset, start + unit * 1.3f), 0, 1e-4f);
    EXPECT_NEAR(view_->transform().localScale().x, 1.6f, 1e-6f) << "the body has bounced to its new scale";
    EXPECT_EQ(Events("evolve"), (Strings{R"({"level":2,"scale":1.3})", R"({"level":3,"scale":1.6})"}));

    // Writing the same value again must not count as growth; a move by 1.6 would show in the
    // distance below.
    ViewScale().value = 1.6f;  // unchanged: the camera stays
    Step();
    EXPECT_NEAR(glm::distance(vcam_->followOffset, start + unit * 1.3f), 0, 1e-4f);
    EXPECT_EQ(character_->GetEvolutionLevelNumber(), 3);
}

TEST_F(PlayerCharacterTest, ThePutterPulsesOnEntryAndAtEveryScoreChange) {
    Push({0, 0.06f});
    Step(60);
    EXPECT_NEAR(putter_->transform().localScale().x, 1, 1e-6f) << "the entry pass bounces it to its level";
    Score().value = 1;  // same putter level as 0
    // Twenty frames land inside the bounce, where the putter is larger than its resting scale of
    // 1; the 60 frames after that let it settle.
    Step(20);
    EXPECT_GT(putter_->transform().localScale().x, 1.1f) << "a pick-up swells it though its level stays";
    Step(60);
    EXPECT_NEAR(putter_->transform().localScale().x, 1, 1e-6f);
    Score().value = 3;  // putter level 1
    Step(60);
    EXPECT_NEAR(putter_->transform().localScale().x, 1.1f, 1e-6f);
}

TEST_F(PlayerCharacterTest, TheBarFillsWithTheScore) {
    Push({0, 0.06f});
    Step(2);  // the pieces first run the frame after the lobby is left
    EXPECT_EQ(barImage_->fillAmount, 0);
    Score().value = 10;
    Step();
    EXPECT_EQ(barImage_->fillAmount, 1);
    // No frame runs before the question, so the answer follows the score as it stands. With a
    // maximum of 10, a score of 7 is a share of 0.7 and not enough, while 8 gives 0.8 and opens
    // the door.
    Score().value = 7;
    EXPECT_FALSE(character_->CanOpenDoor()) << "exactly seventy per cent";
    Score().value = 8;
    EXPECT_TRUE(character_->CanOpenDoor());
}

TEST_F(PlayerCharacterTest, SkinsFollowTheSelectedSlot) {
    EXPECT_TRUE(view_->_list[0]->activeSelf() && view_->_list[1]->activeSelf())
        << "no slot: variants as they are";
    skinsModel_.SetSelected(&skinsModel_.Get(1));
    character_->ApplySkin();
    EXPECT_FALSE(view_->_list[0]->activeSelf());
    EXPECT_TRUE(view_->_list[1]->activeSelf());
    view_->SetSkin("Green");
    EXPECT_FALSE(view_->_list[0]->activeSelf() || view_->_list[1]->activeSelf())
        << "an unknown name hides all";
    // Both variants now carry one name, so SetSkin must go on after its first match, unlike
    // TryFind on the parts list.
    view_->_list[0]->SetName("Blue");
    view_->SetSkin("Blue");
    EXPECT_TRUE(view_->_list[0]->activeSelf() && view_->_list[1]->activeSelf()) << "a shared name shows both";
}

TEST_F(PlayerCharacterTest, TryFindReturnsTheFirstPartOfThatName) {
    engine::SceneObject* found = nullptr;
    parts_->_list[1]->SetName("PutterSpine");
    ASSERT_TRUE(parts_->TryFind("PutterSpine", found));
    EXPECT_EQ(found, &putter_->sceneObject());
    // The lookup is case-sensitive. The pointer still holds the putter from the call above, so the
    // null check proves that a miss clears it.
    EXPECT_FALSE(parts_->TryFind("putterspine", found));
    EXPECT_EQ(found, nullptr);
}

// Called straight from the lobby; state, position and camera priority must be right when the call
// returns, with no frame run.
TEST_F(PlayerCharacterTest, BeginDriveBall2PlacesTheCharacterAndEntersTheSecondStrike) {
    character_->BeginDriveBall2({3, 0, 4}, {6, 0, 4}, {});
    EXPECT_EQ(character_->state(), State::DriveBalll2);
    EXPECT_EQ(character_->transform().position(), glm::vec3(3, 0, 4));
    EXPECT_EQ(lobbyVcam_->priority, 9) << "the lobby was left on the way";
}

// A maximum of 0 would divide by zero: the bar stays empty and one warning says why.
class CharacterWarnings : public test::CharacterFixture {};

TEST_F(CharacterWarnings, AZeroScoreMaxLeavesTheBarEmpty) {
    Build([this](engine::Scene&) { Var<IntVariable>("score-max").value = 0; });
    Push({0, 0.06f});
    Step(2);
    Score().value = 3;
    Step();
    EXPECT_EQ(barImage_->fillAmount, 0);
    EXPECT_EQ(character_->GetScoreNormalized(), 0);
    // Several frames and a direct query have met the maximum of 0 by now, yet a single warning is
    // expected, so it must not repeat.
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("\"score-max\" of Player is 0"), std::string::npos) << Problems()[0];
}

// The prefix sums of {3, 5, 8} are 3, 8 and 16. A score of 3 still fits index 0, 4 needs the
// second sum and gives 1, 9 gives 2, and 100 is beyond them all and stays at the last index. An
// empty table gives -1, for which the scale is 0.7.
TEST(EvolutionData, LevelIndexIsTheFirstPrefixSumReachingTheScore) {
    Client::Characters::EvolutionData table;
    table._list = {3, 5, 8};
    for (auto [score, index] : {std::pair{0, 0}, {3, 0}, {4, 1}, {8, 1}, {9, 2}, {16, 2}, {100, 2}})
        EXPECT_EQ(table.GetLevelIndex(score), index) << score;
    table._list.clear();
    EXPECT_EQ(table.GetLevelIndex(0), -1);
    EXPECT_FLOAT_EQ(table.ScaleOf(-1), 0.7f);
}

TEST_F(CharacterWarnings, NegativeTableEntriesAreNamedAtCreation) {
    Build([this](engine::Scene&) {
        // The negative entry is set while the scene is built, and the warning is expected without
        // a single frame.
        Var<Client::Characters::EvolutionData>("item-evolution-data")._list = {2, -1};
    });
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("\"item-evolution-data\" of Player/Model has negative entries"),
              std::string::npos)
        << Problems()[0];
}

}  // namespace
