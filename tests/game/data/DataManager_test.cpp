// Start-up of the data blocks, unreadable stored values, and saving on pause and quit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/prefs/Base64.h"
#include "game/Framework/Data/CurrencySave.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataManager.h"
#include "game/data/DataTestSupport.h"

using game::CurrencySave;
using game::CurrencyType;
using game::DataCurrency;
using game::DataManager;
using game::GameData;

namespace {

// Compared as exact text, so a change in JSON spacing, key name or encoding shows up as a failure.
constexpr const char* kFirstRunCurrency = "eyJkYXRhTGlzdCI6WzBdfQ==";  // {"dataList":[0]}

// A block that records the hooks the manager calls on it.
struct TraceData : GameData {
    // Not owned, and null means no recording. It must be set before the manager wakes, or the
    // start-up calls are lost.
    std::vector<std::string>* trace = nullptr;
    bool wantsUpdate = false;
    // Empty until a load succeeds or NewData fills it; SaveData writes nothing while it is empty.
    std::optional<CurrencySave> payload;
    void Say(const char* s) {
        if (trace) trace->push_back(s);
    }
    void Initiate() override { Say("Initiate"); }
    void NewData() override {
        Say("NewData");
        payload = CurrencySave{{1, 2}};
        // The block saves itself here, which is why "SaveData" follows "NewData" in the first-run
        // trace.
        SaveData();
    }
    void UpdateData() override { Say("UpdateData"); }
    void SaveData() override {
        Say("SaveData");
        if (payload) DataManager::SaveData(GetName(), *payload);
    }
    void LoadData() override {
        Say("LoadData");
        payload = DataManager::LoadData<CurrencySave>(GetName());
    }
    bool HasData() override {
        Say("HasData");
        return GameData::HasData();
    }
    bool HasUpdateData() override {
        Say("HasUpdateData");
        return wantsUpdate;
    }
};

// Plain pointers to components that belong to the engine's scene. They dangle once the engine or
// the object is destroyed. `trace` stays null unless BuildHome was given a list to record into.
struct Home {
    DataManager* manager = nullptr;
    DataCurrency* currency = nullptr;
    TraceData* trace = nullptr;
};

// The home scene as its builder makes it: the manager wakes once the whole scene is built.
Home BuildHome(std::vector<std::string>* trace = nullptr, bool wantsUpdate = false) {
    Home h;
    // Holds back waking until the function returns. Without it the manager would wake inside
    // AddComponent, before gameDatasList is filled, and start no blocks.
    engine::ConstructionScope scope;
    auto* go = engine::GameObject::Create("DataManager");
    h.manager = go->AddComponent<DataManager>();
    h.currency =
        engine::GameObject::Create("DataCurrency", go->transform())->AddComponent<DataCurrency>();
    // The currency block goes in first, and look-up by type depends on this order.
    h.manager->gameDatasList.push_back(h.currency);
    if (trace) {
        h.trace =
            engine::GameObject::Create("TraceData", go->transform())->AddComponent<TraceData>();
        h.trace->trace = trace;
        h.trace->wantsUpdate = wantsUpdate;
        h.manager->gameDatasList.push_back(h.trace);
    }
    return h;
}

// Gives the JSON behind a stored value, or "<bad>" when the text is not Base64, so that a
// comparison fails readably.
std::string Decoded(const std::string& key) {
    return engine::Base64::DecodeToString(DataManager::Prefs().GetString(key)).value_or("<bad>");
}

class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.OpenPrefs()); }
    // A new process: the store is opened again from its file.
    void Restart() {
        game::GamePrefs::Close();
        ASSERT_TRUE(dir.OpenPrefs());
    }
    // Declared before the engine and so destroyed after it: the directory outlives the whole
    // scene.
    gametest::TempDataDir dir;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
};

}  // namespace

