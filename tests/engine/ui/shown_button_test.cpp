/*
 * Takes one canvas with a win screen, a fail screen and a loose button through a fixed list of
 * changes and checks the button lookup after each. A step carries its change and the buttons
 * expected for three names. The loop applies the change, runs a frame and compares both
 * FindShownButton and FindButton with the expectation. Steps build on the state left by those
 * before them, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/ui_lookup.h"
#include "ui_fixture.h"

namespace {

using ShownButton = test::UiFixture;

// The lookup answers from the interface's list of enabled buttons, which is in the order they were enabled;
// it must still give the first in tree order after every kind of change a screen goes through, those that
// leave the hierarchy as it was (shown, hidden, locked) and those that change it.
TEST_F(ShownButton, IsTheFirstInTreeOrderThroughEveryKindOfScreenChange) {
    auto& canvas = NewCanvas("Canvas");
    auto& win = AddElement(canvas, "WinScreen", {});
    auto& next = AddImage(win, "NextButton", {});
    auto& nextButton = next.AddComponent<engine::Button>();
    auto& fail = AddElement(canvas, "FailScreen", {});
    auto& restart = AddImage(fail, "RestartButton", {});
    auto& restartButton = restart.AddComponent<engine::Button>();
    auto& loose = AddImage(canvas, "NextButton", {});  // not on the win screen, after it in tree order
    auto& looseButton = loose.AddComponent<engine::Button>();
    Start();
    fail.SetActive(false);

    // Null until the step that adds a second next button. The object is destroyed two steps after
    // that, and from then on the table no longer uses this pointer.
    engine::Button* added = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        // Functions rather than plain pointers, because the added button does not exist yet when
        // the table is built; they are called after the step's change.
        std::function<engine::Button*()> next, restart, winNext;  // for "NextButton", "RestartButton",
                                                                   // "WinScreen/NextButton"
    };
    auto none = []() -> engine::Button* { return nullptr; };
    auto first = [&] { return &nextButton; };
    auto theLoose = [&] { return &looseButton; };
    auto theRestart = [&] { return &restartButton; };
    auto theAdded = [&] { return added; };
    // Inserting or moving a step shifts the starting state of those after it, so their expected
    // buttons must be worked out again.
    const Step steps[] = {
        {"as built", [] {}, first, none, first},
        {"the win screen hides", [&] { win.SetActive(false); }, theLoose, none, none},
        {"the fail screen shows", [&] { fail.SetActive(true); }, theLoose, theRestart, none},
        {"the restart button is locked", [&] { restartButton.SetInteractable(false); }, theLoose, none, none},
        {"it is unlocked", [&] { restartButton.SetInteractable(true); }, theLoose, theRestart, none},
        {"its component is switched off", [&] { restartButton.SetEnabled(false); }, theLoose, none, none},
        {"the win screen shows again, enabled after the loose one", [&] { win.SetActive(true); }, first, none,
         first},
        {"a second next button joins the win screen",
         [&] {
             auto& object = AddImage(win, "NextButton", {});
             added = &object.AddComponent<engine::Button>();
         },
         first, none, first},
        {"the first next button is hidden and shown, enabled last",
         [&] {
             // Switching it off and on moves it to the end of the enabled list, behind the added
             // button, while its place in the tree stays first.
             next.SetActive(false);
             next.SetActive(true);
         },
         first, none, first},
        {"the first next button goes", [&] { engine.Destroy(next); }, theAdded, none, theAdded},
        {"the added one goes too", [&] { engine.Destroy(added->sceneObject()); }, theLoose, none, none},
        {"the restart button is switched on", [&] { restartButton.SetEnabled(true); }, theLoose, theRestart,
         none},
    };
    for (const Step& step : steps) {
        step.change();
        // The frame comes before the comparison, so a destroyed button has had a whole frame to
        // go.
        Frame();
        const std::pair<const char*, engine::Button*> wanted[] = {
            {"NextButton", step.next()},
            {"RestartButton", step.restart()},
            {"WinScreen/NextButton", step.winNext()},
            {"Nothing", nullptr}};
        // Both lookups must agree for each name. "Nothing" matches no object in the tree, so it
        // must give null in every state.
        for (const auto& [name, button] : wanted) {
            EXPECT_EQ(engine::FindShownButton(engine, name), button) << step.what << ": " << name;
            const auto spot = engine::FindButton(engine, name);
            // An empty result counts as a null button here, which lets the same expectation serve
            // both lookups.
            EXPECT_EQ(spot ? spot->button : nullptr, button) << step.what << ": " << name;
        }
    }
}

}  // namespace
