#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/report/frame_times.h"
#include "engine/report/run_report.h"
#include "engine/report/timeline.h"

namespace {

TEST(FrameTimes, SummarisesStepsByNearestRankInMilliseconds) {
    engine::FrameTimes times;
    EXPECT_EQ(times.ReportJson().dump(), R"({"p50":0,"p99":0,"max":0})");
    // Recorded out of order: 1 ms to 200 ms.
    for (int i = 200; i >= 1; --i) times.Record(std::chrono::milliseconds(i));
    const engine::Json json = times.ReportJson();
    EXPECT_NEAR(json["p50"].get<double>(), 100, 1e-3);
    EXPECT_NEAR(json["p99"].get<double>(), 198, 1e-3);
    EXPECT_NEAR(json["max"].get<double>(), 200, 1e-3);
}

TEST(Timeline, WritesFramesEventsAndFieldsInOrder) {
    engine::Time time;
    engine::Timeline timeline(time);
    time.Advance(0.1f);
    timeline.Record("pickup", {{"item", "Cone"}, {"score", 3}});
    time.Advance(0.1f);
    timeline.Record("phase", nullptr);
    const engine::Json json = timeline.ReportJson();
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0].dump(), R"({"frame":1,"event":"pickup","item":"Cone","score":3})");
    EXPECT_EQ(json[1].dump(), R"({"frame":2,"event":"phase"})");
}

TEST(Timeline, KeepsTheNewestAndCountsTheDropped) {
    engine::Time time;
    engine::Timeline timeline(time, 3);
    for (int i = 0; i < 5; ++i) timeline.Record("coin", {{"i", i}});
    ASSERT_EQ(timeline.events().size(), 3u);
    EXPECT_EQ(timeline.events().front().fields["i"], 2);
    EXPECT_EQ(timeline.dropped(), 2u);
}

TEST(Timeline, AFailingListenerDoesNotSilenceTheOthers) {
    engine::Time time;
    engine::Timeline timeline(time);
    int heard = 0;
    timeline.Listen([](const engine::TimelineEvent&) { throw std::runtime_error("no device"); });
    timeline.Listen([&](const engine::TimelineEvent& e) { heard += e.event == "win"; });
    timeline.Record("win");
    EXPECT_EQ(heard, 1);
}

TEST(RunReport, SectionsReplaceByNameAndAFailingOneIsNull) {
    engine::RunReport report;
    report.AddSection("money", [] { return engine::Json(5); });
    report.AddSection("broken", []() -> engine::Json { throw std::runtime_error("gone"); });
    report.AddSection("money", [] { return engine::Json(7); });
    engine::Json out = engine::Json::object();
    report.WriteSections(out);
    EXPECT_EQ(out.dump(), R"({"money":7,"broken":null})");
}

TEST(RunReport, ProgressIsAbsentUntilSomeoneAnswersIt) {
    engine::RunReport report;
    EXPECT_FALSE(report.levelsFinished().has_value());
    report.SetLevelsFinished([] { return uint64_t{3}; });
    EXPECT_EQ(report.levelsFinished(), 3u);
}

}  // namespace
