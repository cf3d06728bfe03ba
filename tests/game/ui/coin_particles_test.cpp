/*
 * Checks how a sum of money is split over flying coin icons, when the coins land, and what is
 * credited on arrival. The split is tested as a plain function over a table. The flight tests
 * build a bare scene with one template, one target and a linear curve, and record the time and
 * amount of each arrival event. The last test runs a real level, where a collector turns those
 * events into money.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/ui/coin_particles.h"
#include "tests/game/level_scene.h"

namespace {

using Client::Ui::CoinPartilces;

struct SplitCase {
    int32_t amount, count, first, share;
};

// GoogleTest prints a parameter through this operator, so a failing row is named as, say, "7 over
// 8" and not as raw bytes.
std::ostream& operator<<(std::ostream& o, const SplitCase& c) {
    return o << c.amount << " over " << c.count;
}

class CoinSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CoinSplit, FirstCoinCarriesTheRemainder) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(CoinPartilces::SplitAmount(c.amount, c.count), std::make_pair(c.first, c.share))
        << c.amount << " over " << c.count;
}

// The share is amount / count and the first coin adds the rest: 10 over 3 gives shares of 3 and a
// first coin of 3 + 1 = 4, and 4 + 3 + 3 is 10 again. In the negative rows the first coin gets 0
// and the share is truncated towards zero, so -20 over 8 gives 0 and -2. The INT32_MAX rows hold
// the arithmetic to the edge of the type.
INSTANTIATE_TEST_SUITE_P(Table, CoinSplit,
                         ::testing::Values(SplitCase{40, 8, 5, 5}, SplitCase{7, 8, 7, 0},
                                           SplitCase{1, 1, 1, 1}, SplitCase{10, 3, 4, 3},
                                           SplitCase{0, 8, 0, 0}, SplitCase{-7, 8, 0, 0},
                                           SplitCase{-20, 8, 0, -2},
                                           SplitCase{INT32_MAX, 1, INT32_MAX, INT32_MAX},
                                           SplitCase{INT32_MAX, 8, INT32_MAX / 8 + 7, INT32_MAX / 8}));

class CoinFlight : public test::GameFixture {
protected:
    CoinFlight() {
        WriteContent("templates/Coin.template.json", R"({"name": "CoinIcon"})");
        StartScene("Level", [this](engine::Scene& s) {
            engine::SceneObject& counter = s.CreateObject("Counter");
            counter.transform().SetPosition({10, 20, 0});
            engine::SceneObject& object = s.CreateObject("Coins");
            coins_ = &object.AddComponent<CoinPartilces>();
            // One template and one target, so 0 is the sole valid id.
            coins_->_templates = {&content_->LoadTemplate("templates/Coin.template.json")};
            coins_->_targetPositions = {&counter};
            coins_->_moveCurve = test::LinearCurve();
        });
        coins_->onCoinsAdd.Subscribe([this](int32_t amount) { arrivals_.push_back({Elapsed(), amount}); });
    }
    // Seconds since the flight began.
    float Elapsed() const { return static_cast<float>(engine_.time().time - playTime_); }
    void Play(int32_t amount, int32_t count, int32_t id = 0) {
        playTime_ = engine_.time().time;
        coins_->Play(CoinPartilces::Space::CameraCanvas, {2, 4, 0}, amount, count, id);
    }
    size_t IconCount() const { return coins_->sceneObject().children().size(); }

    CoinPartilces* coins_ = nullptr;
    // Kept as a double and subtracted before Elapsed narrows the result, so the short difference
    // keeps its precision.
    double playTime_ = 0;
    std::vector<std::pair<float, int32_t>> arrivals_;
};

TEST_F(CoinFlight, EightCoinsLandOneByOneAndCreditTheWhole) {
    constexpr float dt = 1 / 64.f;
    Play(40, 8);
    EXPECT_EQ(IconCount(), 8u);
    // 80 frames of 1/64 s make 1.25 s. The last coin sets off 7 * 0.025 = 0.175 s late and lands
    // at 1.175 s, so the whole row is down by then.
    Step(80, dt);
    ASSERT_EQ(arrivals_.size(), 8u);
    for (size_t i = 0; i < arrivals_.size(); ++i) {
        EXPECT_EQ(arrivals_[i].second, 5);
        EXPECT_NEAR(arrivals_[i].first, 1 + 0.025f * static_cast<float>(i), dt) << "coin " << i;
    }
    EXPECT_NEAR(arrivals_.back().first, 1.175f, dt);
    EXPECT_EQ(IconCount(), 0u);
    EXPECT_TRUE(coins_->coinsInFlight().empty());
}

TEST_F(CoinFlight, CoinsMoveAlongTheCurveFromAScatteredStart) {
    Play(3, 3);
    for (const auto& coin : coins_->coinsInFlight()) {
        EXPECT_LE(glm::length(coin.startPosition - glm::vec2(2, 4)), CoinPartilces::kScatterRadius + 1e-5f);
        EXPECT_EQ(coin.targetPosition, glm::vec2(10, 20));
    }
    // A later coin waits by starting at a negative time, 0.025 s further back for each place in
    // the row.
    EXPECT_FLOAT_EQ(coins_->coinsInFlight()[1].time, -0.025f);
    // One frame brings the first coin to half of its one-second flight, which the linear curve
    // turns into the midpoint between its scattered start and the target.
    Step(1, 0.5f);
    const CoinPartilces::Coin& first = coins_->coinsInFlight()[0];
    const glm::vec3 at = first.transform->transform().localPosition();
    const glm::vec2 halfway = first.startPosition + (first.targetPosition - first.startPosition) * 0.5f;
    EXPECT_NEAR(at.x, halfway.x, 1e-4f);
    EXPECT_NEAR(at.y, halfway.y, 1e-4f);
    EXPECT_EQ(at.z, 0);
}

TEST_F(CoinFlight, CoinsLandingInOneFrameRaiseOneEvent) {
    // Three frames reach 0.9 s and the fourth 1.2 s, past both arrivals at 1 and 1.025 s. The
    // coins carry 4 and 3, and the listener hears their sum once.
    Play(7, 2);
    Step(4, 0.3f);  // both cross their arrival within the fourth frame
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_EQ(arrivals_[0].second, 7);
}

TEST_F(CoinFlight, SmallAmountIsCreditedByTheFirstCoinOnly) {
    Play(7, 8);
    Step(80, 1 / 64.f);
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_EQ(arrivals_[0].second, 7);
    EXPECT_EQ(IconCount(), 0u);  // the empty coins flew all the same
}

TEST_F(CoinFlight, NoCoinCountFliesOneCoinWithTheWhole) {
    for (int32_t count : {0, -3}) {
        // Both counts run in one fixture, so the first pass's arrival has to go before the second
        // is counted.
        arrivals_.clear();
        Play(12, count);
        EXPECT_EQ(coins_->coinsInFlight().size(), 1u) << count;
        Step(70, 1 / 64.f);
        EXPECT_EQ(arrivals_.size(), 1u);
        // The size check above does not stop the test, so an empty list must not be indexed here.
        EXPECT_EQ(arrivals_.empty() ? 0 : arrivals_[0].second, 12);
    }
}

TEST_F(CoinFlight, UnknownIdMakesNothing) {
    // Id 1 lies past the single template and target, and the throw has to come before an icon or a
    // coin is made.
    EXPECT_THROW(Play(10, 4, 1), std::out_of_range);
    EXPECT_TRUE(coins_->coinsInFlight().empty());
    EXPECT_EQ(IconCount(), 0u);
}

class CoinCollect : public test::LevelFixture {};

TEST_F(CoinCollect, ArrivingCoinsAreCreditedAndNegativeFlightsAreNot) {
    StartLevel();
    Client::Money& money = *Client::InitService::money(engine_);
    // Three coins of 10 land at 1, 1.025 and 1.05 s, all within the 1.1 s that follow.
    parts_.coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, 30, 3, 0);
    StepSeconds(1.1f);
    EXPECT_EQ(money.amount(), 30);
    // This flight splits into 0, -10 and -10, and none of it may be taken from the money.
    parts_.coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, -30, 3, 0);
    StepSeconds(1.1f);
    EXPECT_EQ(money.amount(), 30);
    parts_.coins->sceneObject().GetComponent<Client::Ui::CoinParticlesCollector>()->SetEnabled(false);
    parts_.coins->Play(CoinPartilces::Space::CameraCanvas, {0, 0, 0}, 5, 1, 0);
    StepSeconds(1.1f);
    EXPECT_EQ(money.amount(), 30);  // a disabled collector has unsubscribed
}

}  // namespace
