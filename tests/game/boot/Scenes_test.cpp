// The game booted as the executable does it: Loading, then Home_New with the data blocks, and
// the stored data seen from outside (--dump-prefs).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/StoredFormat.h"
#include "game/Framework/Manager/Master.h"
#include "game/_Game/Scripts/Loading/LoadingControl.h"
#include "game/data/DataTestSupport.h"
#include "scenes/DataDirectory.h"
#include "scenes/GameScenes.h"
#include "scenes/PrefsDump.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// Each run gets a new engine while dir stays the same for the whole test, so a second StartRun
// sees what the first one stored.
class BootTest : public ::testing::Test {
  protected:
    // One run of the game: boot, play until the home scene is up, optionally quit.
    void StartRun() {
        // The engine has to exist before Boot and LoadScene are called.
        engine = std::make_unique<engine::Engine>();
        scenes::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.path();
        options.remoteConfig = remoteFile;
        engine::SceneManager::LoadScene(scenes::Boot(options));
    }
    // The order matters: Quit runs while the game is still up, Shutdown follows, and the engine
    // goes last. The next StartRun then builds everything again from the directory.
    void EndRun() {
        engine->Quit();
        scenes::Shutdown();
        engine.reset();
    }
    bool AtHome() const { return engine::SceneManager::GetActiveScene()->name() == "Home_New"; }

    gametest::TempDataDir dir;
    // Declared after dir, so if a failed ASSERT skips EndRun, the engine is still destroyed before
    // the directory object.
    std::unique_ptr<engine::Engine> engine;
    std::string remoteFile;  // empty: the data directory's remote_config.json
};

}  // namespace

TEST_F(BootTest, TheRemoteLoadingTimeFetchedInOneRunSetsTheNextRunsLoadingScreen) {
    remoteFile = dir.path() + "/remote.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(remoteFile) << R"({"time_load_startapp": 2})";
    StartRun();
    ASSERT_TRUE(engine->RunUntil([this] { return AtHome(); }, 12.f, kDt));
    EXPECT_GE(engine::Time::time(), 8.f) << "this run still uses the 8 s it started with";
    engine->RunFor(2.f, kDt);  // the fetch completes and caches its values
    EndRun();

    StartRun();
    ASSERT_TRUE(engine->RunUntil([this] { return AtHome(); }, 12.f, kDt));
    // Time starts from zero with the new engine, so these bounds measure the second run alone.
    EXPECT_GE(engine::Time::time(), 2.f);
    EXPECT_LT(engine::Time::time(), 3.f) << "the cached 2 s replaced the default 8 s";
    EndRun();
}

TEST_F(BootTest, FirstRunLoadsHomeAfterTheLoadingScreenAndCreatesTheBlocks) {
    StartRun();
    engine->Frame(kDt);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Loading");
    ASSERT_NE(engine::FindObjectOfType<game::LoadingControl>(), nullptr);
    EXPECT_FALSE(game::DataManager::HasData("DataCurrency")) << "blocks wait for the home scene";

    engine->RunFor(8.f, kDt);  // the remote default is 8 s
    // The wait of 0.1 s before loading is added to the 8 s, so the loading screen is still up at
    // this point and leaves within the next second.
    EXPECT_FALSE(AtHome());
    ASSERT_TRUE(engine->RunUntil([this] { return AtHome(); }, 1.f, kDt));
    EXPECT_EQ(engine::FindObjectOfType<game::LoadingControl>(), nullptr);
    EXPECT_TRUE(game::Master::HasInstance()) << "Master survives the switch";

    auto& prefs = game::DataManager::Prefs();
    EXPECT_TRUE(prefs.HasKey("DataUser"));
    EXPECT_TRUE(prefs.HasKey("DataLevel"));
    // The block is stored as Base64 text; its JSON is {"dataList":[0]}, a single currency at zero.
    EXPECT_EQ(prefs.GetString("DataCurrency"), "eyJkYXRhTGlzdCI6WzBdfQ==");
    EndRun();
}

