/*
 * Checks where analytics events end up: in a file with one JSON object per line, in memory and in
 * the report. The fixture owns a clock and a client built on it, so advancing the clock sets the
 * frame number stamped on the next event. Tests initialise the client with a path, send events,
 * then compare the file's lines, the kept events and the problems that were logged.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/analytics/analytics.h"
#include "engine/core/log.h"

namespace {

using engine::ProgressionStatus;

// A file that is missing or cannot be opened gives an empty list, so an empty result does not
// prove that the file exists.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsClient : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetQuiet(true);
        // Logged problems outlive a single test, so they are cleared here to keep the counts below
        // exact.
        engine::log::ClearProblems();
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The process id keeps test programs running at the same time out of each other's folder. The
    // order of the members matters: `file` is built from `dir`, and `analytics` from `time`.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kestrum-analytics-" + std::to_string(getpid()));
    std::filesystem::path file = dir / "deep" / "events.jsonl";
    engine::Time time;
    engine::Analytics analytics{time};
};

TEST_F(AnalyticsClient, EventsGoToTheFileAsJsonLinesAndToTheReportWithTheirFrame) {
    analytics.Initialize(file);
    EXPECT_TRUE(analytics.initialized());
    time.Advance(1.f / 60);
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    // One step before the first event and nine here make frame 10 for the next two events.
    for (int i = 0; i < 9; ++i) time.Advance(1.f / 60);
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "Level 1");
    analytics.NewProgressionEvent(ProgressionStatus::Fail, "Level \"2\"");
    EXPECT_EQ(Lines(file),
              (std::vector<std::string>{R"({"frame":1,"status":"Start","name":"Level 1"})",
                                        R"({"frame":10,"status":"Complete","name":"Level 1"})",
                                        R"({"frame":10,"status":"Fail","name":"Level \"2\""})"}));
    EXPECT_EQ(
        analytics.ReportJson().dump(),
        R"([{"frame":1,"status":"Start","name":"Level 1"},{"frame":10,"status":"Complete","name":"Level 1"},)"
        R"({"frame":10,"status":"Fail","name":"Level \"2\""}])");
    EXPECT_TRUE(engine::log::Problems().empty());
}

TEST_F(AnalyticsClient, OnlyTheFirstInitialisationCountsAndTheFileIsAppendedTo) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the earlier line is on disk
    // before the client opens the file.
    std::ofstream(file) << "{\"earlier\":true}\n";
    analytics.Initialize(file);
    analytics.Initialize(dir / "other.jsonl");
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level 3");
    EXPECT_FALSE(std::filesystem::exists(dir / "other.jsonl"));
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"{\"earlier\":true}",
                                                     R"({"frame":0,"status":"Start","name":"Level 3"})"}));
}

TEST_F(AnalyticsClient, AnEventBeforeInitialisationIsKeptForTheReportAndWarnedAbout) {
    analytics.NewProgressionEvent(ProgressionStatus::Fail, "Level 2");
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].status, ProgressionStatus::Fail);
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_EQ(engine::log::Problems()[0].message,
              "analytics event Fail \"Level 2\" before the client was initialised; not written");
    analytics.Initialize(file);
    // Initialising late does not write the earlier event after all; it stays in memory for the
    // report only.
    EXPECT_TRUE(Lines(file).empty());
}

TEST_F(AnalyticsClient, AFileThatCannotBeOpenedIsReportedAndEventsStayInMemory) {
    std::filesystem::create_directories(file);  // a directory where the file should be
    analytics.Initialize(file);
    analytics.NewProgressionEvent(ProgressionStatus::Start, "Level 1");
    EXPECT_EQ(analytics.events().size(), 1u);
    // Exactly one problem: the failed open is reported, and the event sent afterwards adds no
    // warning of its own.
    ASSERT_EQ(engine::log::Problems().size(), 1u);
    EXPECT_EQ(engine::log::Problems()[0].level, engine::log::Level::Error);
    EXPECT_NE(engine::log::Problems()[0].message.find("cannot be opened"), std::string::npos);
}

}  // namespace
