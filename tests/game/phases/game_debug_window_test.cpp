/*
 * Drives the debug window through a recording GUI: a test queues clicks and typed text, a Step
 * runs the pass that consumes them, and the recorded items show what was drawn. The window sits in
 * the level scene of the base fixture, next to a separate key object that opens it. Tables cover
 * the level field and the money buttons, including values outside the int range. The last test
 * runs the field helpers by hand, without a scene.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <string>
#include <vector>

#include "engine/gui/gui_pass.h"
#include "engine/gui/recording_gui.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/ui_system.h"
#include "game/phases/debug_mode.h"
#include "game/phases/game_debug_window.h"
#include "tests/game/level_scene.h"

namespace {

using Client::GameDebugWindow;
using Kind = engine::RecordingGui::Kind;

class DebugWindow : public test::LevelFixture {
protected:
    // The engine takes ownership of the pass, and the pass of the GUI, so the raw pointer is taken
    // before the move and stays valid as long as the pass lives.
    DebugWindow() {
        engine::AddScreenInterface(engine_);
        auto gui = std::make_unique<engine::RecordingGui>();
        gui_ = gui.get();
        engine_.Add(std::make_unique<engine::GuiPass>(std::move(gui)));
    }
    void StartWithWindow(bool debugMode) {
        if (debugMode) engine_.Add(std::make_unique<Client::DebugMode>());
        StartScene("L1", [this](engine::Scene& s) {
            parts_ = Build(s);
            engine::SceneObject& level = *s.Find("Level");
            engine::SceneObject& debug = level.AddChild("Debug");
            debug.SetActive(false);
            debug.AddComponent<SharedObject>();
            window_ = &debug.AddComponent<GameDebugWindow>();
            // The window object starts inactive and would get no updates, so the key listener sits
            // on an object of its own that stays active.
            level.AddChild("DebugKey").AddComponent<Client::DebugWindowKey>()._window = &debug;
        });
    }
    void Open() {
        PressKey(engine::Key::F3);
        Step();  // one GUI pass with the window open
    }
    bool open() const { return window_->sceneObject().activeSelf(); }
    bool dispatching() const { return engine_.Get<engine::InputDispatcher>().enabled(); }
    // Labels come in drawing order, so comparing the list also checks the order of the buttons.
    std::vector<std::string> Buttons() const { return gui_->Texts(Kind::Button); }

    engine::RecordingGui* gui_ = nullptr;
    GameDebugWindow* window_ = nullptr;
};

TEST_F(DebugWindow, OpensWithF3OnlyInDebugMode) {
    StartWithWindow(false);
    Open();
    EXPECT_FALSE(open());
    EXPECT_EQ(gui_->Texts(Kind::Label), std::vector<std::string>{});
}

TEST_F(DebugWindow, OpenWindowShowsTheLevelAndSwitchesTheScreenInputOff) {
    store_->SetInt("level", 6);
    StartWithWindow(true);
    EXPECT_TRUE(dispatching());
    Open();
    ASSERT_TRUE(open());
    EXPECT_FALSE(dispatching());
    // The store holds a zero-based index and the field shows the level number, so 6 becomes "7".
    EXPECT_EQ(gui_->Texts(Kind::TextField), std::vector<std::string>{"7"});
    EXPECT_EQ(Buttons(),
              (std::vector<std::string>{"Load Level", "+", " 1", " 10", " 100", " 1000", "Close"}));
    EXPECT_EQ(gui_->Texts(Kind::Label), std::vector<std::string>{"Add Money"});
    for (const auto& item : gui_->items()) {
        if (item.kind == Kind::Button || item.kind == Kind::Label || item.kind == Kind::TextField) {
            EXPECT_EQ(item.fontSize, Client::SampleGuiWindow::kFontSize) << item.text;
        }
    }
    gui_->Click("Close");
    Step();
    EXPECT_FALSE(open());
    EXPECT_TRUE(dispatching());
}

TEST_F(DebugWindow, ABarMeterOfTheLevelGetsARowThatClosesTheWindowAndPlaysIt) {
    StartWithWindow(true);
    engine::SceneObject& bar = engine_.activeScene()->CreateObject("BarMeter");
    bar.SetActive(false);
    auto& rect = bar.AddComponent<engine::RectTransform>();
    auto& meter = bar.AddComponent<Client::Span>();
    meter._marker = meter._root = meter._spansParent = &rect;
    window_->_barMeter = &meter;
    Open();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Load Level", "+", " 1", " 10", " 100", " 1000", "Bar Meter",
                                                   "Close"}));
    gui_->Click("Bar Meter");
    Step();
    EXPECT_FALSE(open());
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_TRUE(meter.isPlayed());
}

// typed is a level number counted from 1, while storedLevel and indexAfter are counted from 0.
struct LoadCase {
    const char* typed;
    bool loads;
    int storedLevel;  // -100: not stored
    int indexAfter;
};

// Lets the test framework print a failing case readably instead of as raw bytes; the operator is
// found because it lives in the namespace of LoadCase.
std::ostream& operator<<(std::ostream& o, const LoadCase& c) {
    return o << "typed \"" << c.typed << "\"";
}

class DebugLoad : public DebugWindow, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DebugLoad, LoadsTheTypedLevelNumber) {
    const LoadCase& c = GetParam();
    StartWithWindow(true);
    Open();
    // Text and click are both queued before the Step, so the load uses the number just typed.
    gui_->Type(0, c.typed);
    gui_->Click("Load Level");
    Step(2);
    // The start of the level counts as the first load.
    EXPECT_EQ(SceneLoads().size(), c.loads ? 2u : 1u);
    EXPECT_EQ(store_->GetInt("level", -100), c.storedLevel);
    EXPECT_EQ(Client::InitService::levelSystem(engine_)->currentIndex(), c.indexAfter);
}

// "12" gives index 11, which is stored and loaded. Numbers below 1 are neither loaded nor stored,
// though the current index still moves: 0 gives -1 and -4 gives -5. Text that does not parse as an
// int leaves the field at 1, so level 1 loads with index 0. For -2147483648 the subtraction of 1
// stops at INT_MIN instead of overflowing.
INSTANTIATE_TEST_SUITE_P(Table, DebugLoad,
                         ::testing::Values(LoadCase{"12", true, 11, 11}, LoadCase{"0", false, -100, -1},
                                           LoadCase{"-4", false, -100, -5},
                                           LoadCase{"abc", true, 0, 0},  // not a number: the field keeps 1
                                           LoadCase{"99999999999", true, 0, 0},
                                           LoadCase{"-2147483648", false, -100, INT_MIN}));

// A leading number is not enough: "12x" is rejected as a whole.
TEST_F(DebugWindow, UnparsableTextLeavesTheField) {
    StartWithWindow(true);
    Open();
    gui_->Type(0, "12x");
    Step();
    EXPECT_EQ(window_->level(), 1);
    gui_->Type(0, "3");
    Step();
    EXPECT_EQ(window_->level(), 3);
}

struct MoneyCase {
    int32_t start;
    std::vector<std::string> clicks;  // in one pass
    int32_t expected;
};

std::ostream& operator<<(std::ostream& o, const MoneyCase& c) {
    o << c.start;
    for (const auto& click : c.clicks) o << " [" << click << "]";
    return o;
}

class DebugMoney : public DebugWindow, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(DebugMoney, ButtonsWriteTheAmountDirectly) {
    const MoneyCase& c = GetParam();
    StartWithWindow(true);
    Client::InitService::money(engine_)->SetAmount(c.start);
    Open();
    for (const auto& click : c.clicks) gui_->Click(click);
    Step();
    EXPECT_EQ(Client::InitService::money(engine_)->amount(), c.expected);
}

// Clicks of one pass add up: 300 + 1 + 10 = 311. A click on "+" turns the amounts drawn after it
// negative within the same pass, which is why the next click names "-1000": 300 - 1000 = -700.
// Sums beyond the int32 range stop at its ends.
INSTANTIATE_TEST_SUITE_P(Table, DebugMoney,
                         ::testing::Values(MoneyCase{300, {" 100"}, 400}, MoneyCase{300, {" 1", " 10"}, 311},
                                           MoneyCase{
                                               300, {"+", "-1000"}, -700},  // the flip counts in its own pass
                                           MoneyCase{INT32_MAX - 5, {" 1000"}, INT32_MAX},
                                           MoneyCase{INT32_MIN + 5, {"+", "-1000"}, INT32_MIN}));

TEST_F(DebugWindow, SubtractModeShowsMinusButtons) {
    StartWithWindow(true);
    Open();
    gui_->Click("+");
    // The sign button was drawn as "+" in the pass that took the click; its "-" appears one pass
    // later.
    Step(2);
    EXPECT_EQ(Buttons(),
              (std::vector<std::string>{"Load Level", "-", "-1", "-10", "-100", "-1000", "Close"}));
    EXPECT_FALSE(window_->addsMoney());
}

TEST(SampleGuiWindowFields, ToggleAndFloatField) {
    engine::Engine engine;
    engine::RecordingGui gui;
    Client::SampleGuiWindow window;
    bool flag = true;
    float speed = 1.5f;
    // Each field returns its new value, which the lambda stores and passes in again at the next
    // pass. Clicks and typed text queued between two passes therefore reach flag and speed during
    // the second one.
    auto pass = [&] {
        gui.BeginPass(engine);
        window.OnGui(gui, [&] {
            flag = window.Toggle("Flag", flag);
            speed = window.FloatField("Speed", speed);
        });
        gui.EndPass();
    };
    pass();
    EXPECT_TRUE(window.stylesReady());
    EXPECT_EQ(gui.Texts(Kind::Button), std::vector<std::string>{"True"});
    EXPECT_EQ(gui.Texts(Kind::TextField), std::vector<std::string>{"1.5"});
    EXPECT_EQ(gui.Texts(Kind::Label), (std::vector<std::string>{"Flag", "Speed"}));
    gui.Click("True");
    gui.Type(0, "2.25");
    pass();
    EXPECT_FALSE(flag);
    EXPECT_EQ(speed, 2.25f);
    gui.Type(0, "fast");
    pass();
    EXPECT_EQ(speed, 2.25f);
    ASSERT_GE(gui.items().size(), 2u);
    EXPECT_EQ(gui.items()[0].kind, Kind::Box);  // two full-screen boxes, then the area
    EXPECT_EQ(gui.items()[1].kind, Kind::Box);
    EXPECT_EQ(gui.items()[0].rect.size, glm::vec2(1080, 1920));
}

}  // namespace