TEST_F(BootTest, QuitSavesAndTheNextRunKeepsThePlayersData) {
    StartRun();
    ASSERT_TRUE(engine->RunUntil([this] { return AtHome(); }, 10.f, kDt));
    // This pointer belongs to the first run and must not be used after EndRun. The second run asks
    // for the block anew, so its 30 can only come from the store.
    auto* wallet = game::DataManager::Instance()->GetData<game::DataCurrency>();
    ASSERT_NE(wallet, nullptr);
    wallet->Credit(game::CurrencyType::Gold, 30, false, "test");
    EndRun();

    StartRun();
    ASSERT_TRUE(engine->RunUntil([this] { return AtHome(); }, 10.f, kDt));
    EXPECT_EQ(game::DataManager::Instance()->GetData<game::DataCurrency>()->GetCurrency(
                  game::CurrencyType::Gold),
              30);
    EndRun();
}

TEST_F(BootTest, CorruptStoredBlockDoesNotStopStartUp) {
    {
        // The damaged value is written with no game running, then saved and closed, so that the
        // boot opens the store itself and meets the text as a player's start would. The percent
        // sign is outside the Base64 alphabet, which makes decoding fail.
        ASSERT_TRUE(dir.OpenPrefs());
        game::DataManager::Prefs().SetString("DataUser", "%%% damaged %%%");
        ASSERT_TRUE(game::DataManager::Prefs().Save());
        game::GamePrefs::Close();
    }
    // Opened before the run starts, since the warning is logged while the game boots.
    engine::LogCapture logs;
    StartRun();
    ASSERT_TRUE(engine->RunUntil([this] { return AtHome(); }, 10.f, kDt));
    auto& prefs = game::DataManager::Prefs();
    // The unreadable text is moved to a second key rather than lost, and the original key then
    // holds a new block that decodes.
    EXPECT_EQ(prefs.GetString("DataUser.corrupt"), "%%% damaged %%%");
    EXPECT_NE(prefs.GetString("DataUser"), "%%% damaged %%%");
    EXPECT_TRUE(game::DecodeStoredText(prefs.GetString("DataUser")).ok) << "started anew";
    EXPECT_GE(logs.Count("DataManager: the stored value of \"DataUser\" cannot be read (it is "
                         "not valid Base64); its text is kept under \"DataUser.corrupt\" and "
                         "the block starts anew"),
              1);
    EndRun();
}

TEST_F(BootTest, DumpPrefsListsEveryKeyAndDecodesTheBlocks) {
    std::ostringstream none;
    // A directory with nothing stored is not an error: the result is still 0 and a message says
    // so.
    EXPECT_EQ(scenes::DumpPrefs(dir.path(), none), 0);
    EXPECT_NE(none.str().find("No stored preferences"), std::string::npos);

    StartRun();
    ASSERT_TRUE(engine->RunUntil([this] { return AtHome(); }, 10.f, kDt));
    // A plain integer next to the blocks shows that the dump also lists keys that hold no encoded
    // JSON.
    game::DataManager::Prefs().SetInt("rainbown_lv", 2);
    // The dump reads the directory from outside the game, so the run must have ended and stored
    // its data first.
    EndRun();

    std::ostringstream out;
    EXPECT_EQ(scenes::DumpPrefs(dir.path(), out), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("DataCurrency (string) = eyJkYXRhTGlzdCI6WzBdfQ==\n"
                        "    json: {\"dataList\":[0]}\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("rainbown_lv (int) = 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DataUser (string) = "), std::string::npos);
    EXPECT_NE(text.find("DataLevel (string) = "), std::string::npos);
}

TEST(DataDirectory, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(scenes::DefaultDataDirectory(), "/tmp/xdg-test/colorgame");
    // A relative path does not count as a data home, so the result falls back to the one under
    // HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(scenes::DefaultDataDirectory(), std::string(home) + "/.local/share/colorgame");
    }
    EXPECT_EQ(scenes::ResolveDataDirectory("/given"), "/given");
    // The environment is shared by the whole process. A variable that was unset is removed again,
    // since leaving it empty would not be the same state.
    if (oldXdg) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}
