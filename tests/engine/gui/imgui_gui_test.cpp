/*
 * Runs the ImGui backend without a window and checks its draw data, clicks and typing. Pointer and
 * key events go into the engine's input, a step passes them to ImGui while the panel draws, and
 * the panel keeps the clicks and text changes it was told of. Tests aim at widgets by computing
 * their place from ImGui's style, so the panel's order of elements and font sizes must match those
 * sums.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/gui_pass.h"
#include "engine/gui/imgui_gui.h"

namespace {

// One text field and one button at the top left of a full-screen area; a row nested in the button's row
// (as a labelled field beside a button is) must leave ImGui's ID stack balanced.
struct Panel : engine::Component, engine::IGuiDrawer {
    void OnEnable() override { engine::Join<engine::GuiPass>(*this); }
    void OnDisable() override { engine::Leave<engine::GuiPass>(*this); }
    std::string text = "7";
    // Holds the text after each reported change, so a test can compare the last report with the
    // field.
    std::vector<std::string> changes;
    int clicks = 0;
    void OnGui(engine::Gui& gui) override {
        // The box covers the screen but takes no part in the layout: the field is still the first
        // element of the area.
        gui.Box({{0, 0}, gui.screenSize()}, gui.skin().box);
        gui.BeginArea({{0, 0}, gui.screenSize()});
        if (gui.TextField(text, gui.skin().textField.WithFontSize(30), 150)) changes.push_back(text);
        gui.BeginHorizontal();
        if (gui.Button("Go", gui.skin().button.WithFontSize(30))) ++clicks;
        gui.Space(20);
        gui.Label("after", gui.skin().label);
        gui.BeginHorizontal();
        gui.Label("nested", gui.skin().label);
        gui.EndHorizontal();
        gui.EndHorizontal();
        gui.EndArea();
    }
};

class ImGuiTest : public testing::Test {
protected:
    ImGuiTest() {
        engine::log::SetQuiet(true);
        auto owned = std::make_unique<engine::ImGuiGui>();
        gui = owned.get();
        engine.Add(std::make_unique<engine::GuiPass>(std::move(owned)));
        auto scene = std::make_unique<engine::Scene>("Gui");
        panel = &scene->CreateObject("Panel").AddComponent<Panel>();
        engine.StartScene(std::move(scene));
        // One frame runs before any test, so there is draw data to inspect and the panel has been
        // laid out once before input arrives.
        Frame();
    }
    void Frame() { engine.Step(1.f / 60); }
    void Push(engine::InputEvent e) { engine.input().Push(e); }
    // Screen points from ImGui's top-left pixel coordinates.
    glm::vec2 FromTop(ImVec2 p) const { return {p.x, 1920 - p.y}; }
    // Points inside the field (the first element) and the button (the second), from ImGui's layout rules.
    glm::vec2 FieldPoint() const {
        // The area's content begins after the window padding; the extra 20 and 10 move the point
        // off the field's corner into its inside.
        return FromTop({ImGui::GetStyle().WindowPadding.x + 20, ImGui::GetStyle().WindowPadding.y + 10});
    }
    glm::vec2 ButtonPoint() const {
        // A field is as tall as its font plus the frame padding above and below. The button starts
        // one item spacing under that, so changing the panel's field font of 30 means changing it
        // here too.
        const float fieldHeight = 30 + ImGui::GetStyle().FramePadding.y * 2;
        return FromTop(
            {ImGui::GetStyle().WindowPadding.x + 10,
             ImGui::GetStyle().WindowPadding.y + fieldHeight + ImGui::GetStyle().ItemSpacing.y + 10});
    }

    engine::Engine engine;
    engine::ImGuiGui* gui = nullptr;
    Panel* panel = nullptr;
};

TEST_F(ImGuiTest, ProducesDrawDataAndAFontAtlas) {
    // The lookup through the engine must find the very object handed to the pass, not another one.
    ASSERT_EQ(engine::FindImGuiGui(engine), gui);
    const ImDrawData* data = gui->drawData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Valid);
    EXPECT_GT(data->TotalVtxCount, 0);
    EXPECT_EQ(data->DisplaySize.x, 1080);
    const auto font = gui->fontTexture();
    EXPECT_NE(font.pixels, nullptr);
    EXPECT_GT(font.width * font.height, 0);
}

TEST_F(ImGuiTest, PressAndReleaseInOneFrameClicksTheButtonOnce) {
    Push({.type = engine::InputEvent::Type::PointerDown, .position = ButtonPoint()});
    Push({.type = engine::InputEvent::Type::PointerUp, .position = ButtonPoint()});
    // ImGui can spread a press and release queued together over successive frames, so several are
    // run. They also show that the click is not reported again.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(panel->clicks, 1);
}

TEST_F(ImGuiTest, PressElsewhereIsNoClick) {
    // With y counted from the bottom, this point lies low on the right, far from the widgets at
    // the top left.
    Push({.type = engine::InputEvent::Type::PointerDown, .position = {900, 100}});
    Push({.type = engine::InputEvent::Type::PointerUp, .position = {900, 100}});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(panel->clicks, 0);
}

TEST_F(ImGuiTest, TypedCharactersChangeTheFocusedField) {
    Push({.type = engine::InputEvent::Type::PointerDown, .position = FieldPoint()});
    // Press and release get a frame each, so the field has taken the focus before any key arrives.
    Frame();
    Push({.type = engine::InputEvent::Type::PointerUp, .position = FieldPoint()});
    Frame();
    // Wherever the caret landed in "7", one of these two keys removes it.
    for (engine::Key key : {engine::Key::Backspace, engine::Key::Delete}) {
        Push({.type = engine::InputEvent::Type::KeyDown, .key = key});
        Frame();
        Push({.type = engine::InputEvent::Type::KeyUp, .key = key});
        Frame();
    }
    // Both characters arrive in one frame and must be kept in the order they were pushed.
    Push({.type = engine::InputEvent::Type::Text, .character = U'4'});
    Push({.type = engine::InputEvent::Type::Text, .character = U'2'});
    Frame();
    EXPECT_EQ(panel->text, "42");
    ASSERT_FALSE(panel->changes.empty());
    // Deleting the "7" may have been reported as a change too, so only the last entry is compared.
    EXPECT_EQ(panel->changes.back(), panel->text);
}

}  // namespace
