/*
 * Takes a small canvas through a list of screen changes and, a frame after each, checks that the
 * autopilot's kept button handles give the same answer as a full engine search. A single
 * ScreenButtons lives through the whole list, so what it kept in one step is tested by the next.
 * The steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/ui_lookup.h"
#include "game/autoplay/screen_buttons.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using ScreenButtonsTest = test::UiFixture;

// The kept handles must answer as the engine's full lookup does after every kind of change a screen goes
// through, those that leave the hierarchy as it was (shown, hidden, locked) and those that change it.
TEST_F(ScreenButtonsTest, AnswersAsTheEngineLookupThroughEveryKindOfScreenChange) {
    auto& canvas = NewCanvas("Canvas");
    auto& win = AddElement(canvas, "WinScreen", {});
    auto& next = AddImage(win, "NextButton", {});
    next.AddComponent<engine::Button>();
    auto& fail = AddElement(canvas, "FailScreen", {});
    auto& restart = AddImage(fail, "RestartButton", {});
    auto& restartButton = restart.AddComponent<engine::Button>();
    Start();
    fail.SetActive(false);

    // Set by the step that adds the second next button and dereferenced by the one that destroys
    // it, so those two must keep their order.
    engine::SceneObject* added = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as built", [] {}},
        {"the win screen hides", [&] { win.SetActive(false); }},
        {"the fail screen shows", [&] { fail.SetActive(true); }},
        {"the restart button is locked", [&] { restartButton.SetInteractable(false); }},
        {"it is unlocked", [&] { restartButton.SetInteractable(true); }},
        {"its component is switched off", [&] { restartButton.SetEnabled(false); }},
        {"the win screen shows again", [&] { win.SetActive(true); }},
        {"a second next button joins the win screen",
         [&] {
             added = &AddImage(win, "NextButton", {});
             added->AddComponent<engine::Button>();
         }},
        {"the first next button goes", [&] { engine.Destroy(next); }},
        {"the added one goes too", [&] { engine.Destroy(*added); }},
        {"the restart button is switched on", [&] { restartButton.SetEnabled(true); }},
    };
    // Made once, outside the loop: a new one for each step would have no old handles to go stale.
    Client::Autoplay::ScreenButtons buttons;
    for (const Step& step : steps) {
        step.change();
        Frame();
        for (const char* name : {"NextButton", "RestartButton", "WinScreen/NextButton", "Nothing"}) {
            const auto found = engine::FindButton(engine, name);
            EXPECT_EQ(buttons.Shown(engine, name), found ? found->button : nullptr) << step.what << ": " << name;
        }
    }
    // The loop shows only that the two lookups agree; these checks pin the answers themselves.
    EXPECT_EQ(buttons.Shown(engine, "NextButton"), nullptr) << "both next buttons are gone";
    EXPECT_EQ(buttons.Shown(engine, "RestartButton"), &restartButton);
}

}  // namespace
