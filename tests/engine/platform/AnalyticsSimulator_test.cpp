/*
 * Checks that the analytics and attribution simulators write one JSON object per line, in order,
 * and how analytics copes with odd names and a file it cannot write. Each test gets an empty
 * temporary directory, lets a simulator log into it, then reads the file back and parses it line
 * by line. Analytics also keeps its records in memory, so they can be checked when the file fails.
 */
#include "engine/platform/AnalyticsSimulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AttributionSimulator.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class JsonLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture do not share a
        // directory.
        dir =
            fs::temp_directory_path() /
            ("platform-jsonl-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left. The simulators append, so
        // old lines would spoil the counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Every line parsed on its own; a line that is not JSON fails the test.
    std::vector<Json> Lines(const std::string& file) {
        // Some tests read while the simulator is still alive, so each record must have reached the
        // file by the time the logging call returns. A file that cannot be opened gives an empty
        // list.
        std::ifstream in(dir / file);
        std::vector<Json> out;
        std::string line;
        while (std::getline(in, line)) {
            // The last argument turns exceptions off. A bad line comes back as a discarded value
            // and is reported with its text, and reading goes on.
            Json j = Json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            out.push_back(j);
        }
        return out;
    }
    // Gives the keys in the order they were written, which works because Json is ordered_json;
    // plain nlohmann::json would sort them.
    static std::vector<std::string> Keys(const Json& obj) {
        std::vector<std::string> k;
        for (auto& [key, v] : obj.items()) k.push_back(key);
        return k;
    }
    fs::path dir;
};

TEST_F(JsonLinesTest, AnalyticsWritesOneJsonLinePerEventWithParamsInOrder) {
    AnalyticsSimulator a(dir.string());
    // The quotes and the newline in ad_source must be escaped on writing. A raw newline would
    // split the record in two and break the count of four lines.
    a.LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                 {"ad_source", "Net \"quoted\"\n"},
                                 {"ad_unit_name", "abc"},
                                 {"ad_format", "INTER"},
                                 {"value", 0.0125},
                                 {"currency", "USD"}});
    a.LogEvent("inter_ad", {{"placement", ""}, {"error", ""}});
    a.LogEvent("select_animals");
    a.SetUserProperty("favourite_mode", "animals");

    auto lines = Lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    EXPECT_EQ(Keys(lines[0]["params"]),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                        "value", "currency"}));
    EXPECT_EQ(lines[0]["params"]["ad_source"], "Net \"quoted\"\n");
    EXPECT_TRUE(lines[0]["params"]["value"].is_number());
    EXPECT_DOUBLE_EQ(lines[0]["params"]["value"].get<double>(), 0.0125);
    EXPECT_EQ(Keys(lines[1]["params"]), (std::vector<std::string>{"placement", "error"}));
    EXPECT_TRUE(lines[2]["params"].empty());
    EXPECT_EQ(lines[3]["user_property"], "favourite_mode");
    EXPECT_EQ(lines[3]["value"], "animals");
    // The numbering starts at 1 and covers user properties as well as events, so the property in
    // the fourth line has seq 4.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_EQ(a.EventsNamed("inter_ad").size(), 1u);
}

TEST_F(JsonLinesTest, AppendsAcrossRunsInsteadOfOverwriting) {
    { AnalyticsSimulator(dir.string()).LogEvent("first"); }
    { AnalyticsSimulator(dir.string()).LogEvent("second"); }
    // Each simulator above was a temporary that ended with its statement, so the second one opened
    // a file that already held a line.
    auto lines = Lines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "second");
}

TEST_F(JsonLinesTest, FailedWriteIsLoggedOnceAndEventsAreStillKept) {
    fs::create_directories(dir / "analytics.jsonl");  // a directory where the file should be
    LogCapture logs;
    AnalyticsSimulator a(dir.string());
    a.LogEvent("one");
    a.LogEvent("two");
    a.SetUserProperty("p", "v");
    int errors = 0;
    // Counts just the errors that name the file, so other log entries cannot disturb the result.
    // Three calls try to write and one error is expected, while all three records stay in memory.
    for (const auto& e : logs.Entries())
        if (e.level == LogLevel::Error && e.text.find("analytics.jsonl") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(a.Records().size(), 3u);
}

TEST_F(JsonLinesTest, NamesTheServiceWouldRejectAreWarnedOnce) {
    LogCapture logs;
    AnalyticsSimulator a(dir.string());
    // The space breaks the naming rule quoted in the expected warning. The name is logged twice to
    // show that the warning does not repeat.
    a.LogEvent("step_complete_Big Cat");
    a.LogEvent("step_complete_Big Cat");
    a.LogEvent("level_completed", {{"level", 3}});
    EXPECT_EQ(logs.Count("Analytics: \"step_complete_Big Cat\" is not a valid name for the "
                         "analytics service (1-40 letters, digits or underscores, starting with "
                         "a letter)"),
              1);
    EXPECT_EQ(Lines("analytics.jsonl").size(), 3u) << "recorded anyway";
}

TEST_F(JsonLinesTest, AttributionWritesEventsAndRevenueReports) {
    AttributionSimulator at(dir.string());
    at.SendEvent("af_inters_displayed");
    at.ReportAdRevenue({"SimNetwork Alpha",
                        "applovin_max",
                        0.012,
                        "USD",
                        {{"ad_platform", "appLovin"},
                         {"ad_source", "SimNetwork Alpha"},
                         {"placement", "next"},
                         {"value", "0.012"}}});
    auto lines = Lines("attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "af_inters_displayed");
    // A revenue report sits under its own ad_revenue key where a plain event has event, so a
    // reader can tell the two kinds of line apart.
    const Json& rev = lines[1]["ad_revenue"];
    EXPECT_EQ(rev["monetization_network"], "SimNetwork Alpha");
    EXPECT_EQ(rev["mediation_network"], "applovin_max");
    EXPECT_DOUBLE_EQ(rev["revenue"].get<double>(), 0.012);
    EXPECT_EQ(Keys(rev["params"]),
              (std::vector<std::string>{"ad_platform", "ad_source", "placement", "value"}));
    EXPECT_EQ(at.CountEvent("af_inters_displayed"), 1);
}

}  // namespace
}  // namespace engine
