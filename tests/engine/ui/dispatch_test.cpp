/*
 * Checks which interface element lies under a screen point, and which component then receives the
 * press, click or drag. The tests share two overlapping images on one canvas; those about delivery
 * attach recording components or a button, call Start and play pointer events. Down, Move and Up
 * are usually followed by a Frame before results are read, while Tap is read straight away.
 * Outcomes are seen in counters, text logs, tints and scales, or come directly from Raycast, which
 * works on the layout left by UpdateLayout or a Frame.
 */
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_handlers.h"
#include "ui_fixture.h"

namespace {

using engine::Button;
using engine::InputEvent;
using engine::PointerEvent;

struct Clicks : engine::Component, engine::IPointerClickHandler {
    int count = 0;
    void OnPointerClick(const PointerEvent&) override { ++count; }
};
KESTRUM_REGISTER(Clicks, engine::Component, "Test.Clicks")  // Drags stays unregistered: both lookups are met

struct Drags : engine::Component, engine::IDragHandler {
    std::vector<std::string> log;
    // Summed in OnDrag alone, so the move that starts a drag counts once, through the drag call
    // that follows the begin.
    glm::vec2 summedDelta{0};
    void OnBeginDrag(const PointerEvent& e) override { log.push_back(Describe("begin", e.position)); }
    void OnDrag(const PointerEvent& e) override {
        summedDelta += e.delta;
        log.push_back(Describe("drag", e.position));
    }
    void OnEndDrag(const PointerEvent& e) override { log.push_back(Describe("end", e.position)); }
    // The casts drop the fraction: a point at 470.6,960.2 is logged as "470,960", which lets the
    // tests compare whole strings.
    static std::string Describe(const char* what, glm::vec2 p) {
        return std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
};

// Counts the "Pressed" message.
struct MessageTarget : engine::Component {
    int pressed = 0;
    // The handler is given the base Component, so its cast holds only while this list is used with
    // a MessageTarget.
    static void RegisterMessages(engine::MessageList& m) {
        m.emplace_back("Pressed", [](engine::Component& c, engine::Object*) {
            ++static_cast<MessageTarget&>(c).pressed;
        });
    }
};
KESTRUM_REGISTER(MessageTarget, engine::Component, "Test.MessageTarget")

// Two overlapping 200 x 200 images: Back at the screen centre, Front shifted 100 px right, above it.
class Dispatch : public test::UiFixture {
protected:
    // On the 1080 x 1920 screen, centred at 540,960, Back spans x 440 to 640 and Front x 540 to
    // 740, both y 860 to 1060. Front is added second, and sibling order is what puts it on top.
    Dispatch()
        : canvas(NewCanvas("Canvas")),
          back(AddImage(canvas, "Back", {.size = {200, 200}})),
          front(AddImage(canvas, "Front", {.position = {100, 0}, .size = {200, 200}})) {}