TEST_F(DataManagerTest, FirstRunCreatesEveryBlockDuringStartUp) {
    std::vector<std::string> trace;
    Home h = BuildHome(&trace);
    // LoadData comes first because HasData judges its outcome. HasUpdateData is not asked on a
    // first run, since freshly made data has nothing to update.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"LoadData", "HasData", "NewData", "SaveData", "Initiate"}));
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency"), kFirstRunCurrency);
    EXPECT_EQ(Decoded("TraceData"), R"({"dataList":[1,2]})");
    EXPECT_TRUE(h.currency->HasData());
    EXPECT_EQ(DataManager::Instance(), h.manager);
    EXPECT_EQ(h.manager->GetData<DataCurrency>(), h.currency);
}

TEST_F(DataManagerTest, LaterRunUsesTheStoredPayloadUnchanged) {
    ASSERT_TRUE(DataManager::SaveData("DataCurrency", CurrencySave{{42}}));
    ASSERT_TRUE(DataManager::SaveData("TraceData", CurrencySave{{7}}));
    Restart();
    std::vector<std::string> trace;
    Home h = BuildHome(&trace);
    // Neither NewData nor SaveData appears, so a good stored value is not rewritten at start-up.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"LoadData", "HasData", "HasUpdateData", "Initiate"}));
    EXPECT_EQ(h.currency->GetCurrency(CurrencyType::Gold), 42);
    EXPECT_EQ(h.trace->payload->dataList, std::vector<int>{7});
}

TEST_F(DataManagerTest, BlockThatAsksForAnUpdateIsUpdatedAndLogged) {
    ASSERT_TRUE(DataManager::SaveData("TraceData", CurrencySave{{7}}));
    // Must exist before BuildHome, because the message is logged while the scene wakes.
    engine::LogCapture logs;
    std::vector<std::string> trace;
    BuildHome(&trace, /*wantsUpdate=*/true);
    // The update runs after loading and before Initiate, so Initiate sees the updated data.
    EXPECT_EQ(trace, (std::vector<std::string>{"LoadData", "HasData", "HasUpdateData", "UpdateData",
                                               "Initiate"}));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "TraceData has Update!!"));
}

TEST_F(DataManagerTest, ReachingTheManagerEarlyDoesNotReloadItsBlocks) {
    std::vector<std::string> trace;
    Home h = BuildHome(&trace);
    // Changes memory only. A second load would bring back the stored 0 and lose the 9.
    h.currency->Credit(CurrencyType::Gold, 9, false, "test");
    trace.clear();
    h.manager->Initiate();  // what a second registration does
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(h.currency->GetCurrency(CurrencyType::Gold), 9) << "unsaved change kept";
}

// ---- unreadable stored values ----

