/*
 * Checks the three sources of a run's report: step-time percentiles, a bounded log of game events,
 * and named sections gathered into one JSON object. Most tests record a few known values and
 * compare the JSON that comes out, often as dumped text so that the order of the fields counts
 * too. The timeline takes its frame numbers from a Time that the test advances by hand, and tells
 * its listeners during Record.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/report/frame_times.h"
#include "engine/report/run_report.h"
#include "engine/report/timeline.h"

namespace {

// Nearest rank picks a recorded step and does not interpolate: of 200 steps, p50 is number 100 in
// sorted order and p99 is number 198. With nothing recorded, all three figures are 0.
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

TEST(FrameTimes, CountsStepsToThreeSignificantDigitsDownToNanoseconds) {
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    engine::FrameTimes times;
    // Of 100 steps, ranks 1 to 98 are 1.5 ms, rank 99 is the rounded 2.5 ms and rank 100 is 40 ms,
    // so p50, p99 and max each land on a different value.
    for (int i = 0; i < 98; ++i) times.Record(microseconds(1500));
    times.Record(nanoseconds(2'499'600));  // rounds to 2.5 ms
    times.Record(microseconds(40'000));
    EXPECT_EQ(times.count(), 100u);
    const engine::Json json = times.ReportJson();
    EXPECT_DOUBLE_EQ(json["p50"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(json["p99"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(json["max"].get<double>(), 40);
    // Steps far below a microsecond, as an empty frame takes, still read as time taken.
    engine::FrameTimes fast;
    // Rank 50 falls among the 60 short steps and rank 99 among the 40 long ones. In milliseconds
    // 154 ns is 154e-6, so rounding to a fixed number of decimals could turn it into 0.
    for (int i = 0; i < 60; ++i) fast.Record(nanoseconds(154));
    for (int i = 0; i < 40; ++i) fast.Record(nanoseconds(1'236'499));  // rounds to 1.24 ms
    const engine::Json quick = fast.ReportJson();
    EXPECT_DOUBLE_EQ(quick["p50"].get<double>(), 154e-6);
    EXPECT_DOUBLE_EQ(quick["p99"].get<double>(), 1.24);
}

// Each event carries the frame that is current when Record is called, so the two Advance calls
// give 1 and 2. The given fields follow frame and event in their own order, and null fields add
// nothing.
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

// With room for 3, the events with i = 0 and 1 make way for later ones, which leaves 2 at the
// front and a dropped count of 2.
TEST(Timeline, KeepsTheNewestAndCountsTheDropped) {
    engine::Time time;
    engine::Timeline timeline(time, 3);
    for (int i = 0; i < 5; ++i) timeline.Record("coin", {{"i", i}});
    ASSERT_EQ(timeline.events().size(), 3u);
    EXPECT_EQ(timeline.events().front().fields["i"], 2);
    EXPECT_EQ(timeline.dropped(), 2u);
}

// The room for 2 is smaller than the number of cases, so later events also reuse places that held
// fields of another shape; nothing of the old fields may show through. Time never advances, so the
// frame stays 0.
TEST(Timeline, KeepsEveryKindOfFieldValueAsGiven) {
    engine::Time time;
    engine::Timeline timeline(time, 2);
    const engine::Json cases[] = {
        {{"none", nullptr},
         {"flag", true},
         {"int", -7},
         {"big", uint64_t{1} << 63},
         {"real", 0.25},
         {"text", "Cone"}},
        {{"list", {1, 2}}, {"after", 3}},  // nested values: kept whole, in their order
        {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}},  // more than a slot holds
        {{"text", "Cone"}, {"other", "Cube"}},  // texts stored once, still told apart
    };
    for (const engine::Json& fields : cases) {
        timeline.Record("e", fields);
        const auto kept = timeline.events();
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back().fields.dump(), fields.dump());
        EXPECT_EQ(timeline.ReportJson().back()["frame"], 0);
    }
    EXPECT_EQ(timeline.events().front().fields.dump(), cases[2].dump()) << "the two newest, oldest first";
}

// Listeners are told of an event whether or not it is kept: they hear 1 + 2 + 3 = 6 while the log
// stays empty.
TEST(Timeline, WithNoRoomCountsEveryEventAsDroppedAndStillTellsListeners) {
    engine::Time time;
    engine::Timeline timeline(time, 0);
    int heard = 0;
    timeline.Listen([&](const engine::TimelineEvent& e) { heard += e.fields["i"].get<int>(); });
    for (int i = 1; i <= 3; ++i) timeline.Record("coin", {{"i", i}});
    EXPECT_TRUE(timeline.events().empty());
    EXPECT_EQ(timeline.dropped(), 3u);
    EXPECT_EQ(heard, 6);
}

// The listener that throws is added first, so the second is reached only if Record catches the
// exception and carries on.
TEST(Timeline, AFailingListenerDoesNotSilenceTheOthers) {
    engine::Time time;
    engine::Timeline timeline(time);
    int heard = 0;
    timeline.Listen([](const engine::TimelineEvent&) { throw std::runtime_error("no device"); });
    timeline.Listen([&](const engine::TimelineEvent& e) { heard += e.event == "win"; });
    timeline.Record("win");
    EXPECT_EQ(heard, 1);
}

// The second "money" takes the place of the first, so it still comes before "broken". A section
// that throws is written as null and does not stop the others.
TEST(RunReport, SectionsReplaceByNameAndAFailingOneIsNull) {
    engine::RunReport report;
    report.AddSection("money", [] { return engine::Json(5); });
    report.AddSection("broken", []() -> engine::Json { throw std::runtime_error("gone"); });
    report.AddSection("money", [] { return engine::Json(7); });
    engine::Json out = engine::Json::object();
    report.WriteSections(out);
    EXPECT_EQ(out.dump(), R"({"money":7,"broken":null})");
}

// An empty optional keeps "nobody can tell" apart from a true count of 0.
TEST(RunReport, ProgressIsAbsentUntilSomeoneAnswersIt) {
    engine::RunReport report;
    EXPECT_FALSE(report.levelsFinished().has_value());
    report.SetLevelsFinished([] { return uint64_t{3}; });
    EXPECT_EQ(report.levelsFinished(), 3u);
}

}  // namespace