    // 460 lies in Back alone, 600 in the shared strip from 540 to 640, and 100,100 outside both
    // images. Work these out again when an image changes size or place.
    static constexpr glm::vec2 kOnlyBack{460, 960}, kBoth{600, 960}, kNowhere{100, 100};
    // Keep this order: members are initialised as declared, and back and front are built from
    // canvas.
    engine::SceneObject& canvas;
    engine::SceneObject& back;
    engine::SceneObject& front;
};

TEST_F(Dispatch, LaterSiblingIsHitFirst) {
    Start();
    ui.UpdateLayout();
    EXPECT_EQ(ui.Raycast(kBoth), front.GetComponent<engine::Graphic>());
    EXPECT_EQ(ui.Raycast(kOnlyBack), back.GetComponent<engine::Graphic>());
    EXPECT_EQ(ui.Raycast(kNowhere), nullptr);
}

TEST_F(Dispatch, CanvasSortOrderOutranksHierarchyOrder) {
    auto& lower = NewCanvas("Lower", -5);  // later in the hierarchy, but sorted below
    AddImage(lower, "Under", {.size = {1000, 1000}});
    Start();
    ui.UpdateLayout();
    EXPECT_EQ(ui.Raycast(kBoth), front.GetComponent<engine::Graphic>());

    auto& overlay = engine.activeScene()->CreateObject("Overlay");
    overlay.AddComponent<engine::RectTransform>();
    overlay.AddComponent<engine::Canvas>().SetSortOrder(5);
    auto& cover = AddImage(overlay, "Cover", {.size = {1000, 1000}});
    ui.UpdateLayout();
    EXPECT_EQ(ui.Raycast(kBoth), cover.GetComponent<engine::Graphic>());
    // No layout pass runs between the toggles below and the raycasts, so hiding or showing a
    // canvas has to count at once.
    overlay.SetActive(false);
    EXPECT_EQ(ui.Raycast(kBoth), front.GetComponent<engine::Graphic>());
    overlay.SetActive(true);
    lower.SetActive(false);  // the bottom canvas goes: the others keep their order
    EXPECT_EQ(ui.Raycast(kBoth), cover.GetComponent<engine::Graphic>());
}

TEST_F(Dispatch, ASortOrderOrModeChangedAfterSettlingReordersTheCanvases) {
    auto& lower = NewCanvas("Lower", -5);
    auto& under = AddImage(lower, "Under", {.size = {1000, 1000}});
    Start();
    // Two frames let the tree settle, so the changes below are the only thing that can trigger a
    // new sorting. Order 5 lifts Under above the fixture's canvas; world mode then takes it out of
    // screen hits although its order is still 5.
    Frame();
    Frame();
    lower.GetComponent<engine::Canvas>()->SetSortOrder(5);
    Frame();
    EXPECT_EQ(ui.Raycast(kBoth), under.GetComponent<engine::Graphic>());
    lower.GetComponent<engine::Canvas>()->SetRenderMode(engine::CanvasRenderMode::World);
    Frame();
    EXPECT_EQ(ui.Raycast(kBoth), front.GetComponent<engine::Graphic>())
        << "a world canvas takes no screen hits";
}

TEST_F(Dispatch, ElementsAddedOrRemovedDeepInASettledTreeAreHitOrMissedFromTheNextFrame) {
    auto& holder = AddElement(front, "Holder", {.size = {10, 10}});
    Start();
    Frame();
    Frame();
    auto& badge = engine.Instantiate(back, &holder);  // a copy of Back under Front's child, above both
    // Holder sits at Front's centre, 640,960, so the copy is centred on 500,960 and spans x 400 to
    // 600, which covers kOnlyBack at 460. It wins over Back because its parents lead up to Front,
    // the later sibling.
    badge.transform().SetLocalPosition({-140, 0, 0});
    Frame();
    ASSERT_EQ(ui.Raycast(kOnlyBack), badge.GetComponent<engine::Graphic>());
    // The badge object stays in the tree and loses just its image, so the hit must go with the
    // graphic, not with the element.
    engine.Destroy(*badge.GetComponent<engine::UiImage>());
    Frame();
    EXPECT_EQ(ui.Raycast(kOnlyBack), back.GetComponent<engine::Graphic>()) << "its image went";
    holder.AddComponent<engine::UiImage>();
    Frame();
    EXPECT_EQ(ui.Raycast({640, 960}), holder.GetComponent<engine::Graphic>()) << "an image added later";
    engine.Destroy(badge);
    engine.Destroy(holder);
    Frame();
    EXPECT_EQ(ui.Raycast(kBoth), front.GetComponent<engine::Graphic>());

    AddElement(back, "Extra", {});  // an element before Front in the tree: Front's place in it moves
    Frame();
    // Widened to 400 around its centre at 640, Front spans x 440 to 840. Before this it ended at
    // 740, so a hit at 820 proves that the new size reached the right element.
    front.GetComponent<engine::RectTransform>()->SetSizeDelta({400, 200});
    Frame();
    EXPECT_EQ(ui.Raycast({820, 960}), front.GetComponent<engine::Graphic>()) << "Front was laid out again";

    back.AddComponent<engine::UiImage>();  // a graphic before Front's: no element moves
    Frame();
    EXPECT_EQ(ui.Raycast(kBoth), front.GetComponent<engine::Graphic>()) << "Front keeps its own graphic";
}

TEST_F(Dispatch, RaycastSkipsNonTargetsInactiveObjectsAndDisabledGraphics) {
    auto& frontImage = *front.GetComponent<engine::UiImage>();
    Start();
    ui.UpdateLayout();
    // These flags are changed with no layout pass afterwards, so Raycast has to read them as they
    // are now. With Front out of the way the hit falls through to Back, and with Back inactive too
    // it is null.
    frontImage.raycastTarget = false;
    EXPECT_EQ(ui.Raycast(kBoth), back.GetComponent<engine::Graphic>());
    frontImage.raycastTarget = true;
    frontImage.SetEnabled(false);
    EXPECT_EQ(ui.Raycast(kBoth), back.GetComponent<engine::Graphic>());
    back.SetActive(false);
    EXPECT_EQ(ui.Raycast(kBoth), nullptr);
}

TEST_F(Dispatch, ClickGoesToTheTopMostElementOnlyAndBubblesToItsParent) {
    auto& backClicks = back.AddComponent<Clicks>();
    auto& frontClicks = front.AddComponent<Clicks>();
    auto& child = AddImage(front, "Icon", {.size = {20, 20}});  // no handler of its own: its parent takes it
    Start();
    Tap(kBoth);
    EXPECT_EQ(frontClicks.count, 1);
    EXPECT_EQ(backClicks.count, 0);
    // The icon covers 20 px around Front's centre at 640,960, so it is the element hit here,
    // whereas kBoth at 600 misses it. The count of 2 therefore shows the tap passed on from child
    // to parent.
    Tap(glm::vec2(child.GetComponent<engine::RectTransform>()->worldCenter()));
    EXPECT_EQ(frontClicks.count, 2);
}

TEST_F(Dispatch, ADisabledHandlerIsPassedOverForTheNextOneUpAndTakesClicksAgainOnceEnabled) {
    auto& frontClicks = front.AddComponent<Clicks>();
    auto& canvasClicks = canvas.AddComponent<Clicks>();
    auto& drags = canvas.AddComponent<Drags>();
    frontClicks.SetEnabled(false);
    Start();
    Tap(kBoth);
    EXPECT_EQ(frontClicks.count, 0);
    EXPECT_EQ(canvasClicks.count, 1);
    frontClicks.SetEnabled(true);
    // Click and drag handlers are looked up separately: Front is the click target while the
    // canvas, further up, takes the drag. A move of 5 px is already enough to begin one.
    Down(kBoth);
    Move(kBoth + glm::vec2(0, 5));
    Up(kBoth + glm::vec2(0, 5));
    Frame();
    // The drag went to the canvas, another element than the clicked one: no click.
    EXPECT_EQ(frontClicks.count, 0);
    EXPECT_EQ(drags.log.front(), "begin 600,965");
    Tap(kBoth);
    EXPECT_EQ(frontClicks.count, 1);
    EXPECT_EQ(canvasClicks.count, 1);
}

// What decides is the element under the press and the one under the release, not the path between
// them. Leaving and coming back before the release still makes a click, so the count becomes 1 in
// the second part and stays there in the third, where the press began elsewhere.
TEST_F(Dispatch, PressThatLeavesTheElementIsNoClickEvenWhenItComesBack) {
    auto& clicks = front.AddComponent<Clicks>();
    Start();
    Down(kBoth);
    Frame();
    Up(kNowhere);
    Frame();
    EXPECT_EQ(clicks.count, 0);

    Down(kBoth);
    Move(kNowhere);
    Move(kBoth + glm::vec2(1, 0));
    Up(kBoth + glm::vec2(1, 0));
    Frame();
    EXPECT_EQ(clicks.count, 1) << "released over the pressed element again";

    Down(kNowhere);
    Up(kBoth);
    Frame();
    EXPECT_EQ(clicks.count, 1) << "pressed elsewhere, released over it";
}

TEST_F(Dispatch, SwitchedOffDeliversNothingAndEndsThePressUnderWay) {
    auto& clicks = front.AddComponent<Clicks>();
    auto& drags = back.AddComponent<Drags>();
    Start();
    dispatcher().SetEnabled(false);
    Tap(kBoth);
    EXPECT_EQ(clicks.count, 0);

    dispatcher().SetEnabled(true);
    Down(kOnlyBack);
    Move(kOnlyBack + glm::vec2(10, 0));
    Frame();
    // Switching off has to close the open drag by itself, as the log is read with no Frame in
    // between. The end carries the last position, 470,960, and the release that follows adds no
    // second end.
    dispatcher().SetEnabled(false);
    EXPECT_EQ(drags.log, (std::vector<std::string>{"begin 470,960", "drag 470,960", "end 470,960"}));
    Up(kOnlyBack);
    Frame();
    EXPECT_EQ(drags.log.size(), 3u);
}

TEST_F(Dispatch, DragBeginsAtTheFirstMoveSumsDeltasAndEndsAtRelease) {
    auto& drags = back.AddComponent<Drags>();
    Start();
    Down(kOnlyBack);
    Frame();
    EXPECT_TRUE(drags.log.empty()) << "a press alone is no drag";
    Move(kOnlyBack + glm::vec2(10, 0));
    Move(kOnlyBack + glm::vec2(15, 2));
    Move(kOnlyBack + glm::vec2(12, 2));
    Frame();
    Move(kNowhere);  // the drag follows the pointer off the element
    Up(kNowhere);
    Frame();
    EXPECT_EQ(drags.log, (std::vector<std::string>{"begin 470,960", "drag 470,960", "drag 475,962",
                                                   "drag 472,962", "drag 100,100", "end 100,100"}));
    // The deltas 10,0 then 5,2 then -3,0 then -372,-862 add up to -360,-860, the whole way from
    // 460,960 to 100,100. Losing or doubling the first move would break the sum.
    EXPECT_EQ(drags.summedDelta, kNowhere - kOnlyBack);
}

TEST_F(Dispatch, DragTakenByAnotherElementThanTheClickedOneCancelsTheClick) {
    auto& drags = canvas.AddComponent<Drags>();  // an ancestor of the button
    auto& clicks = front.AddComponent<Clicks>();
    Start();
    Down(kBoth);
    Move(kBoth + glm::vec2(5, 0));
    Up(kBoth + glm::vec2(5, 0));
    Frame();
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(drags.log.back(), "end 605,960");
}

TEST_F(Dispatch, ButtonCallsListenersUntilTheSameListenerIsRemoved) {
    auto& button = front.AddComponent<Button>();
    Start();
    std::vector<std::string> calls;
    // Removal goes by the id returned here, so removing first a second time must leave second in
    // place.
    const auto first = button.onClick().AddListener([&] { calls.push_back("first"); });
    const auto second = button.onClick().AddListener([&] { calls.push_back("second"); });
    Tap(kBoth);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    button.onClick().RemoveListener(first);
    button.onClick().RemoveListener(first);  // twice is harmless
    Tap(kBoth);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_NE(first, second);
    EXPECT_EQ(button.onClick().listenerCount(), 1u);
}

TEST_F(Dispatch, ListenerChangesDuringAClickTakeEffectFromTheNextClick) {
    auto& button = front.AddComponent<Button>();
    Start();
    int selfRemoving = 0, added = 0, later = 0;
    // Declared ahead and captured by reference, because the id is known only once AddListener has
    // returned; the listener reads it later, during the tap.
    engine::ListenerId self;
    self = button.onClick().AddListener([&] {
        ++selfRemoving;
        button.onClick().RemoveListener(self);
        button.onClick().AddListener([&] { ++added; });
    });
    button.onClick().AddListener([&] { ++later; });
    // The first tap runs the two listeners present when it starts, giving 1, 0, 1. By then the
    // first has replaced itself with another, so the second tap gives 1, 1, 2.
    Tap(kBoth);
    EXPECT_EQ((std::vector{selfRemoving, added, later}), (std::vector{1, 0, 1}));
    Tap(kBoth);
    EXPECT_EQ((std::vector{selfRemoving, added, later}), (std::vector{1, 1, 2}));
}

TEST_F(Dispatch, FailingListenerIsLoggedAndTheOthersStillRun) {
    auto& button = front.AddComponent<Button>();
    Start();
    int after = 0;
    // The failing listener is added first, so after reaches 1 only if its exception does not end
    // the round.
    button.onClick().AddListener([] { throw std::runtime_error("listener broke"); });
    button.onClick().AddListener([&] { ++after; });
    Tap(kBoth);
    EXPECT_EQ(after, 1);
    ASSERT_FALSE(engine::log::Problems().empty());
    EXPECT_NE(engine::log::Problems().back().message.find("listener broke"), std::string::npos);
}

TEST_F(Dispatch, NonInteractableOrDeactivatedButtonIgnoresClicksAndShowsItsLook) {
    auto& button = front.AddComponent<Button>();
    auto& image = *front.GetComponent<engine::UiImage>();
    Start();
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });

