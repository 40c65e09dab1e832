// Remote settings through the platform's remote configuration (a JSON file on the desktop):
// the services check, the fetch that applies and caches the seven values, failed and throttled
// fetches that keep the values in force; and the consent flow whose answer lasts.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/data/DataTestSupport.h"
#include "game/services/analytics/FirebaseManager.h"
#include "game/services/common/GDPRManager.h"
#include "game/services/common/RemoteConfigControl.h"

using game::RemoteConfigControl;
using Outcome = engine::RemoteConfigSimulatorConfig::FetchOutcome;

namespace {

// The fixture imitates several starts of the game within one test. Start builds a platform and the
// two managers and waits for the fetch to be answered; Stop tears them down, while the preference
// store and the temporary directory stay. Whatever a later start knows without a successful fetch
// must therefore have come from the store. The consent test does the same with a loop that
// rebuilds the engine and the platform.
constexpr float kDt = 0.05f;

class RemoteConfig : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store stays open across Stop and Start, which is what carries cached values from one
        // start to the next.
        game::GamePrefs::OpenInMemory();
        file = dir.path() + "/remote.json";
    }
    void TearDown() override { game::GamePrefs::Close(); }

    // One start: the platform with the remote file and the fetch outcome, the two managers,
    // run until the fetch has been answered.
    RemoteConfigControl* Start(Outcome outcome, int unavailableChecks = 0) {
        engine::PlatformOptions po;
        po.remoteConfig.filePath = file;
        po.remoteConfig.fetchOutcome = outcome;
        po.remoteConfig.unavailableChecks = unavailableChecks;
        platform = std::make_unique<engine::Platform>(po);
        platform->AttachToEngine(engine);
        auto* rc = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigControl>();
        // The callback is set before FirebaseManager is created, so the answer to a fetch that it
        // sets off cannot be missed.
        rc->OnFetchDone = [this] { ++fetchesDone; };
        engine::GameObject::Create("Firebase")->AddComponent<game::FirebaseManager>();
        // The wait ends after 10 s even without an answer, so tests that depend on one check
        // fetchesDone themselves.
        engine.RunUntil([this] { return fetchesDone > 0; }, 10.f, kDt);
        return rc;
    }
    // The managers go first, while the platform still exists, and the platform is detached before
    // it is freed so the engine keeps no link to it. Resetting fetchesDone matters as well: a
    // leftover 1 would end the wait in the next Start before its fetch was answered. Pointers
    // returned by Start are invalid afterwards.
    void Stop() {
        for (auto* o : engine::FindObjectsOfType<RemoteConfigControl>())
            engine::DestroyImmediate(o->gameObject());
        for (auto* o : engine::FindObjectsOfType<game::FirebaseManager>())
            engine::DestroyImmediate(o->gameObject());
        platform->DetachFromEngine();
        platform.reset();
        fetchesDone = 0;
    }

    gametest::TempDataDir dir;
    std::string file;
    engine::Engine engine;
    std::unique_ptr<engine::Platform> platform;
    int fetchesDone = 0;
};

TEST_F(RemoteConfig, AFetchAppliesTruncatesAndCachesAndTheNextStartUsesItEvenIfItsFetchFails) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Start reads it.
    std::ofstream(file) << R"({"ads_interval_android": 40, "collap_capping": 12.9,
                              "native_ad_on_off": 0, "time_load_startapp": 3})";
    RemoteConfigControl* rc = Start(Outcome::FromFile);
    ASSERT_EQ(fetchesDone, 1);
    EXPECT_TRUE(rc->isDataFetched);
    EXPECT_EQ(rc->ads_interval_android, 40);
    EXPECT_EQ(rc->collap_capping, 12) << "12.9 is stored truncated";
    EXPECT_EQ(rc->native_ad_on_off, 0);
    EXPECT_EQ(rc->appOpenAds, 1) << "a key the file leaves out keeps its default";
    // The value is stored under the setting's own name, which is where the next start finds it.
    EXPECT_EQ(game::GamePrefs::Store().GetInt("time_load_startapp", 0), 3);
    Stop();

    for (Outcome failing : {Outcome::Error, Outcome::Throttled}) {
        engine::LogCapture log;
        rc = Start(failing);
        ASSERT_EQ(fetchesDone, 1) << "OnFetchDone runs on a failed fetch too";
        EXPECT_FALSE(rc->isDataFetched);
        // This is a new component whose fetch failed, so 40 instead of the default 25 can only
        // come from the store.
        EXPECT_EQ(rc->ads_interval_android, 40) << "the cached value stays in force";
        EXPECT_EQ(rc->collap_capping, 12);
        const std::string expected = failing == Outcome::Error ? "Fetch failed for unknown reason"
                                                               : "Fetch throttled until ";
        bool logged = false;
        // rfind with position 0 tests for a prefix, because the throttled message goes on with a
        // time after "until ".
        for (const auto& e : log.Entries()) logged |= e.text.rfind(expected, 0) == 0;
        EXPECT_TRUE(logged) << expected;
        Stop();
    }
}

