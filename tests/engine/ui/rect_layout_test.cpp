/*
 * Checks where interface rectangles end up on the screen, given their anchors, pivot, position and
 * size, through parents and canvas scaling. Tables of cases cover the placement formula and the
 * scale factor, and the Layout tests cover the two ways to move an element, through its transform
 * or its anchored position, which must stay in step. The remaining tests concern settled canvases,
 * which are not stale after a quiet frame but must still follow later changes. Elements are built
 * first, then comes Start(), then UpdateLayout() or Frame(), and NearRect compares the corners.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/ui/canvas.h"
#include "ui_fixture.h"

namespace {

using engine::RectTransform;

// Corner 0 is the lower left and corner 2 the upper right, which is enough for a rectangle that is
// not rotated. The tolerance of a thousandth of a pixel absorbs float rounding, and a failure
// prints both rectangles.
testing::AssertionResult NearRect(const RectTransform& rt, glm::vec2 min, glm::vec2 max) {
    const auto corners = rt.worldCorners();
    const glm::vec2 gotMin(corners[0]), gotMax(corners[2]);
    if (glm::all(glm::epsilonEqual(gotMin, min, 1e-3f)) && glm::all(glm::epsilonEqual(gotMax, max, 1e-3f)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got (" << gotMin.x << ", " << gotMin.y << ")-(" << gotMax.x << ", " << gotMax.y << "), want ("
           << min.x << ", " << min.y << ")-(" << max.x << ", " << max.y << ")";
}

struct LayoutCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    // Written without field names, a placement lists the lower anchor, upper anchor, pivot,
    // position and size. Fields left out keep their defaults, which give a 100 x 100 box centred
    // in the parent.
    test::Placement placement;
    glm::vec2 min, max;  // screen pixels on a 1080 x 1920 screen without scaling
};

using Layout = test::UiFixture;

class RectLayout : public test::UiFixture, public testing::WithParamInterface<LayoutCase> {};

// The size is the part of the parent between the anchors plus the size field. The pivot point lies
// at the pivot's fraction of that anchor span, shifted by the position; the lower left corner is
// that point minus pivot times size.
TEST_P(RectLayout, PlacesTheRectangleByAnchorsPivotAndSize) {
    auto& canvas = NewCanvas("Canvas");
    auto& rt = *AddElement(canvas, "E", GetParam().placement).GetComponent<RectTransform>();
    Start();
    ui.UpdateLayout();
    EXPECT_TRUE(NearRect(rt, GetParam().min, GetParam().max));
}

// In "TopBar" the anchors span 1080 x 0, so the size {0, 200} gives 1080 x 200. The pivot {0.5, 1}
// lies at (540, 1920), which puts the lower left corner at (540 - 540, 1920 - 200) = (0, 1720). In
// the last case the width is 1080 - 60 = 1020, from x = 30 to 1050.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    testing::Values(
        LayoutCase{"CentredSquare", {}, {490, 910}, {590, 1010}},
        LayoutCase{"StretchedWithMargin",
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
                   {20, 20},
                   {1060, 1900}},
        LayoutCase{"BottomLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}}, {10, 20}, {210, 120}},
        LayoutCase{
            "TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {970, 1860}, {1070, 1910}},
        LayoutCase{"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}}, {0, 1720}, {1080, 1920}},
        LayoutCase{"TopLeftPivotAtCentre",
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}},
                   {540, 860},
                   {640, 960}},
        LayoutCase{"StretchedPivotOffsetsFromTheAnchorSpan",
                   {{0, 0}, {1, 0}, {0, 0}, {30, 40}, {-60, 100}},
                   {30, 40},
                   {1050, 140}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, ChildIsPlacedInsideItsParentRectangleAndFollowsItsTransform) {
    auto& canvas = NewCanvas("Canvas");
    // The parent spans (100, 100) to (500, 500), and the child sits in its upper right corner.
    auto& parent = AddElement(canvas, "Parent", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400}});
    auto& child = *AddElement(parent, "Child", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}})
                       .GetComponent<RectTransform>();
    Start();
    ui.UpdateLayout();
    EXPECT_TRUE(NearRect(child, {450, 450}, {500, 500}));

    parent.transform().SetLocalScale(glm::vec3(2));  // scales about the parent's pivot (100, 100)
    ui.UpdateLayout();
    // The child's lower corner was 350 away from the pivot at 100, so doubling puts it at 100 +
    // 700 = 800; the upper one goes from 500 to 100 + 800 = 900.
    EXPECT_TRUE(NearRect(child, {800, 800}, {900, 900}));
}

struct ScalerCase {
    glm::vec2 screen;
    // 0 follows the width alone, 1 the height alone, and values between them blend the two.
    float match;
    float factor;
};

// Needs no engine or canvas, as the factor is worked out from the screen size passed in.
class ScalerFactor : public testing::TestWithParam<ScalerCase> {};

// The factor is the width ratio to the power of 1 - match, times the height ratio to the power of
// match, against the default reference of 1080 x 1920. On 2160 x 1920 the ratios are 2 and 1, so a
// match of 0.5 gives the square root of 2 and not the plain mean of 1.5.
TEST_P(ScalerFactor, BlendsWidthAndHeightRatiosLogarithmically) {
    engine::CanvasScaler scaler;
    scaler.SetMatchWidthOrHeight(GetParam().match);
    EXPECT_NEAR(scaler.ScaleFactor(GetParam().screen), GetParam().factor, 1e-5f);
}

// A screen of zero size must give 1, because a ratio of 0 has no finite logarithm and a factor of
// 0 would collapse the canvas.
INSTANTIATE_TEST_SUITE_P(Cases, ScalerFactor,
                         testing::Values(ScalerCase{{1080, 1920}, 0, 1}, ScalerCase{{540, 960}, 0, 0.5f},
                                         ScalerCase{{2160, 1920}, 0, 2}, ScalerCase{{2160, 1920}, 1, 1},
                                         ScalerCase{{2160, 1920}, 0.5f, std::sqrt(2.f)},
                                         ScalerCase{{1080, 3840}, 7, 2},  // out of range match counts as 1
                                         ScalerCase{{0, 0}, 0, 1}));

TEST_F(Layout, ScaledCanvasMapsReferenceUnitsToScreenPixels) {
    engine.input().SetScreenSize({540, 960});
    auto& canvas = NewCanvas("Canvas");
    canvas.AddComponent<engine::CanvasScaler>();
    auto& corner = *AddElement(canvas, "Corner", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}})
                        .GetComponent<RectTransform>();
    auto& stretched = *AddElement(canvas, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}})
                           .GetComponent<RectTransform>();
    Start();
    ui.UpdateLayout();
    EXPECT_TRUE(NearRect(corner, {50, 50}, {150, 150}));
    // In reference units the element runs from (20, 20) to (1060, 1900); the factor of 0.5 halves
    // both corners.
    EXPECT_TRUE(NearRect(stretched, {10, 10}, {530, 950}));
    // The canvas reports its size in reference units, which is what its children are anchored
    // against, although the screen is 540 x 960.
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->size(), glm::vec2(1080, 1920));
}

TEST_F(Layout, ASettledCanvasFollowsItsScalerChanges) {
    engine.input().SetScreenSize({540, 960});
    auto& canvas = NewCanvas("Canvas");
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    auto& corner = *AddElement(canvas, "Corner", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}})
                        .GetComponent<RectTransform>();
    Start();
    // Two frames let the canvas settle, so the changes below must themselves cause a new layout.
    Frame();
    Frame();
    // A reference equal to the screen raises the factor from 0.5 to 1, so the corner element now
    // starts at 100 and is 200 pixels wide.
    scaler.SetReferenceResolution({540, 960});
    Frame();
    EXPECT_TRUE(NearRect(corner, {100, 100}, {300, 300}));
    scaler.SetMatchWidthOrHeight(1);  // the same ratio both ways: nothing moves
    Frame();
    EXPECT_TRUE(NearRect(corner, {100, 100}, {300, 300}));
}

TEST_F(Layout, TheLastOfTransformMoveAndAnchoredPositionWins) {
    auto& canvas = NewCanvas("Canvas");
    // With anchors and pivot at {0, 0} the anchored position equals the screen position, so the
    // two can be compared directly.
    auto& object = AddElement(canvas, "E", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}});
    auto& rt = *object.GetComponent<RectTransform>();
    Start();
    ui.UpdateLayout();
    EXPECT_EQ(object.transform().position(), glm::vec3(10, 10, 0));

    object.transform().SetPosition({300, 400, 5});  // code moved it: the layout keeps it
    ui.UpdateLayout();
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(300, 400));
    EXPECT_EQ(object.transform().position(), glm::vec3(300, 400, 5));

    rt.SetAnchoredPosition({20, 30});
    ui.UpdateLayout();
    // The anchored position has no z, so the depth of 5 set through the transform must survive.
    EXPECT_EQ(object.transform().position(), glm::vec3(20, 30, 5));
}

TEST_F(Layout, SetAnchoredPositionMovesTheElementAtOnceAndTheLayoutKeepsIt) {
    auto& canvas = NewCanvas("Canvas");
    auto& bar = AddElement(canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 40}});
    // The anchor is the middle of the bar's left edge, (100, 200 + 20) = (100, 220), so 250 to the
    // right of it is (350, 220).
    auto& marker = *AddElement(bar, "Marker", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}})
                        .GetComponent<RectTransform>();
    auto& early = *AddElement(bar, "Early", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}})
                       .GetComponent<RectTransform>();
    early.SetAnchoredPosition({30, 0});  // before any layout: the first one places it
    Start();
    ui.UpdateLayout();
    EXPECT_EQ(early.transform().position(), glm::vec3(130, 200, 0));

    // The setter itself has to move the transform, as the position is read before the next pass.
    // That pass must then not apply the offset a second time.
    marker.SetAnchoredPosition({250, 0});
    EXPECT_EQ(marker.transform().position(), glm::vec3(350, 220, 0)) << "moved before any layout pass";
    ui.UpdateLayout();
    EXPECT_EQ(marker.anchoredPosition(), glm::vec2(250, 0));
    EXPECT_EQ(marker.transform().position(), glm::vec3(350, 220, 0));
}

TEST_F(Layout, EveryFrameLaysOutWithoutAnyInputOrDrawing) {
    auto& canvas = NewCanvas("Canvas");
    auto& point = AddElement(canvas, "RewardPoint", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 200}, {10, 10}});
    Start();
    // Frame() alone must run the layout. The anchor is the lower right corner, so x is 1080 - 100
    // = 980.
    Frame();
    EXPECT_EQ(point.transform().position(), glm::vec3(980, 200, 0));
}

TEST_F(Layout, ElementPlacedBeforeItsFirstLayoutKeepsItsPlace) {
    auto& canvas = NewCanvas("Canvas");
    auto& authored = AddElement(canvas, "Authored", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}});
    Start();
    ui.UpdateLayout();
    // A copy made at a screen point, as a coin flight does.
    auto& copy = engine.Instantiate(authored, glm::vec3(700, 800, 0), glm::quat(1, 0, 0, 0), &canvas);
    ui.UpdateLayout();
    EXPECT_EQ(authored.transform().position(), glm::vec3(10, 10, 0));
    EXPECT_EQ(copy.transform().position(), glm::vec3(700, 800, 0));
    EXPECT_EQ(copy.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(700, 800));
}

TEST_F(Layout, AnchoredPositionHoldsWhenTheScreenChanges) {
    auto& canvas = NewCanvas("Canvas");
    auto& rt = *AddElement(canvas, "E", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}})
                    .GetComponent<RectTransform>();
    Start();
    ui.UpdateLayout();
    // The element hangs on the upper right corner, which moves to (1920, 1080). Its pivot follows
    // to (1910, 1070) and its lower corner lies 100 below and to the left.
    engine.input().SetScreenSize({1920, 1080});
    ui.UpdateLayout();
    EXPECT_TRUE(NearRect(rt, {1810, 970}, {1910, 1070}));
}

TEST_F(Layout, ASettledCanvasIsLaidOutAgainOnlyOnceSomethingInItChanged) {
    auto& canvas = NewCanvas("Canvas");
    auto& panel = AddElement(canvas, "Panel", {.size = {400, 200}});
    auto& world = NewCanvas("Label");
    // A world canvas is placed by its own transform, so moving that transform must not call for a
    // layout, while a screen canvas is checked beside it.
    world.GetComponent<engine::Canvas>()->SetRenderMode(engine::CanvasRenderMode::World);
    AddElement(world, "Text", {});
    Start();
    Frame();
    const engine::Canvas& screen = *canvas.GetComponent<engine::Canvas>();
    const engine::Canvas& label = *world.GetComponent<engine::Canvas>();
    EXPECT_FALSE(screen.layoutStale()) << "the layout's own moves do not count";
    EXPECT_FALSE(label.layoutStale());

    panel.GetComponent<RectTransform>()->SetAnchoredPosition({5, 0});  // placed at once: nothing left to do
    world.transform().SetLocalPosition({1, 2, 3});  // a world canvas's own place is not the layout's
    EXPECT_FALSE(screen.layoutStale());
    EXPECT_FALSE(label.layoutStale());

    panel.transform().SetLocalPosition({0, 50, 0});  // moved by code: taken in at once, nothing to lay out
    EXPECT_FALSE(screen.layoutStale());
    // The panel is anchored at the canvas centre, which is also the origin of its local position,
    // so the two agree. The move replaces the earlier x of 5 as well.
    EXPECT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(0, 50));
    // Unlike a position, a new size is not applied at once; it marks the canvas stale and waits
    // for the next pass.
    panel.GetComponent<RectTransform>()->SetSizeDelta({300, 200});
    EXPECT_TRUE(screen.layoutStale());
    Frame();
    EXPECT_FALSE(screen.layoutStale());
    // The pass that applies the size must not put back an older position.
    EXPECT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(0, 50));
}

// A settled interface must still follow whatever changes after it settled.
struct LaterChange {
    const char* name;
    // A plain function pointer accepts only lambdas without captures, so a case works with its
    // arguments alone and reaches the canvas through the panel's parent.
    void (*change)(engine::Engine& e, engine::SceneObject& panel, engine::SceneObject& child);
    glm::vec2 min, max;  // the child's corners afterwards
};

class AfterSettling : public test::UiFixture, public testing::WithParamInterface<LaterChange> {};

// The panel starts as (340, 860) to (740, 1060), and the child keeps 10 pixels inside it on every
// side. The first comparison is an ASSERT because the expected corners in the table are worked out
// from that start.
TEST_P(AfterSettling, TheChildFollowsTheChange) {
    auto& canvas = NewCanvas("Canvas");
    auto& panel = AddElement(canvas, "Panel", {.size = {400, 200}});
    auto& child = AddElement(panel, "Child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    Start();
    Frame();
    Frame();
    ASSERT_TRUE(NearRect(*child.GetComponent<RectTransform>(), {350, 870}, {730, 1050}));
    GetParam().change(engine, panel, child);
    Frame();
    EXPECT_TRUE(NearRect(*child.GetComponent<RectTransform>(), GetParam().min, GetParam().max));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AfterSettling,
    testing::Values(LaterChange{"ParentResized",
                                [](engine::Engine&, engine::SceneObject& panel, engine::SceneObject&) {
                                    // The panel widens about its centre to x = 240 to 840, and the
                                    // child stays 10 inside it.
                                    panel.GetComponent<RectTransform>()->SetSizeDelta({600, 200});
                                },
                                {250, 870},
                                {830, 1050}},
                    LaterChange{
                        "ParentResizedWhileTheChildWasHidden",
                        [](engine::Engine& e, engine::SceneObject& panel, engine::SceneObject& child) {
                            // The step runs while the child is inactive, so the resize is laid out
                            // without it; the child has to catch up once it is shown again.
                            child.SetActive(false);
                            panel.GetComponent<RectTransform>()->SetSizeDelta({600, 200});
                            e.Step(1.f / 60);
                            child.SetActive(true);
                        },
                        {250, 870},
                        {830, 1050}},
                    LaterChange{"ParentMovedByCode",
                                [](engine::Engine&, engine::SceneObject& panel, engine::SceneObject&) {
                                    panel.transform().SetLocalPosition({100, 0, 0});
                                },
                                {450, 870},
                                {830, 1050}},
                    LaterChange{"ScreenTurned",
                                [](engine::Engine& e, engine::SceneObject&, engine::SceneObject&) {
                                    // The screen centre moves from (540, 960) to (960, 540), and
                                    // the panel moves with it at the same size.
                                    e.input().SetScreenSize({1920, 1080});
                                },
                                {770, 450},
                                {1150, 630}},
                    LaterChange{"ScreenTurnedWhileTheCanvasWasHidden",
                                [](engine::Engine& e, engine::SceneObject& panel, engine::SceneObject&) {
                                    engine::SceneObject& canvas = *panel.parent();
                                    canvas.SetActive(false);
                                    // One step passes with the canvas hidden before the turn and
                                    // one after it, so the canvas must notice the new screen size
                                    // when it returns.
                                    e.Step(1.f / 60);
                                    e.input().SetScreenSize({1920, 1080});
                                    e.Step(1.f / 60);
                                    canvas.SetActive(true);
                                },
                                {770, 450},
                                {1150, 630}},
                    LaterChange{"ChildTweened",
                                [](engine::Engine&, engine::SceneObject&, engine::SceneObject& child) {
                                    child.transform().SetLocalPosition({50, 0, 0});
                                },
                                {400, 870},
                                {780, 1050}},
                    LaterChange{"ChildTweenedThenParentResized",
                                [](engine::Engine&, engine::SceneObject& panel, engine::SceneObject& child) {
                                    // The move has to become a lasting offset of 50 that the
                                    // resize keeps: 250 + 50 = 300 and 830 + 50 = 880.
                                    child.transform().SetLocalPosition({50, 0, 0});
                                    panel.GetComponent<RectTransform>()->SetSizeDelta({600, 200});
                                },
                                {300, 870},
                                {880, 1050}},
                    LaterChange{"ChildTweenedWhileHiddenThenParentResized",
                                [](engine::Engine& e, engine::SceneObject& panel, engine::SceneObject& child) {
                                    // Both changes happen while the child is inactive, so neither
                                    // its own offset nor the new parent size may be lost by the
                                    // time it is shown.
                                    child.SetActive(false);
                                    child.transform().SetLocalPosition({50, 0, 0});
                                    panel.GetComponent<RectTransform>()->SetSizeDelta({600, 200});
                                    e.Step(1.f / 60);
                                    child.SetActive(true);
                                },
                                {300, 870},
                                {880, 1050}},
                    LaterChange{"ParentAndChildMovedInOneFrame",
                                [](engine::Engine&, engine::SceneObject& panel, engine::SceneObject& child) {
                                    // The offsets add up: 350 + 50 + 100 = 500. The child moves
                                    // first, so taking in the parent's move must not wipe out the
                                    // child's.
                                    child.transform().SetLocalPosition({50, 0, 0});
                                    panel.transform().SetLocalPosition({100, 0, 0});
                                },
                                {500, 870},
                                {880, 1050}},
                    LaterChange{"ChildMovedManyTimesInOneFrame",
                                [](engine::Engine&, engine::SceneObject&, engine::SceneObject& child) {
                                    // Makes 21 moves, from 70 down to 50; only the last may count,
                                    // so the result equals that of "ChildTweened".
                                    for (int x = 70; x >= 50; --x)
                                        child.transform().SetLocalPosition({float(x), 0, 0});
                                },
                                {400, 870},
                                {780, 1050}},
                    LaterChange{"ParentPivotChanged",
                                [](engine::Engine&, engine::SceneObject& panel, engine::SceneObject&) {
                                    // The pivot point stays at the canvas centre, (540, 960), and
                                    // becomes the panel's lower left corner, so the panel now
                                    // reaches to (940, 1160).
                                    panel.GetComponent<RectTransform>()->SetPivot({0, 0});
                                },
                                {550, 970},
                                {930, 1150}},
                    LaterChange{"ChildMovedUnderAnotherParent",
                                [](engine::Engine&, engine::SceneObject& panel, engine::SceneObject& child) {
                                    // The child's anchors now span the whole canvas instead of the
                                    // panel, still with 10 pixels left on each side.
                                    child.transform().SetParent(&panel.parent()->transform(), false);
                                },
                                {10, 10},
                                {1070, 1910}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
