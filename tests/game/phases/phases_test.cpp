/*
 * Plays the level from the lobby to its end and checks which phase and screen are active after a
 * hand-over. The start button leads to the run; a key or the shared finished flag ends it, and
 * after a delay the win or fail phase takes over. From there the next and restart buttons load a
 * scene after a further delay. Waits stop just short of a delay and then pass it, and the
 * analytics list confirms the order of events.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "tests/game/level_scene.h"

namespace {

using engine::Key;

class Phases : public test::LevelFixture {
protected:
    // All keys go down before the one Step, so the run sees them in the same frame; that is what
    // lets the both_keys_win case show which key takes precedence. The releases are only queued
    // and arrive with the next step.
    void PressKeys(const std::vector<Key>& keys) {
        for (Key k : keys) engine_.input().Push({.type = engine::InputEvent::Type::KeyDown, .key = k});
        Step();
        for (Key k : keys) engine_.input().Push({.type = engine::InputEvent::Type::KeyUp, .key = k});
    }
    void StartRun() {
        Click(*parts_.startButton);
        Step();
    }
};

TEST_F(Phases, LobbyShowsItsScreenAndOpensTheSkinsOfTheLevel) {
    StartLevel();
    EXPECT_TRUE(Active(parts_.lobbyScreen));
    EXPECT_TRUE(Skins().Get(0).isOpen);  // unlock level 1 at level number 1
    EXPECT_FALSE(Skins().Get(2).isOpen);
    EXPECT_EQ(parts_.startButton->onClick().listenerCount(), 1u);
}

TEST_F(Phases, StartButtonHandsOverToTheRun) {
    StartLevel();
    Click(*parts_.startButton);
    // No Step comes first, because the hand-over happens inside the click.
    EXPECT_FALSE(Active(parts_.lobby));
    EXPECT_FALSE(Active(parts_.lobbyScreen));
    EXPECT_TRUE(Active(parts_.run));
    EXPECT_TRUE(Active(parts_.gameScreen));
    // The lobby's listener is gone once it has handed over, so a second click can't start the run
    // again.
    EXPECT_EQ(parts_.startButton->onClick().listenerCount(), 0u);
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"Start Level 1"}));
}

// The text in what becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
struct RunCase {
    const char* what;
    std::vector<Key> keys;
    bool finishedBeforeRun;
    bool finishedDuringRun;
    bool wins;
};

std::ostream& operator<<(std::ostream& o, const RunCase& c) {
    return o << c.what;
}

class RunEnds : public Phases, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunEnds, HandsOverAfterItsDelay) {
    const RunCase& c = GetParam();
    StartLevel();
    Client::GameSharedData& result = *parts_.services->gameSharedData();
    result.finished = c.finishedBeforeRun;
    StartRun();
    Step(3);
    EXPECT_TRUE(Active(parts_.run)) << "nothing happens without a trigger";
    if (c.finishedDuringRun) result.finished = true;
    if (!c.keys.empty()) PressKeys(c.keys);
    // The flag was set between frames, so the run needs a frame to notice it; PressKeys already
    // contains that frame for the keys.
    if (c.finishedDuringRun) Step();
    const float delay = c.wins ? Client::Game::Run::kWinDelay : Client::Game::Run::kFailDelay;
    // The wait ends 0.05 s short of the delay and then goes 0.01 s past it, which pins the
    // hand-over to that window.
    StepSeconds(delay - 0.05f);
    EXPECT_TRUE(Active(parts_.run)) << "handed over before its delay";
    StepSeconds(0.06f);
    EXPECT_FALSE(Active(parts_.run));
    EXPECT_FALSE(Active(parts_.gameScreen));
    EXPECT_EQ(Active(parts_.win), c.wins);
    EXPECT_EQ(Active(parts_.fail), !c.wins);
    EXPECT_EQ(AnalyticsEvents(),
              (std::vector<std::string>{"Start Level 1", c.wins ? "Complete Level 1" : "Fail Level 1"}));
}

INSTANTIATE_TEST_SUITE_P(Table, RunEnds,
                         ::testing::Values(RunCase{"debug_win", {Key::F1}, false, false, true},
                                           RunCase{"debug_fail", {Key::F2}, false, false, false},
                                           RunCase{"both_keys_win", {Key::F1, Key::F2}, false, false, true},
                                           RunCase{"level_finished", {}, false, true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Uses Click without the Step of StartRun, so no frame passes between the start and the wait for
// the win.
TEST_F(Phases, FinishedBeforeTheRunWinsWithNoFrameOfPlay) {
    StartLevel();
    parts_.services->gameSharedData()->finished = true;
    Click(*parts_.startButton);
    StepSeconds(Client::Game::Run::kWinDelay);
    EXPECT_TRUE(Active(parts_.win));
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"Start Level 1", "Complete Level 1"}));
}

TEST_F(Phases, WinShowsTheItemScreenWhileSkinsRemainThenTheWinScreen) {
    StartLevel();
    StartRun();
    PressKeys({Key::F1});
    StepSeconds(Client::Game::Run::kWinDelay);
    ASSERT_TRUE(Active(parts_.win));
    // The win waits about a second before it opens a screen: still closed after 0.9 s, open after
    // 1.05 s.
    StepSeconds(0.9f);
    EXPECT_FALSE(Active(parts_.itemScreen)) << "opens after the win's delay";
    StepSeconds(0.15f);
    ASSERT_TRUE(Active(parts_.itemScreen));
    EXPECT_FALSE(Active(parts_.winScreen));
    EXPECT_EQ(parts_.itemScreen->_itemNameLabel->text, "NEW ITEM");
    EXPECT_EQ(parts_.itemImage->sprite, "sprites/c.png");  // the next skin to open by level
    StepSeconds(1);
    // Level 1 of a skin that opens at 4, counted from the one open at 1: from 1/4 to 2/4.
    EXPECT_FLOAT_EQ(parts_.progressImage->fillAmount, 0.5f);
    EXPECT_EQ(parts_.progressLabel->text, "50 %");
    // The click closes the item screen and opens the win screen at once, with no frame between.
    parts_.itemScreen->OnClick();
    EXPECT_FALSE(Active(parts_.itemScreen));
    EXPECT_TRUE(Active(parts_.winScreen));
    EXPECT_EQ(parts_.rewardLabel->text, "0");
}

TEST_F(Phases, WinGoesStraightToTheWinScreenWhenEveryLevelSkinIsOpen) {
    store_->SetInt("level", 3);  // level number 4 opens the last level skin
    StartLevel("L4");
    StartRun();
    PressKeys({Key::F1});
    StepSeconds(Client::Game::Run::kWinDelay + 1);
    EXPECT_TRUE(Active(parts_.winScreen));
    EXPECT_FALSE(Active(parts_.itemScreen));
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"Start Level 4", "Complete Level 4"}));
}

// Level number 4 is used because no item screen comes first there. The reward is in the account by
// 1.2 s, before the scene changes, and the stored index goes from 3 to 4.
TEST_F(Phases, NextButtonFliesTheRewardAndLoadsTheNextLevel) {
    store_->SetInt("level", 3);
    StartLevel("L4");
    parts_.services->gameSharedData()->reward = 40;
    StartRun();
    PressKeys({Key::F1});
    StepSeconds(Client::Game::Run::kWinDelay + 1);
    ASSERT_TRUE(Active(parts_.winScreen));
    EXPECT_EQ(parts_.rewardLabel->text, "40");
    Click(*parts_.nextButton);
    EXPECT_FALSE(parts_.nextButton->sceneObject().activeSelf());
    EXPECT_EQ(parts_.coins->coinsInFlight().size(), 8u);
    StepSeconds(1.2f);
    EXPECT_EQ(Client::InitService::money(engine_)->amount(), 40);
    EXPECT_EQ(SceneLoads().back(), "L4") << "loads 1.4 seconds after the click";
    StepSeconds(0.2f);
    EXPECT_EQ(SceneLoads().back(), "L5");
    EXPECT_EQ(store_->GetInt("level"), 4);
    EXPECT_EQ(Client::InitService::levelSystem(engine_)->loadNextCount(), 1);
}

TEST_F(Phases, RestartReloadsTheSameLevelAndStartsItAgain) {
    StartLevel();
    StartRun();
    PressKeys({Key::F2});
    StepSeconds(Client::Game::Run::kFailDelay);
    ASSERT_TRUE(Active(parts_.failScreen));
    Click(*parts_.restartButton);
    EXPECT_FALSE(parts_.restartButton->sceneObject().activeSelf());
    StepSeconds(0.9f);
    EXPECT_EQ(SceneLoads().size(), 1u);
    StepSeconds(0.15f);
    EXPECT_EQ(SceneLoads(), (std::vector<std::string>{"L1", "L1"}));
    // A fail does not write the level, so the key stays absent and the next start is level 1
    // again.
    EXPECT_FALSE(store_->HasKey("level"));
    // parts_ now belongs to the reloaded scene, so this presses the new start button.
    StartRun();
    EXPECT_EQ(AnalyticsEvents(),
              (std::vector<std::string>{"Start Level 1", "Fail Level 1", "Start Level 1"}));
}

}  // namespace
