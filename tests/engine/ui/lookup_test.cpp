/*
 * Looks buttons up by name, or by a path of names, and checks which button comes back and the
 * screen point given as its centre. Each test builds a small tree, calls Start() and then asks
 * FindButton, which returns an empty result when nothing fits. Several trees hold buttons of the
 * same name on purpose, so that the order of the search decides the answer.
 */
#include "engine/ui/button.h"
#include "engine/ui/ui_lookup.h"
#include "ui_fixture.h"

namespace {

using Lookup = test::UiFixture;

TEST_F(Lookup, FindsTheFirstActiveInteractableButtonOfThatNameWithItsScreenCentre) {
    auto& canvas = NewCanvas("Canvas");
    auto& hidden = AddImage(canvas, "Start", {.position = {-300, 0}});
    hidden.AddComponent<engine::Button>();
    auto& locked = AddImage(canvas, "Start", {.position = {-200, 0}});
    auto& lockedButton = locked.AddComponent<engine::Button>();
    auto& screen = AddElement(canvas, "Screen", {});
    // Position {100, 40} plus half of the size {200, 80} puts the centre {200, 80} from the
    // parent's corner. This button lies deeper than the later one but comes first when each branch
    // is searched to its end before the next.
    auto& wanted = AddImage(screen, "Start", {{0, 0}, {0, 0}, {0, 0}, {100, 40}, {200, 80}});
    auto& wantedButton = wanted.AddComponent<engine::Button>();
    auto& later = AddImage(canvas, "Start", {});
    later.AddComponent<engine::Button>();
    AddImage(canvas, "Plain", {});  // no button
    Start();
    hidden.SetActive(false);
    lockedButton.SetInteractable(false);

    const auto spot = engine::FindButton(engine, "Start");
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->button, &wantedButton);
    // The parent "Screen" is a 100 x 100 box at the screen centre; its bottom-left corner is (490, 910).
    EXPECT_EQ(spot->centre, glm::vec2(490 + 200, 910 + 80));

    EXPECT_FALSE(engine::FindButton(engine, "Plain"));
    EXPECT_FALSE(engine::FindButton(engine, "start")) << "names match exactly";

    // Switched off, the button is passed over; on again, it is first again; destroyed, it is gone.
    wantedButton.SetEnabled(false);
    // The later button is still active, so the result has a value to read here.
    EXPECT_NE(engine::FindButton(engine, "Start")->button, &wantedButton);
    wantedButton.SetEnabled(true);
    EXPECT_EQ(engine::FindButton(engine, "Start")->button, &wantedButton);
    // The hidden and locked buttons are still out, so with this one off the wanted button is the
    // last candidate.
    later.SetActive(false);
    engine.Destroy(wanted);
    engine.Step(1.f / 60);
    EXPECT_FALSE(engine::FindButton(engine, "Start"));
}

TEST_F(Lookup, ClickingAtTheFoundCentreClicksThatButton) {
    auto& canvas = NewCanvas("Canvas");
    auto& next = AddImage(canvas, "Next", {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 120}});
    auto& button = next.AddComponent<engine::Button>();
    Start();
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });
    // The button hangs in the lower right corner and spans (760, 20) to (1060, 140), so the tap
    // lands at (910, 80).
    const auto spot = engine::FindButton(engine, "Next");
    ASSERT_TRUE(spot);
    Tap(spot->centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Lookup, ButtonsOfKeptAliveObjectsAreFoundAfterTheActiveScene) {
    auto& kept = NewCanvas("Kept");
    AddImage(kept, "Close", {}).AddComponent<engine::Button>();
    Start();
    engine.KeepAlive(kept);
    auto& scene = Scene();
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& local = AddImage(canvas, "Close", {}).AddComponent<engine::Button>();
    // A second Start() covers the objects created after the first. The kept button is the older of
    // the two, so creation order alone would give the wrong answer.
    Start();
    const auto spot = engine::FindButton(engine, "Close");
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->button, &local);
}

TEST_F(Lookup, TheCentreReadsChangesMadeEarlierInTheSameFrame) {
    auto& canvas = NewCanvas("Canvas");
    auto& panel = AddElement(canvas, "Panel", {.size = {400, 200}});
    AddImage(panel, "Next", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}}).AddComponent<engine::Button>();
    Start();
    Frame();
    // The panel's upper right corner is (540 + 200, 960 + 100) = (740, 1060), and the button
    // reaches 100 x 50 inwards from it.
    ASSERT_EQ(engine::FindButton(engine, "Next")->centre, glm::vec2(740 - 50, 1060 - 25));
    panel.GetComponent<engine::RectTransform>()->SetSizeDelta({600, 300});  // no frame in between
    // The lookup has to bring the layout up to date itself: the grown panel's corner is now (540 +
    // 300, 960 + 150) = (840, 1110).
    EXPECT_EQ(engine::FindButton(engine, "Next")->centre, glm::vec2(840 - 50, 1110 - 25));
}

}  // namespace

TEST_F(Lookup, APathSuffixNamesTheButtonUnderItsNamedAncestors) {
    auto& canvas = NewCanvas("Canvas");
    auto& list = AddElement(canvas, "List", {});
    auto& slot0 = AddElement(list, "Slot0", {});
    auto& buy0 = AddImage(AddElement(slot0, "ForSale", {}), "BuyButton", {});
    buy0.AddComponent<engine::Button>();
    auto& slot3 = AddElement(list, "Slot3", {});
    auto& buy3 = AddImage(AddElement(slot3, "ForSale", {}), "BuyButton", {});
    auto& buy3Button = buy3.AddComponent<engine::Button>();
    Start();

    // The path leaves out "ForSale", so levels may be skipped. The button under "Slot0" comes
    // earlier in the tree, so the ancestor's name must be what rules it out.
    const auto spot = engine::FindButton(engine, "Slot3/BuyButton");
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->button, &buy3Button);
    EXPECT_EQ(engine::FindButton(engine, "List/Slot3/ForSale/BuyButton")->button, &buy3Button);
    EXPECT_EQ(engine::FindButton(engine, "Canvas/Slot3/BuyButton")->button, &buy3Button) << "ancestors, not parents";
    EXPECT_FALSE(engine::FindButton(engine, "Slot3/List/BuyButton")) << "the ancestors in their order";
    EXPECT_FALSE(engine::FindButton(engine, "Slot7/BuyButton"));
    EXPECT_FALSE(engine::FindButton(engine, "Slot3/Buy")) << "the last part names the object exactly";
    // The button's own name cannot also stand for one of its ancestors.
    EXPECT_FALSE(engine::FindButton(engine, "BuyButton/BuyButton"));
}
