/*
 * Drives two timing meters, an arrow swinging over angles and a marker sliding along a bar, with
 * frames of a quarter second, and compares each place with exact values. Both follow one pattern:
 * showing the meter resets it, Play starts the motion, and a tap or Stop ends it. A tap also
 * reports the zone under the marker and hides the meter a second later. A shared fixture supplies
 * the input and a timeline of events, and each meter's fixture builds it hidden and collects its
 * completions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/report/timeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/ui/span.h"
#include "game/ui/ui_arc_span.h"
#include "tests/game/game_fixture.h"

namespace {

using Client::Span;
using Client::UiArcSpan;

// Binary fractions of a second keep the swing arithmetic exact.
constexpr float kQuarter = 0.25f;

// Tap and Release just queue an event, so nothing happens until the next Step. A tap queued before
// a frame is judged at the place the marker reaches in that frame.
class MeterFixture : public test::GameFixture {
protected:
    MeterFixture() {
        engine::AddScreenInterface(engine_);
        timeline_ = &engine_.Add(std::make_unique<engine::Timeline>(engine_.time()));
    }
    void Tap() { engine_.input().Push({.type = engine::InputEvent::Type::PointerDown, .position = {50, 50}}); }
    void Release() { engine_.input().Push({.type = engine::InputEvent::Type::PointerUp, .position = {50, 50}}); }
    std::vector<std::string> Timeline() const {
        std::vector<std::string> out;
        // Each event becomes one string, such as meter-stop {"meter":"Bar","zone":2}, so a whole
        // run compares as a single list and extra events or a wrong order fail as well.
        for (const auto& e : timeline_->events()) out.push_back(e.event + " " + e.fields.dump());
        return out;
    }

    engine::Timeline* timeline_ = nullptr;
};

// ---- the arc meter ----------------------------------------------------------------------------------------

class ArcMeter : public MeterFixture {
protected:
    ArcMeter() {
        StartScene("Level", [this](engine::Scene& s) {
            engine::SceneObject& object = s.CreateObject("StrikeMeter");
            // Switched off before the component is added, so the meter is first enabled by a
            // test's own Show, when its arrow and settings are in place.
            object.SetActive(false);
            meter_ = &object.AddComponent<UiArcSpan>();
            arrow_ = &object.AddChild("Arrow");
            meter_->_arrow = arrow_;
        });
        // Collects the zones in the order they are reported, so a completion raised twice would be
        // seen.
        meter_->onComplete.Subscribe([this](int32_t zone) { completions_.push_back(zone); });
    }
    // A meter whose arrow stands still at `angle` once it has played one frame.
    int32_t ZoneAt(float angle) {
        // With both ends of the swing equal, the angle is the same at any moment, and the zone
        // depends on the ranges alone.
        meter_->_arrowAngleMin = meter_->_arrowAngleMax = angle;
        meter_->Show();
        meter_->Play();
        Step();
        return meter_->GetMarkerPositionId();
    }
    // The arrow's turn about z, in (-180, 180].
    float ArrowZ() const { return std::remainder(arrow_->transform().localEulerAngles().z, 360.f); }

    UiArcSpan* meter_ = nullptr;
    engine::SceneObject* arrow_ = nullptr;
    std::vector<int32_t> completions_;
};

TEST_F(ArcMeter, SwingsFromMinToMaxInOneSecondOfUnscaledTimeAndBack) {
    struct Case {
        float speed, timeScale;
        std::vector<float> angles;  // after each quarter second
    };
    // A full swing covers 60 degrees in 1 s at speed 1, so the first quarter goes from -30 to -30
    // + 60 * 0.25 = -15. At speed 2 the same quarter covers half the way and lands on 0, and the
    // fourth brings the arrow back to -30.
    const Case cases[] = {
        {1, 1, {-15, 0, 15, 30, 15, 0, -15, -30, -15}},
        {1, 0, {-15, 0, 15, 30, 15, 0, -15, -30, -15}},  // a paused game clock does not slow it
        {2, 1, {0, 30, 0, -30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", time scale " << c.timeScale);
        engine_.time().timeScale = c.timeScale;
        meter_->_markerSpeed = c.speed;
        // The previous row leaves the meter shown, so it is hidden first to make the following
        // Show a real enabling.
        meter_->Hide();
        meter_->Show();  // enabling restarts the swing clock
        meter_->Play();
        for (float expected : c.angles) {
            Step(1, kQuarter);
            EXPECT_FLOAT_EQ(meter_->angle(), expected);
            // Checked beside angle() because that is the meter's own number, while this is what
            // the arrow on the screen does.
            EXPECT_NEAR(ArrowZ(), expected, 1e-3f);
        }
    }
}

TEST_F(ArcMeter, ZoneIsTheLastRangeStrictlyHoldingTheAngle) {
    struct Case {
        std::vector<UiArcSpan::Range> ranges;
        float angle;
        int32_t zone;
    };
    const std::vector<UiArcSpan::Range> five{{-30, -18}, {-18, -6}, {-6, 6}, {6, 18}, {18, 30}};
    // The result is an index from 0, and 0 also comes back when no range holds the angle. So -20
    // over the five zones gives 0 for the first zone, and -6, on a bound, gives 0 for none.
    const Case cases[] = {
        {{}, 10, 0},
        {five, 0, 2},
        {five, -20, 0},
        {five, 20, 4},
        {five, -6, 0},  // on the bound between zones 1 and 2: in neither
        {five, 6, 0},
        {five, 30, 0},  // on the outer bound
        {{{-30, 30}, {-5, 5}}, 0, 1},  // overlapping: the later range wins
        {{{-5, 5}, {-30, 30}}, 0, 1},
        {{{-30, 30}, {-5, 5}}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " over " << c.ranges.size() << " ranges");
        meter_->_ranges = c.ranges;
        EXPECT_EQ(ZoneAt(c.angle), c.zone);
    }
}

TEST_F(ArcMeter, ATapInTheFirstFrameAfterPlayCompletesWithThatFramesZone) {
    meter_->_useMouseBreak = true;
    meter_->_ranges = {{-31, -20}, {-20, -10}, {-10, 31}};
    meter_->Show();
    // Pressed while the meter is shown but not yet started; this press must neither stop it nor be
    // remembered for the swing that follows.
    Tap();
    Step(1, kQuarter);  // not playing yet: the tap does nothing, the arrow does not move
    EXPECT_FALSE(meter_->isCompleted());
    EXPECT_EQ(meter_->angle(), 0);
    // The finger is lifted so that the second Tap is a new press.
    Release();
    meter_->Play();
    Tap();
    Step(1, kQuarter);
    EXPECT_TRUE(meter_->isCompleted());
    EXPECT_FALSE(meter_->isPlayed());
    // The frame moves the arrow before it takes the tap: one quarter from -30 gives -15, inside
    // (-20, -10), which is zone 1.
    EXPECT_FLOAT_EQ(meter_->angle(), -15);
    EXPECT_EQ(meter_->GetMarkerPositionId(), 1);
    EXPECT_EQ(completions_, (std::vector<int32_t>{1}));
    Release();
    // Another frame after the stop would carry a running arrow on to 0.
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(meter_->angle(), -15) << "stopped where it was tapped";
    EXPECT_EQ(Timeline(), (std::vector<std::string>{R"(meter-show {"meter":"StrikeMeter"})",
                                                    R"(meter-stop {"meter":"StrikeMeter","zone":1})"}));
}

TEST_F(ArcMeter, TicksEachTimeTheSwingingArrowEntersAnotherZone) {
    meter_->_useMouseBreak = true;
    // The outer zones reach one degree past the swing, so the turning points at -30 and 30 still
    // lie inside a zone.
    meter_->_ranges = {{-31, -10}, {-10, 10}, {10, 31}};
    meter_->Show();
    meter_->Play();
    Step(1, kQuarter);  // -15: the first place sets the zone, no tick
    Step(1, kQuarter);  // 0
    Step(1, kQuarter);  // 15
    Step(1, kQuarter);  // 30: the same zone
    Step(1, kQuarter);  // 15 on the way back
    Step(1, kQuarter);  // 0
    // Stop holds the swing clock without resetting it. Six quarters have been played, so after the
    // pause the swing goes on with the seventh at -15, the eighth at -30, the ninth at -15 and the
    // tenth at 0.
    meter_->Stop();
    Step(4, kQuarter);  // stopped: no ticks
    meter_->Play();     // a new swing counts from its own first place
    // If the zone from before the stop were kept, the move from zone 1 to zone 0 would be logged
    // here.
    Step(1, kQuarter);  // -15, where the last one had 0: no tick
    Step(2, kQuarter);  // -30, -15
    Tap();
    Step(1, kQuarter);  // 0: the tap's frame stops without a tick
    const auto zone = [](int z) { return R"(meter-zone {"meter":"StrikeMeter","zone":)" + std::to_string(z) + "}"; };
    // The three ticks come from 0, 15 and the return to 0, all before the Stop; the second swing
    // adds the stop entry alone.
    EXPECT_EQ(Timeline(), (std::vector<std::string>{R"(meter-show {"meter":"StrikeMeter"})", zone(1), zone(2),
                                                    zone(1), R"(meter-stop {"meter":"StrikeMeter","zone":1})"}));
}

TEST_F(ArcMeter, HidesOneSecondAfterTheTapAndAShowAndPlayStartAfresh) {
    meter_->_useMouseBreak = true;
    meter_->_ranges = {{-31, -10}, {-10, 10}, {10, 31}};
    meter_->Show();
    meter_->Play();
    Step(1, kQuarter);
    Step(1, kQuarter);
    // Tapped into the third quarter, when the arrow reaches 15 and so stands in zone 2.
    Tap();
    Step(1, kQuarter);
    ASSERT_TRUE(meter_->isCompleted());
    EXPECT_EQ(completions_, (std::vector<int32_t>{2}));
    Release();
    Step(3, kQuarter);
    EXPECT_TRUE(meter_->sceneObject().activeSelf()) << "0.75 s after the tap";
    Step(1, kQuarter);
    EXPECT_FALSE(meter_->sceneObject().activeSelf()) << "1 s after the tap";

    // The meter has hidden itself, so this Show enables it again, which clears the completion and
    // restarts the swing clock.
    meter_->Show();
    meter_->Play();
    EXPECT_FALSE(meter_->isCompleted());
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(meter_->angle(), -15) << "a new swing from the minimum angle";
}

TEST_F(ArcMeter, WithoutTapStopOnlyStopEndsTheSwing) {
    meter_->Show();
    meter_->Play();
    // _useMouseBreak is left at its default here, and with it the press has no effect on the
    // swing.
    Tap();
    Step(1, kQuarter);
    Release();
    Step(1, kQuarter);
    EXPECT_FALSE(meter_->isCompleted());
    EXPECT_TRUE(meter_->isPlayed());
    meter_->Stop();
    Step(4, kQuarter);
    // Two quarters were played, from -30 to -15 to 0, and the four after Stop add nothing. Unlike
    // a tap, Stop reports no completion and does not start the countdown to hiding, so the meter
    // is still shown after a full second.
    EXPECT_FLOAT_EQ(meter_->angle(), 0);
    EXPECT_FALSE(meter_->isCompleted());
    EXPECT_TRUE(completions_.empty());
    EXPECT_TRUE(meter_->sceneObject().activeSelf());
}

// ---- the bar meter ----------------------------------------------------------------------------------------

// A bar 400 wide and 40 high at (100, 200); its zones are [0, 100), [100, 300) and [300, 400) along it.
class BarMeter : public MeterFixture {
protected:
    BarMeter() {
        StartScene("Level", [this](engine::Scene& s) {
            engine::SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            canvas.AddComponent<engine::RectTransform>();
            engine::SceneObject& object = canvas.AddChild("Bar");
            object.SetActive(false);
            // Anchors and pivot at the lower left make (100, 200) the bar's corner, which the
            // expected world places are counted from.
            bar_ = &Element(object, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 40});
            meter_ = &object.AddComponent<Span>();
            meter_->_root = bar_;
            engine::SceneObject& zones = object.AddChild("Zones");
            meter_->_spansParent = &Element(zones, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
            // The zones are anchored to the left edge over the full height, so a size of {100, 0}
            // means 100 wide and as high as the bar. Their order as children gives their numbers,
            // from 1.
            Element(zones.AddChild("Weak"), {0, 0}, {0, 1}, {0, 0}, {0, 0}, {100, 0});
            Element(zones.AddChild("Best"), {0, 0}, {0, 1}, {0, 0}, {100, 0}, {200, 0});
            Element(zones.AddChild("Fair"), {0, 0}, {0, 1}, {0, 0}, {300, 0}, {100, 0});
            // The marker hangs at half the bar's height with its pivot in its centre, so its
            // position is the very point tested against the zones. It is 60 high on a bar of 40,
            // and its size plays no part.
            meter_->_marker = &Element(object.AddChild("Marker"), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                       {10, 60});
        });
        meter_->onComplete.Subscribe([this](int32_t zone) { completions_.push_back(zone); });
    }
    // Position and size are relative to the anchors: with equal anchors the size is the element's
    // own, with spread ones it is added to the parent's stretch.
    static engine::RectTransform& Element(engine::SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                          glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        auto& rt = object.AddComponent<engine::RectTransform>();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }
    void ShowAndLayOut() {
        meter_->Show();
        // A frame of zero length lays the bar out without moving any clock, so the first quarter
        // second still starts from the left end.
        Step(1, 0);
    }
    // The zone of a marker at `at`, relative to the bar's bottom-left corner.
    int32_t ZoneAt(glm::vec2 at) {
        // Set as a world position without a frame after it, so the zone is read before the meter
        // could move the marker itself.
        meter_->_marker->transform().SetPosition({glm::vec2(100, 200) + at, 0});
        return meter_->GetMarkerPositionId();
    }

    Span* meter_ = nullptr;
    engine::RectTransform* bar_ = nullptr;
    std::vector<int32_t> completions_;
};

TEST_F(BarMeter, SlidesAlongTheBarWidthOnUnscaledTime) {
    // The game clock stands still for the whole test, so the movement below can come from unscaled
    // time alone.
    engine_.time().timeScale = 0;
    ShowAndLayOut();
    meter_->Play();
    std::vector<float> xs;
    for (int i = 0; i < 9; ++i) {
        Step(1, kQuarter);
        xs.push_back(meter_->_marker->anchoredPosition().x);
        EXPECT_EQ(meter_->_marker->anchoredPosition().y, 0);
    }
    // A quarter of the 400 wide bar is 100. The marker turns at 400 after four frames, is back at
    // 0 after eight, and the ninth begins the next way out.
    EXPECT_EQ(xs, (std::vector<float>{100, 200, 300, 400, 300, 200, 100, 0, 100}));
    // The corner (100, 200) plus 100 along the bar and half its height of 40 gives (200, 220).
    EXPECT_EQ(meter_->_marker->transform().position(), glm::vec3(200, 220, 0)) << "its world place follows";
}

TEST_F(BarMeter, ZoneEdgesLeftAndBottomAreInRightAndTopAreOut) {
    ShowAndLayOut();
    struct Case {
        glm::vec2 at;
        int32_t zone;
    };
    // Zones are counted from 1 here and 0 means none, unlike the arc meter. A shared edge goes to
    // the zone on its right, so 100 is in zone 2 and 300 in zone 3, while 400 ends the last zone
    // and is in none. Height counts too: y 0 is in, y 40 is out.
    const Case cases[] = {
        {{50, 20}, 1},   {{0, 20}, 1},     {{99.9f, 20}, 1}, {{100, 20}, 2}, {{299.9f, 0}, 2},
        {{300, 20}, 3},  {{400, 20}, 0},   {{50, 0}, 1},     {{50, 40}, 0},  {{50, -0.1f}, 0},
        {{-0.1f, 20}, 0}, {{350, 39.9f}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoneAt(c.at), c.zone) << "marker at " << c.at.x << ", " << c.at.y;

    // Overlapping zones: the later child wins; a parent without children yields 0.
    meter_->_spansParent->sceneObject().Find("Fair")->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
        {0, 0});
    // The moved zone needs a frame of layout before its corners count. "Fair" then covers 0 to 100
    // just as "Weak" does, and as third child it wins over the first.
    Step(1, 0);
    EXPECT_EQ(ZoneAt({50, 20}), 3);
    // The marker has no children, so it serves as an empty parent; were the parent itself counted
    // as a zone, the result would not be 0.
    meter_->_spansParent = meter_->_marker;
    EXPECT_EQ(ZoneAt({50, 20}), 0);
}

TEST_F(BarMeter, ATapInTheFirstFrameAfterPlayCompletesAndTheMeterHidesASecondLater) {
    meter_->_useMouseBreak = true;
    ShowAndLayOut();
    // A press before Play must be ignored, and the quarter second spent here must not move the
    // marker either.
    Tap();
    Step(1, kQuarter);
    EXPECT_FALSE(meter_->isCompleted()) << "not playing";
    Release();
    meter_->Play();
    Tap();
    Step(1, kQuarter);
    EXPECT_TRUE(meter_->isCompleted());
    EXPECT_FALSE(meter_->isPlayed());
    // One quarter of 400, so the tap's frame moved the marker and the idle one before Play did
    // not.
    EXPECT_EQ(meter_->_marker->anchoredPosition().x, 100);
    EXPECT_EQ(meter_->GetMarkerPositionId(), 2) << "the marker stands on the second zone's left edge";
    EXPECT_EQ(completions_, (std::vector<int32_t>{2}));
    Release();
    Step(3, kQuarter);
    EXPECT_TRUE(meter_->sceneObject().activeSelf());
    // The fourth quarter after the tap completes the second; three quarters, 0.75 s, were still
    // too few.
    Step(1, kQuarter);
    EXPECT_FALSE(meter_->sceneObject().activeSelf());
    EXPECT_EQ(Timeline(), (std::vector<std::string>{R"(meter-show {"meter":"Bar"})",
                                                    R"(meter-stop {"meter":"Bar","zone":2})"}));

    // Play alone does not clear the completion; enabling does, and puts the marker back at the start.
    meter_->Play();
    EXPECT_TRUE(meter_->isCompleted());
    // The meter hid itself above, so this Show enables it and brings the reset that Play left out.
    meter_->Show();
    EXPECT_FALSE(meter_->isCompleted());
    EXPECT_EQ(meter_->_marker->anchoredPosition(), glm::vec2(0, 0));
}

}  // namespace
