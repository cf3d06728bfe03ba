/*
 * Loads the shipped strike meter and checks that its data, its pictures and its behaviour fit
 * together. The fixture hangs the template under a screen canvas and adds a timeline that records
 * the meter's events. The test finds the meter by type, compares the zone pictures with the
 * ranges, then plays half a swing, taps, and follows the meter until it hides itself. The log must
 * hold no problems at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/content_database.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/report/timeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "framework/links/scene_link_registrator.h"
#include "game/ui/ui_arc_span.h"

namespace {

using Client::UiArcSpan;

// The game's strike meter template on a screen canvas, as the level screens hold it.
class StrikeMeterContent : public ::testing::Test {
protected:
    static constexpr float kFrame = 1 / 60.f;

    StrikeMeterContent() {
        engine::log::SetQuiet(true);
        // The problem list is reached through free functions and not through the engine, so it is
        // emptied before the content loads and the final check counts this test's own entries.
        engine::log::ClearProblems();
        engine::AddScreenInterface(engine_);
        // The engine takes ownership and the fixture keeps a borrowed pointer for reading the
        // events.
        timeline_ = &engine_.Add(std::make_unique<engine::Timeline>(engine_.time()));
        auto& content = engine::InstallContent(engine_, std::string(KESTRUM_SOURCE_DIR) + "/content");
        const engine::Template& meter = content.LoadTemplate("templates/ui/StrikeMeter.template.json");
        auto scene = std::make_unique<engine::Scene>("Level");
        canvas_ = &scene->CreateObject("Interface");
        canvas_->AddComponent<engine::Canvas>();
        canvas_->AddComponent<engine::RectTransform>();
        engine_.StartScene(std::move(scene));
        engine_.Instantiate(meter.root(), canvas_);
    }
    // Queues a press for the next Step. The point has no tie to the meter's own place, since a tap
    // anywhere must stop it.
    void Tap() { engine_.input().Push({.type = engine::InputEvent::Type::PointerDown, .position = {540, 200}}); }

    engine::Engine engine_;
    engine::Timeline* timeline_ = nullptr;
    engine::SceneObject* canvas_ = nullptr;
};

TEST_F(StrikeMeterContent, IsPublishedByTypeDrawsItsFiveZonesAndStopsOnATapAnywhere) {
    UiArcSpan* meter = Kestrum::SceneLinkRegistrator::GetLink<UiArcSpan>(engine_);
    ASSERT_NE(meter, nullptr);
    EXPECT_FALSE(meter->sceneObject().activeSelf()) << "hidden until the strike";
    ASSERT_EQ(meter->_ranges.size(), 5u);
    EXPECT_TRUE(meter->_useMouseBreak);
    meter->Show();
    // The zone pictures are the ranges' wedges, and the swing stays inside the outer zones.
    engine::SceneObject& zones = *meter->sceneObject().Find("Zones");
    ASSERT_EQ(zones.children().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const auto& range = meter->_ranges[i];
        const auto& image = *zones.children()[i]->GetComponent<engine::UiImage>();
        // A full circle is 1, so a zone 12 degrees wide has to fill 12 / 360, about 0.033.
        EXPECT_FLOAT_EQ(image.fillAmount, (range.maxAngle - range.minAngle) / 360) << i;
        // The remainder folds whole turns away: 330 and -30 degrees are one direction and must
        // compare as equal.
        EXPECT_NEAR(std::remainder(image.transform().localEulerAngles().z - range.minAngle, 360.f), 0, 1e-3f);
        if (i > 0) {
            EXPECT_EQ(range.minAngle, meter->_ranges[i - 1].maxAngle) << "zones meet";
        }
    }
    // Zone bounds belong to no zone, so the outer zones must reach beyond the swing for the arrow
    // to be inside one at its turning points.
    EXPECT_LT(meter->_ranges.front().minAngle, meter->_arrowAngleMin);
    EXPECT_GT(meter->_ranges.back().maxAngle, meter->_arrowAngleMax);

    meter->Play();
    // 29 frames plus the one that takes the tap make 30 / 60 = 0.5 s, half of the one-second way
    // from the lowest to the highest angle.
    for (int i = 0; i < 29; ++i) engine_.Step(kFrame);
    Tap();  // half a second in: the arrow stands upright, in the best zone
    engine_.Step(kFrame);
    EXPECT_TRUE(meter->isCompleted());
    EXPECT_NEAR(meter->angle(), 0, 1e-3f);
    EXPECT_EQ(meter->GetMarkerPositionId(), 2);
    // It ticks into each zone it swings into, and the tap stops it without one more tick.
    std::vector<std::string> events;
    for (const auto& e : timeline_->events()) events.push_back(e.event + " " + e.fields.dump());
    // There is no entry for zone 0: the swing begins there, and the first place sets the zone
    // without a tick.
    EXPECT_EQ(events, (std::vector<std::string>{R"(meter-show {"meter":"StrikeMeter"})",
                                                R"(meter-zone {"meter":"StrikeMeter","zone":1})",
                                                R"(meter-zone {"meter":"StrikeMeter","zone":2})",
                                                R"(meter-stop {"meter":"StrikeMeter","zone":2})"}));
    // The meter hides one second after the tap, which is 60 frames; one more covers rounding in
    // the summed frame times.
    for (int i = 0; i < 61; ++i) engine_.Step(kFrame);
    EXPECT_FALSE(meter->sceneObject().activeSelf());
    EXPECT_TRUE(engine::log::Problems().empty());
}

}  // namespace
