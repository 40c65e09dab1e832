/*
 * Tests remote configuration served from a local JSON file over a set of built-in defaults. A test
 * writes the file, fetches, and advances the clock so that the answer arrives; fetched values
 * replace the defaults only once activated. Files that are broken or nested too deeply, scripted
 * errors and throttling must fail the fetch and leave the earlier values in force. Results are
 * checked through the typed getters, the fetch info and the log.
 */
#include "engine/platform/RemoteConfigSimulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SimTestSupport.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::SimClock;

// The fallback values for every test. Test files use other numbers for these keys, so a getter's
// result tells which source it came from.
const RemoteDefaults kDefaults{{"appOpenAds", int64_t{1}},
                               {"time_load_startapp", int64_t{8}},
                               {"ads_interval_android", int64_t{25}},
                               {"collap_capping", int64_t{25}},
                               {"mrec_on_off", int64_t{1}},
                               {"native_ad_on_off", int64_t{1}}};

// Starts each test with defaults set and no file on disk, under a file name taken from the test so
// that tests do not share one.
class RemoteConfigTest : public ::testing::Test {
  protected:
    RemoteConfigTest() : clock([this] { sim.Update(); }) {
        file = fs::temp_directory_path() /
               (std::string("remote-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        fs::remove(file);
        sim.config().filePath = file.string();
        sim.SetDefaults(kDefaults);
    }
    ~RemoteConfigTest() override { fs::remove(file); }
    // Replaces the whole content. The temporary stream closes at the end of the statement, so a
    // fetch that follows sees the full text.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // Runs FetchAndActivate to its end; returns what its callback said.
    std::optional<bool> Fetch() {
        // Stays empty if the callback does not arrive within the second, which keeps "no answer"
        // apart from a reported false.
        std::optional<bool> got;
        sim.FetchAndActivate([&](bool ok) { got = ok; });
        clock.Advance(1.0);
        return got;
    }

    fs::path file;
    RemoteConfigSimulator sim;
    SimClock clock;
};

// A missing file is no error: the fetch succeeds, the defaults stay, and the log gets an Info
// line.
TEST_F(RemoteConfigTest, MissingFileServesTheDefaultsWithALogLine) {
    LogCapture logs;
    EXPECT_EQ(Fetch(), true);
    EXPECT_EQ(sim.GetLong("ads_interval_android"), 25);
    EXPECT_EQ(sim.GetLong("time_load_startapp"), 8);
    EXPECT_TRUE(logs.Contains(
        LogLevel::Info, "Remote config: no file " + file.string() + "; serving the defaults"));
    EXPECT_EQ(sim.GetInfo().lastFetchStatus, RemoteFetchStatus::Success);
}

// One file covers the conversions between JSON types and getters, along with absent keys, unknown
// keys and an unsupported value.
TEST_F(RemoteConfigTest, ValidFileOverridesTheDefaultsAndConvertsTypes) {
    Write(R"({"ads_interval_android": 40, "collap_capping": 12.9, "native_ad_on_off": 0,
              "flag": true, "name": "spring", "count_text": "7", "nested": {"a": 1}})");
    LogCapture logs;
    EXPECT_EQ(sim.GetLong("ads_interval_android"), 25) << "nothing changes before the fetch";
    EXPECT_EQ(Fetch(), true);
    EXPECT_EQ(sim.GetLong("ads_interval_android"), 40);
    // The stored value remains 12.9, as the GetDouble check shows; only the integer getter cuts it
    // to 12.
    EXPECT_EQ(sim.GetLong("collap_capping"), 12) << "truncated toward zero";
    EXPECT_DOUBLE_EQ(sim.GetDouble("collap_capping"), 12.9);
    EXPECT_EQ(sim.GetLong("native_ad_on_off"), 0);
    EXPECT_EQ(sim.GetLong("mrec_on_off"), 1) << "keys absent from the file keep their default";
    EXPECT_TRUE(sim.GetBool("flag"));
    EXPECT_EQ(sim.GetString("name"), "spring");
    // Text that holds a number can be read as one, and the next check goes the other way, from the
    // number 40 to "40".
    EXPECT_EQ(sim.GetLong("count_text"), 7);
    EXPECT_EQ(sim.GetString("ads_interval_android"), "40");
    // The nested object was skipped on loading, so its key reads like an unknown one: zero, with
    // the reason left in the log.
    EXPECT_EQ(sim.GetLong("nested"), 0);
    EXPECT_EQ(sim.GetLong("no_such_key"), 0);
    EXPECT_EQ(sim.GetString("no_such_key"), "");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Remote config: " + file.string() +
                                                     ": key \"nested\" is not a number, boolean "
                                                     "or string; skipped"));
}

