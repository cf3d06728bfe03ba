/*
 * Rolls a ball over gates, coins and jump pads and checks what they do to its strength, its height
 * and the recorded timeline. A test places its pieces along z in the Build callback, calls Launch
 * and steps frames until the ball has gone past, then reads the result. A contact takes effect
 * some frames after the touch, which is why rolling past a piece includes a short wait.
 */
#include <gtest/gtest.h>

#include "game/environment/ball_trigger_modificator.h"
#include "game/environment/coin.h"
#include "game/environment/jump_trigger.h"
#include "tests/game/environment/ball_fixture.h"

namespace {

using Client::Ball::Ball1;
using Client::Ball::BallTriggerModificator;
using Gate = BallTriggerModificator;

class TrackPieces : public test::BallFixture {
protected:
    // Static so that the capture-free lambdas passed to Build can call it.
    static Gate& AddGate(engine::Scene& s, float z, Gate::Method method, int32_t value,
                         Gate::WorkMethod work = Gate::WorkMethod::Enter) {
        auto& gate = Piece(s, "Gate", z).AddComponent<Gate>();
        gate._method = method;
        gate._value = value;
        gate._workMethod = work;
        return gate;
    }
    // Rolls until the ball has passed `z`.
    void RollPast(float z) {
        // Goes 0.6 beyond the piece, so one at 1 is passed at 1.6. The limit of 600 frames lets a
        // ball that stopped fail its test instead of looping forever.
        for (int i = 0; i < 600 && ballObject_->transform().position().z < z + 0.6f; ++i) Step();
        Step(4);  // the contact is delivered after the physics step that found it
    }
};

TEST_F(TrackPieces, AnEnterGateActsOncePerEntryAndRecordsTheChange) {
    // 2 - 3 would be -1; the strength stops at 0, and the record shows that bounded value.
    Build([](engine::Scene& s) { AddGate(s, 1, Gate::Method::Minus, 3); }, 2);
    Launch();
    RollPast(1);
    EXPECT_EQ(strength(), 0);
    StepSeconds(1);
    EXPECT_EQ(strength(), 0);
    ASSERT_EQ(Timeline("gate").size(), 1u);
    EXPECT_EQ(
        Timeline("gate")[0],
        (engine::Json{{"method", "Minus"}, {"work", "Enter"}, {"value", 3}, {"before", 2}, {"after", 0}}));
}

TEST_F(TrackPieces, AStayGateKeepsActingOnTheBallFromItsFirstEntryOnEvenAfterItLeft) {
    Build([](engine::Scene& s) { AddGate(s, 0.5f, Gate::Method::Plus, 1, Gate::WorkMethod::Stay); }, 10);
    Launch();
    RollPast(0.5f);
    // The baseline is taken after the ball has left the gate, so the later gain has to come from
    // the repeats.
    const int32_t passed = strength();
    const size_t before = Timeline("gate").size();
    StepSeconds(1);
    EXPECT_NEAR(strength() - passed, 10, 1) << "ten repeats a second, each adding one";
    EXPECT_NEAR(Timeline("gate").size() - before, 10u, 1u);
    EXPECT_EQ(Timeline("gate").back()["work"], "Stay");
}

TEST_F(TrackPieces, AStayGateRecordsItsFirstActThenOnlyTheActsThatChangeTheStrength) {
    Build(
        [](engine::Scene& s) {
            // Starting at 95, this gate needs five acts to reach 100, and multiplying by 1 changes
            // nothing, so the repeats during the rest of the two seconds must leave no records.
            AddGate(s, 0.5f, Gate::Method::Plus, 1, Gate::WorkMethod::Stay);
            AddGate(s, 0.8f, Gate::Method::Multiplication, 1, Gate::WorkMethod::Stay);
        },
        95);
    Launch();
    RollPast(0.8f);
    StepSeconds(2);
    ASSERT_EQ(strength(), 100);
    std::vector<int> plusAfter;
    std::vector<engine::Json> timesOne;
    for (const auto& gate : Timeline("gate"))
        if (gate["method"] == "Plus")
            plusAfter.push_back(gate["after"].get<int>());
        else
            timesOne.push_back(gate);
    EXPECT_EQ(plusAfter, (std::vector<int>{96, 97, 98, 99, 100})) << "nothing once the bound is reached";
    ASSERT_EQ(timesOne.size(), 1u) << "a gate that never changes the strength records its first act only";
    EXPECT_EQ(timesOne[0]["before"], timesOne[0]["after"]);
}

TEST_F(TrackPieces, ADivisionByZeroGateEmptiesTheBall) {
    Build([](engine::Scene& s) { AddGate(s, 1, Gate::Method::Division, 0); }, 60);
    Launch();
    RollPast(1);
    EXPECT_EQ(strength(), 0);
}

TEST_F(TrackPieces, ACoinShowsPlusOneFliesOneCoinAndGoesEvenWhenTouchedByTwoShellsAtOnce) {
    childShells_ = true;
    // A Ref compares equal to null once its object is destroyed; a plain pointer would be left
    // dangling.
    engine::Ref<engine::SceneObject> coin;
    Build([&](engine::Scene& s) {
        AddGate(s, 0.6f, Gate::Method::Plus, 50);  // a gate looks at the collider's own object only
        coin = &Piece(s, "Coin", 1);
        coin->AddChild("Icon");
        coin->AddComponent<Client::Ball::Coin>();
    });
    Launch();
    RollPast(1);
    EXPECT_EQ(strength(), 30) << "the gate ignored the shells";
    EXPECT_EQ(coin, nullptr) << "the coin is gone";
    EXPECT_EQ(Timeline("coin").size(), 1u);
    EXPECT_EQ(coins_->coinsInFlight().size(), 1u);
    EXPECT_EQ(coins_->coinsInFlight()[0].amount, 1);
    const engine::SceneObject* label = ballObject_->Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->transform().localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(label->GetComponent<engine::TextLabel>()->text, "+1");
    StepSeconds(1.5f);
    EXPECT_EQ(ballObject_->Find("Label"), nullptr) << "the label removes itself";
}

TEST_F(TrackPieces, AJumpPadThrowsARollingBallButNotOneStillInTheAir) {
    Client::Ball::JumpTrigger* pad = nullptr;
    Build([&](engine::Scene& s) {
        auto& early = Piece(s, "EarlyPad", -0.5f).AddComponent<Client::Ball::JumpTrigger>();
        early._force = 9;  // the ball starts inside it and flies off it
        early.transform().SetPosition({0, 0, 0});
        pad = &Piece(s, "Pad", 1).AddComponent<Client::Ball::JumpTrigger>();
        pad->_force = 4;
    });
    Launch();
    EXPECT_FLOAT_EQ(ball_->moveBehaviour().velocityY(), 0);
    // Waits at most 120 frames. The first record must come from the pad with force 4, which shows
    // that the early one with 9 did not throw the ball.
    for (int i = 0; i < 120 && Timeline("jump").empty(); ++i) Step();
    ASSERT_EQ(Timeline("jump").size(), 1u);
    EXPECT_EQ(Timeline("jump")[0]["force"], 4);
    Step(6);
    EXPECT_GT(ballObject_->transform().position().y, 1.2f);
}

TEST_F(TrackPieces, JumpSetsTheVerticalSpeedOnlyWhileRolling) {
    Build();
    ball_->Jump(5);
    EXPECT_FLOAT_EQ(ball_->moveBehaviour().velocityY(), 0);
    Launch();
    // Two jumps of 5 in a row must leave 5, where adding would give 10.
    ball_->Jump(5);
    ball_->Jump(5);
    EXPECT_FLOAT_EQ(ball_->moveBehaviour().velocityY(), 5) << "set, not added";
}

}  // namespace
