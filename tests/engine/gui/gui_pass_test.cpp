/*
 * Drives the GUI pass with a recording backend in place of a real one, so tests read back what a
 * drawer asked for and feed it clicks and typing. The window joins the pass when enabled and
 * leaves when disabled, and each engine step runs one pass over the joined drawers. Input is
 * queued on the recorder before the step that should see it, and the recorded items are read after
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/gui_pass.h"
#include "engine/gui/recording_gui.h"

namespace {

using engine::RecordingGui;
using Kind = RecordingGui::Kind;

// A small window: a title, a number field and a close button, in enlarged styles.
struct Window : engine::Component, engine::IGuiDrawer {
    void OnEnable() override { engine::Join<engine::GuiPass>(*this); }
    void OnDisable() override { engine::Leave<engine::GuiPass>(*this); }
    std::string number = "1";
    int changes = 0;
    bool throwInGui = false;
    void OnGui(engine::Gui& gui) override {
        // Thrown before BeginArea, so the failure leaves no area or row open.
        if (throwInGui) throw std::runtime_error("gui broke");
        const auto label = gui.skin().label.WithFontSize(30);
        gui.BeginArea({{0, 0}, gui.screenSize()});
        gui.Space(100);
        gui.BeginHorizontal();
        gui.Label("Number", label);
        // TextField edits `number` in place and returns true only in a pass that changed it, so
        // `changes` counts edits, not frames.
        if (gui.TextField(number, gui.skin().textField.WithFontSize(30), 150)) ++changes;
        gui.EndHorizontal();
        // Deactivating its own object makes the window leave the pass while that pass is still
        // calling it. Drawing goes on to EndArea all the same, so begin and end calls stay paired.
        if (gui.Button("Close", gui.skin().button.WithFontSize(30))) sceneObject().SetActive(false);
        gui.EndArea();
    }
};

class GuiPassTest : public testing::Test {
protected:
    GuiPassTest() {
        engine::log::SetQuiet(true);
        engine::log::ClearProblems();
        auto gui = std::make_unique<RecordingGui>();
        // The pointer is taken before the pass receives ownership, and it stays usable because the
        // pass lives as long as the engine.
        recording = gui.get();
        pass = &engine.Add(std::make_unique<engine::GuiPass>(std::move(gui)));
        auto scene = std::make_unique<engine::Scene>("Gui");
        window = &scene->CreateObject("Debug").AddComponent<Window>();
        engine.StartScene(std::move(scene));
    }
    void Frame() { engine.Step(1.f / 60); }

    engine::Engine engine;
    RecordingGui* recording = nullptr;
    engine::GuiPass* pass = nullptr;
    Window* window = nullptr;
};

TEST_F(GuiPassTest, RecordsWhatTheDrawerDrewInOrderWithStyles) {
    Frame();
    std::vector<Kind> kinds;
    for (const auto& item : recording->items()) kinds.push_back(item.kind);
    EXPECT_EQ(kinds, (std::vector{Kind::BeginArea, Kind::Space, Kind::BeginHorizontal, Kind::Label,
                                  Kind::TextField, Kind::EndHorizontal, Kind::Button, Kind::EndArea}));
    // The area takes the screen size, which is 1080 by 1920 when nothing sets another.
    EXPECT_EQ(recording->items()[0].rect.size, glm::vec2(1080, 1920));
    EXPECT_EQ(recording->items()[1].amount, 100);
    EXPECT_EQ(recording->items()[3].fontSize, 30);
    EXPECT_EQ(recording->items()[4].amount, 150);
    EXPECT_EQ(recording->Texts(Kind::TextField), std::vector<std::string>{"1"});
    EXPECT_EQ(recording->skin().label.fontSize,
              recording->skin().label.WithFontSize(30).WithFontSize(20).fontSize)
        << "a copied style leaves the skin's own alone";
}

TEST_F(GuiPassTest, ClickedButtonReportsOnceAndOnlyInThatPass) {
    recording->Click("Open");  // no such button: the click does not linger
    // One pass sees the unmatched click and the next shows that nothing was left over from it.
    Frame();
    Frame();
    EXPECT_TRUE(window->sceneObject().activeSelf());
    recording->Click("Close");
    Frame();
    EXPECT_FALSE(window->sceneObject().activeSelf());
    EXPECT_TRUE(pass->passRan());
    // The count is taken after the closing pass, so an equal count one frame later means that no
    // pass ran, not merely that nothing was drawn.
    const int passes = recording->passes();
    Frame();
    EXPECT_EQ(recording->passes(), passes) << "with no drawer shown the GUI runs no pass";
    EXPECT_FALSE(pass->passRan());
    window->sceneObject().SetActive(true);
    Frame();
    EXPECT_EQ(recording->passes(), passes + 1);
    EXPECT_TRUE(pass->passRan());
}

TEST_F(GuiPassTest, TypingReplacesTheFieldContentAndReportsAChangeOnce) {
    // Fields are numbered from 0 in drawing order, and this window has just one.
    recording->Type(0, "12");
    Frame();
    EXPECT_EQ(window->number, "12");
    EXPECT_EQ(window->changes, 1);
    // The typed text is used up by the first pass, so drawing the same field again reports no
    // change.
    Frame();
    EXPECT_EQ(window->changes, 1);
    recording->Type(3, "99");  // no fourth field
    Frame();
    EXPECT_EQ(window->number, "12");
}

TEST_F(GuiPassTest, FailingDrawerIsLoggedAndThePassStillEnds) {
    window->throwInGui = true;
    Frame();
    ASSERT_FALSE(engine::log::Problems().empty());
    EXPECT_NE(engine::log::Problems().back().message.find("gui broke"), std::string::npos);
    window->throwInGui = false;
    // The pass after a failure must draw in full again, which shows that the earlier one ended
    // properly and the drawer was not dropped.
    Frame();
    EXPECT_EQ(recording->Texts(Kind::Button), std::vector<std::string>{"Close"});
}

TEST_F(GuiPassTest, DrawersJoinWhenEnabledOnceOnlyAndLeaveWhenDisabled) {
    // The scene is already running, so the component is enabled, and joins, as soon as it is
    // added.
    auto& late = engine.activeScene()->CreateObject("Late").AddComponent<Window>();
    engine.Get<engine::GuiPass>().Add(late);  // already joined as it was enabled: still once
    Frame();
    // Each window draws one button, so the number of buttons is the number of drawers called; a
    // double join would give three.
    EXPECT_EQ(recording->Texts(Kind::Button).size(), 2u);
    late.SetEnabled(false);
    Frame();
    EXPECT_EQ(recording->Texts(Kind::Button).size(), 1u);
}

}  // namespace