// First puts 40 in force. Since the default is 25, the later checks can tell keeping the last good
// values from falling back to the defaults.
TEST_F(RemoteConfigTest, BrokenFilesFailTheFetchWithAnErrorAndKeepTheValuesInForce) {
    Write(R"({"ads_interval_android": 40})");
    ASSERT_EQ(Fetch(), true);
    // A thousand levels, far past the limit, must end in an ordinary failed fetch.
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    // One level past the limit: the object plus 32 arrays.
    const std::string justTooDeep = R"({"a": )" + std::string(32, '[') + std::string(32, ']') + "}";
    struct Broken {
        std::string text, reason;
    };
    for (const Broken& broken :
         {Broken{R"({"ads_interval_android": 4)", "is not valid JSON"},
          Broken{"[1, 2]", "is not a JSON object"}, Broken{"", "is not valid JSON"},
          Broken{deep, "nests deeper than 32 levels"},
          Broken{justTooDeep, "nests deeper than 32 levels"}}) {
        // Cut to 40 characters because the deepest sample is 2000 characters long.
        SCOPED_TRACE(broken.text.substr(0, 40));
        Write(broken.text);
        // Made anew for each sample, so an error line from an earlier one cannot satisfy this
        // check.
        LogCapture logs;
        EXPECT_EQ(Fetch(), false);
        EXPECT_EQ(sim.GetLong("ads_interval_android"), 40);
        EXPECT_EQ(sim.GetInfo().lastFetchStatus, RemoteFetchStatus::Failure);
        EXPECT_EQ(sim.GetInfo().lastFailureReason, RemoteFetchFailureReason::Error);
        bool errorLine = false;
        for (const auto& e : logs.Entries())
            errorLine |= e.level == LogLevel::Error &&
                         e.text.find(file.string() + " " + broken.reason) != std::string::npos &&
                         e.text.find("keeping the values in force") != std::string::npos;
        EXPECT_TRUE(errorLine);
    }
    // At the limit the file is served (the nested member itself is skipped).
    Write(R"({"ads_interval_android": 41, "a": )" + std::string(31, '[') + std::string(31, ']') +
          "}");
    // The object plus 31 arrays makes exactly 32 levels, so this file passes where 33 failed.
    EXPECT_EQ(Fetch(), true);
    // Uses 41 because 40 was already in force and would not show that the new file was taken.
    EXPECT_EQ(sim.GetLong("ads_interval_android"), 41);
}

// Splits the two steps: Fetch completes but the getter still gives the default 8, and only
// Activate brings in the file's 3.
TEST_F(RemoteConfigTest, FetchWithoutActivateChangesNothingUntilActivated) {
    Write(R"({"time_load_startapp": 3})");
    std::optional<FetchTaskResult> result;
    sim.Fetch(0, [&](FetchTaskResult r) { result = r; });
    clock.Advance(1.0);
    ASSERT_EQ(result, FetchTaskResult::Completed);
    EXPECT_EQ(sim.GetLong("time_load_startapp"), 8);
    std::optional<bool> activated;
    sim.Activate([&](bool a) { activated = a; });
    clock.Frames(1);
    EXPECT_EQ(activated, true);
    EXPECT_EQ(sim.GetLong("time_load_startapp"), 3);
}

TEST_F(RemoteConfigTest, ScriptedFailureAndThrottlingAreVisibleInTheFetchInfo) {
    // A fixed clock makes the end of throttling predictable and keeps it from passing during the
    // test.
    sim.config().nowMillis = [] { return int64_t{1'700'000'000'000}; };
    sim.config().fetchOutcome = RemoteConfigSimulatorConfig::FetchOutcome::Error;
    EXPECT_EQ(Fetch(), false);
    EXPECT_EQ(sim.GetInfo().lastFailureReason, RemoteFetchFailureReason::Error);
    sim.config().fetchOutcome = RemoteConfigSimulatorConfig::FetchOutcome::Throttled;
    EXPECT_EQ(Fetch(), false);
    EXPECT_EQ(sim.GetInfo().lastFailureReason, RemoteFetchFailureReason::Throttled);
    // The throttle lasts 3,600,000 milliseconds, which is one hour from the fixed time.
    EXPECT_EQ(sim.GetInfo().throttledEndTimeMillis, 1'700'000'000'000 + 3'600'000);
    sim.config().fetchOutcome = RemoteConfigSimulatorConfig::FetchOutcome::FromFile;
    // The outcome is back to reading the file, but the clock has not reached the end of
    // throttling, so the fetch is still refused.
    EXPECT_EQ(Fetch(), false) << "still throttled";
}

// All three checks are asked before time moves, and the answers come in the order of asking: two
// unavailable, then one available.
TEST_F(RemoteConfigTest, ServicesCheckReportsUnavailableForTheScriptedNumberOfChecks) {
    sim.config().unavailableChecks = 2;
    std::vector<PlatformServicesStatus> got;
    for (int i = 0; i < 3; ++i)
        sim.CheckPlatformServices([&](PlatformServicesStatus s) { got.push_back(s); });
    clock.Advance(0.5);
    EXPECT_EQ(got, (std::vector<PlatformServicesStatus>{PlatformServicesStatus::UnavailableOther,
                                                        PlatformServicesStatus::UnavailableOther,
                                                        PlatformServicesStatus::Available}));
}

// Only the callback is withheld: Fetch returns an empty result, yet the file's 0 has replaced the
// default 1. Callers that wait with a timeout can therefore still read the new values.
TEST_F(RemoteConfigTest, FetchCallbackThatNeverArrivesStillActivates) {
    Write(R"({"appOpenAds": 0})");
    sim.config().delivery.mode = Delivery::Never;
    EXPECT_EQ(Fetch(), std::nullopt);
    EXPECT_EQ(sim.GetLong("appOpenAds"), 0);
}

}  // namespace
}  // namespace engine