TEST_F(RemoteConfig, WithoutAFileTheDefaultsAreServedAndABrokenFileKeepsTheValuesInForce) {
    // No file has been written yet, and the fetch is still answered, leaving the built-in defaults
    // in force.
    RemoteConfigControl* rc = Start(Outcome::FromFile);
    EXPECT_EQ(rc->time_load_startapp, 8);
    EXPECT_EQ(rc->ads_interval_android, 25);
    Stop();

    // 33 differs from the default of 25, so the check tells a kept value from a reset one.
    game::GamePrefs::Store().SetInt("ads_interval_android", 33);
    // A hundred nested arrays contain no object with keys to read settings from. The fetch counts
    // as failed, and isDataFetched stays false.
    std::ofstream(file) << std::string(100, '[') + std::string(100, ']');
    engine::LogCapture log;
    rc = Start(Outcome::FromFile);
    EXPECT_EQ(rc->ads_interval_android, 33);
    EXPECT_FALSE(rc->isDataFetched);
    Stop();
}

TEST_F(RemoteConfig, ServicesThatComeUpLateStillStartTheFetch) {
    engine::LogCapture log;
    // Three checks fail before the services are up. At one check per second that takes about 3 s,
    // inside the 10 s that Start waits.
    RemoteConfigControl* rc = Start(Outcome::FromFile, /*unavailableChecks=*/3);
    EXPECT_TRUE(rc->isFirebaseInitialized);
    // Exactly one line shows that the repeated checks do not configure remote settings more than
    // once.
    EXPECT_EQ(log.Count("RemoteConfig configured and ready!"), 1);
    EXPECT_GE(engine::Time::time(), 3.f) << "one check per second";
    Stop();
}

TEST(Consent, TheFormShowsWhenRequiredAndItsAnswerLastsForTheNextStart) {
    gametest::TempDataDir dir;
    game::GamePrefs::OpenInMemory();
    // The engine, platform and manager are rebuilt in each pass. The data directory and the
    // preference store live outside the loop, so they alone can carry the answer over.
    for (int run = 0; run < 2; ++run) {
        engine::Engine engine;
        engine::PlatformOptions po;
        po.dataDir = dir.path();
        po.consent.regionRequiresConsent = true;
        engine::Platform platform(po);
        platform.AttachToEngine(engine);
        auto* sim = platform.Find<engine::ConsentSimulator>();
        engine::GameObject::Create("GDPR")->AddComponent<game::GDPRManager>();
        engine.RunFor(2.f, kDt);
        if (run == 0) {
            ASSERT_TRUE(sim->FormVisible()) << "the region asks for consent";
            // The player refuses here. The second pass still expects Obtained, because that status
            // says an answer was given, and LastAnswer says which.
            ASSERT_TRUE(sim->AnswerForm(false));
            engine.RunFor(2.f, kDt);
            EXPECT_FALSE(sim->FormVisible()) << "answered: the form is not shown again";
        } else {
            EXPECT_FALSE(sim->FormVisible()) << "the stored answer counts";
            EXPECT_EQ(sim->GetConsentStatus(), engine::ConsentStatus::Obtained);
            EXPECT_EQ(sim->LastAnswer(), false);
        }
        // Detached while both objects are alive; the platform is then destroyed before the engine,
        // in reverse order of declaration.
        platform.DetachFromEngine();
    }
    game::GamePrefs::Close();
}

}  // namespace