struct BadValue {
    const char* name;
    std::string stored;
    const char* reason;
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class UnreadableValueTest : public DataManagerTest,
                            public ::testing::WithParamInterface<BadValue> {};

TEST_P(UnreadableValueTest, StartUpGoesOnAndTheOldTextIsKept) {
    const BadValue& p = GetParam();
    DataManager::Prefs().SetString("DataCurrency", p.stored);
    // An unrelated key, to show that recovery touches only the damaged one.
    DataManager::Prefs().SetInt("rainbown_lv", 3);
    // Written to the file first, so the bad value is met after a reopen, as in a real later run.
    ASSERT_TRUE(DataManager::Prefs().Save());
    Restart();

    engine::LogCapture logs;
    Home h = BuildHome();
    EXPECT_EQ(h.currency->DataSave()->dataList, std::vector<int>{0}) << "block starts anew";
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency"), kFirstRunCurrency);
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency.corrupt"), p.stored);
    EXPECT_EQ(DataManager::Prefs().GetInt("rainbown_lv"), 3) << "other keys untouched";

    // Exactly one entry is allowed: the recovery reports once, and making the new data logs
    // nothing more.
    const auto entries = logs.Entries();
    ASSERT_EQ(entries.size(), 1u);
    const engine::LogEntry& e = entries[0];
    EXPECT_EQ(e.level, engine::LogLevel::Error);
    EXPECT_NE(e.text.find("\"DataCurrency\""), std::string::npos) << e.text;
    EXPECT_NE(e.text.find(p.reason), std::string::npos) << e.text;
    EXPECT_NE(e.text.find("\"DataCurrency.corrupt\""), std::string::npos) << e.text;

    Restart();  // the backup was committed, not just set
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency.corrupt"), p.stored);
}

// Sizes sit just past the limits. TooDeep nests 65 levels where 64 are allowed. TooLarge has
// 1,048,576 + 4 characters, still a multiple of four and all from the Base64 alphabet, so only its
// size is at fault. BadPadding is the first-run text with one padding sign missing.
INSTANTIATE_TEST_SUITE_P(
    Values, UnreadableValueTest,
    ::testing::Values(
        BadValue{"NotBase64", "not base64!", "not valid Base64"},
        BadValue{"BadPadding", "eyJkYXRhTGlzdCI6WzBdfQ=", "not valid Base64"},
        BadValue{"NotUtf8", "//4=", "not valid UTF-8"},
        BadValue{"NotJson", "e25vdCBqc29u", "not valid JSON"},  // {not json
        BadValue{"NotAnObject", "WzEsMl0=", "not an object"},   // [1,2]
        BadValue{"Empty", "", "empty"},
        BadValue{"TooDeep", engine::Base64::Encode(std::string(65, '[') + std::string(65, ']')),
                 "deeper than 64"},
        BadValue{"TooLarge", std::string((1u << 20) + 4, 'A'), "more than the limit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataManagerTest, ValueOfAnotherTypeIsSetAsideToo) {
    // An integer under a key that should hold text. The backup keeps it in text form, as "12".
    DataManager::Prefs().SetInt("DataCurrency", 12);
    engine::LogCapture logs;
    Home h = BuildHome();
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency"), kFirstRunCurrency);
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency.corrupt"), "12");
    EXPECT_TRUE(h.currency->HasData());
    EXPECT_EQ(logs.Entries().size(), 1u);
}

// When the backup name is taken, the next damaged text goes under a numbered one, so both survive.
TEST_F(DataManagerTest, AnOlderBackupIsNeverOverwritten) {
    DataManager::Prefs().SetString("DataCurrency.corrupt", "first damage");
    DataManager::Prefs().SetString("DataCurrency", "second damage");
    BuildHome();
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency.corrupt"), "first damage");
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency.corrupt.2"), "second damage");
}

TEST_F(DataManagerTest, DepthIsCheckedBeforeParsing) {
    // Parsed, this would overflow the stack when the JSON value is copied or destroyed.
    std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The 400,000 brackets become 533,336 characters in Base64, about half of the oversized case
    // above, so it is the depth check that must turn this value away.
    DataManager::Prefs().SetString("Deep", engine::Base64::Encode(deep));
    engine::LogCapture logs;
    // An unreadable value gives an empty optional, the same answer a block handles when it has
    // nothing to load.
    EXPECT_FALSE(DataManager::LoadData<CurrencySave>("Deep"));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                              "DataManager: the stored value of \"Deep\" cannot be read (its "
                              "JSON nests deeper than 64 levels); its text is kept under "
                              "\"Deep.corrupt\" and the block starts anew"));
}

// ---- saving on pause and quit ----

TEST_F(DataManagerTest, PauseSavesEveryBlockAndResumeSavesNothing) {
    Home h = BuildHome();
    engine->Frame(0.02f);
    h.currency->Credit(CurrencyType::Gold, 5, false, "test");
    EXPECT_EQ(Decoded("DataCurrency"), R"({"dataList":[0]})") << "Credit does not store";

    // No frame runs between this call and the checks, so the save must be finished when the call
    // returns.
    engine->SetApplicationPaused(true);
    EXPECT_EQ(Decoded("DataCurrency"), R"({"dataList":[5]})");
    // The value has to reach the file as well: a paused app may be ended without another chance to
    // save.
    EXPECT_FALSE(DataManager::Prefs().HasUnsavedChanges());

    // Memory now holds 8 while the store holds 5, so a save on resume would be visible.
    h.currency->Credit(CurrencyType::Gold, 3, false, "test");
    engine->SetApplicationPaused(false);
    EXPECT_EQ(Decoded("DataCurrency"), R"({"dataList":[5]})") << "resuming must not save";
}

TEST_F(DataManagerTest, QuitSavesAndTheNextRunReadsIt) {
    Home h = BuildHome();
    engine->Frame(0.02f);
    h.currency->Credit(CurrencyType::Gold, 11, false, "test");
    // As with pausing, the save must be done before Quit returns; no further frame follows.
    engine->Quit();
    EXPECT_EQ(Decoded("DataCurrency"), R"({"dataList":[11]})");

    // The old scene goes first, then the store is reopened, then a new engine is made, so the 11
    // can only come from the file.
    engine.reset();
    Restart();
    engine = std::make_unique<engine::Engine>();
    Home next = BuildHome();
    EXPECT_EQ(next.currency->GetCurrency(CurrencyType::Gold), 11);
}

TEST_F(DataManagerTest, DeleteAllDataRestoresFirstRunDefaultsOnly) {
    Home h = BuildHome();
    h.currency->Credit(CurrencyType::Gold, 4, false, "test");
    // Puts the 4 in the store, so the deletion has a stored value to replace as well as one in
    // memory.
    h.manager->SaveAllData();
    // A key that belongs to no block and must therefore survive.
    DataManager::Prefs().SetInt("TutorialShowed", 1);
    h.manager->DeleteAllData();
    EXPECT_EQ(DataManager::Prefs().GetString("DataCurrency"), kFirstRunCurrency);
    // The live block is reset too; otherwise the next save would bring the old balance back.
    EXPECT_EQ(h.currency->GetCurrency(CurrencyType::Gold), 0);
    EXPECT_EQ(DataManager::Prefs().GetInt("TutorialShowed"), 1);
}

// ---- look-up by type ----

namespace {
struct AssetA : game::GameAsset {};
struct AssetB : game::GameAsset {};
// Derives from AssetA so that a look-up for the base type has a derived candidate.
struct AssetA2 : AssetA {};
// Not added to any list, so looking it up has to give null.
struct OtherData : GameData {};
}  // namespace

TEST_F(DataManagerTest, LookUpByTypeTakesTheFirstMatchIncludingDerivedTypes) {
    Home h = BuildHome();
    auto a2 = std::make_shared<AssetA2>();
    auto a = std::make_shared<AssetA>();
    // The derived asset stands before the exact one. Asking for AssetA must return a2, which shows
    // that list order decides and an exact type gets no preference.
    h.manager->assetsList = {std::make_shared<AssetB>(), a2, a};
    EXPECT_EQ(h.manager->GetAsset<AssetA>(), a2);
    EXPECT_EQ(h.manager->GetAsset<AssetA2>(), a2);
    // Every entry matches the common base, so the first one is returned.
    EXPECT_EQ(h.manager->GetAsset<game::GameAsset>(), h.manager->assetsList[0]);

    EXPECT_EQ(h.manager->GetData<OtherData>(), nullptr);
    EXPECT_EQ(h.manager->GetData<GameData>(), h.currency);
    engine::Destroy(h.currency->gameObject());
    // Destruction is completed by running a frame. The list is not edited here, so the look-up
    // itself must pass over the entry whose block is gone.
    engine->Frame(0.02f);
    EXPECT_EQ(h.manager->GetData<DataCurrency>(), nullptr) << "destroyed block reads empty";
}