    Down(kBoth);
    Frame();
    EXPECT_EQ(image.tint(), button.pressedColor.rgba());
    Up(kBoth);
    Frame();
    EXPECT_EQ(image.tint(), glm::vec4(1));
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    // Read right after the call, with no Frame: the disabled colour must be applied at once.
    EXPECT_EQ(image.tint(), button.disabledColor.rgba());
    Tap(kBoth);
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(true);
    Down(kBoth);
    Frame();
    front.SetActive(false);  // e.g. a screen closed while the finger is down
    Up(kBoth);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Dispatch, APressedButtonShrinksUnderTheFingerAndGetsItsOwnScaleBack) {
    auto& button = front.AddComponent<Button>();
    button.pressedScale = 0.9f;
    // Starting from 2 shows that the press multiplies the element's own scale, 2 x 0.9 = 1.8,
    // instead of replacing it. Doubling a float is exact, so EXPECT_EQ is fine here.
    front.transform().SetLocalScale(glm::vec3(2));
    Start();
    Down(kBoth);
    Frame();
    EXPECT_EQ(front.transform().localScale(), glm::vec3(1.8f));
    Up(kBoth);
    Frame();
    EXPECT_EQ(front.transform().localScale(), glm::vec3(2));

    Down(kBoth);
    Frame();
    front.SetActive(false);  // a screen closed under the finger leaves no shrunk button behind
    EXPECT_EQ(front.transform().localScale(), glm::vec3(2));

    front.SetActive(true);
    button.pressedScale = 1;  // still, for a frame that must not move
    Down(kBoth);
    Frame();
    EXPECT_EQ(front.transform().localScale(), glm::vec3(2));
}

TEST_F(Dispatch, AuthoredClickMessagesReachTheirTarget) {
    auto& button = front.AddComponent<Button>();
    auto& target = back.AddComponent<MessageTarget>();
    // Messages are matched by name on the target object: the first finds the handler that
    // MessageTarget registers, the second finds none and is passed over quietly.
    button.clickMessages.push_back({.target = &back, .message = "Pressed"});
    button.clickMessages.push_back({.target = &back, .message = "NoSuchHandler"});
    Start();
    Tap(kBoth);
    EXPECT_EQ(target.pressed, 1);
    EXPECT_TRUE(engine::log::Problems().empty()) << "a message nobody handles is no error";
}

}  // namespace
