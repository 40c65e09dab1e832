// Level progress: the first-run payload, the course of UpdateLevel, the random branch, and
// which marks reach the store.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/progress/ProgressTestSupport.h"

using game::DataLevel;
using game::LevelData;
using game::ModeType;
using progresstest::Catalogue;
using progresstest::Home;
using progresstest::Stored;

namespace {

class DataLevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed keeps the random levels the same from run to run.
        engine::Random::InitState(7);
        // The modes must be listed before Home is built, because the first run creates its records
        // from the catalogue.
        cat.Modes({ModeType::RAINTBOW, ModeType::HUGGY});
        home = std::make_unique<Home>(cat);
        // The source reads count at each call, so a test can change the number of levels after
        // SetUp. Home's destructor clears the source, so the captured this is not kept past the
        // fixture.
        DataLevel::SetLevelCountSource([this](ModeType) { return count; });
    }
    // Dereferences the result of FindRecord, which is null for a mode without a record. Call it
    // for a mode only once its record exists.
    const LevelData& Record(ModeType m = ModeType::RAINTBOW) { return *home->level->FindRecord(m); }
    Catalogue cat;
    std::unique_ptr<Home> home;
    int count = 5;
};

TEST_F(DataLevelTest, FirstRunStoresOneFreshRecordPerCatalogueModeInOrder) {
    EXPECT_EQ(Stored("DataLevel"),
              R"({"levelDatas":[{"indexLevel":1,"currentLevel":1,"modeType":0,"ClearedLevel":[],)"
              R"("UnlockedLevel":[1]},{"indexLevel":1,"currentLevel":1,"modeType":1,)"
              R"("ClearedLevel":[],"UnlockedLevel":[1]}]})");
}

TEST_F(DataLevelTest, CourseOfFiveLevelsGoesInOrderThenRandomNeverRepeatingTheLast) {
    struct Step {
        int indexAfter, currentAfter;
    };
    // With five levels, the indexes 1, 2 and 3 are below count - 1 = 4, so the first three updates
    // each move on by one level.
    const Step inOrder[] = {{2, 2}, {3, 3}, {4, 4}};
    std::vector<int> cleared, unlocked{1};
    for (const Step& s : inOrder) {
        home->level->UpdateLevel(ModeType::RAINTBOW);
        cleared.push_back(s.currentAfter - 1);
        unlocked.push_back(s.currentAfter);
        EXPECT_EQ(Record().indexLevel, s.indexAfter);
        EXPECT_EQ(Record().currentLevel, s.currentAfter);
    }
    // From the 4th completion on (index 4 is not below count - 1) the next level is random.
    int previous = 4;
    for (int completion = 4; completion <= 30; ++completion) {
        home->level->UpdateLevel(ModeType::RAINTBOW);
        const int r = Record().currentLevel;
        // indexLevel goes on counting completions past the number of levels (5 after the 4th, 31
        // after the 30th), while currentLevel stays within 0 to 4.
        EXPECT_EQ(Record().indexLevel, completion + 1);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, count);
        EXPECT_NE(r, previous) << "completion " << completion;
        cleared.push_back(r - 1);
        unlocked.push_back(r);
        previous = r;
    }
    EXPECT_EQ(Record().ClearedLevel, cleared);
    EXPECT_EQ(Record().UnlockedLevel, unlocked) << "appends do not check for duplicates";
    // Every advance is stored at once.
    home->Restart(cat);
    // A fresh record starts at 1, and 30 completions bring it to 31.
    EXPECT_EQ(home->level->GetLevel(ModeType::RAINTBOW), 31);
    EXPECT_EQ(home->level->GetCurrentLevel(ModeType::RAINTBOW), previous);
}

TEST_F(DataLevelTest, WithTwoLevelsTheFirstAdvanceIsAlreadyRandom) {
    count = 2;
    home->level->UpdateLevel(ModeType::RAINTBOW);
    EXPECT_EQ(Record().indexLevel, 2);
    // Index 1 is not below count - 1 = 1, so this advance draws from levels 0 and 1. The last
    // level, 1, is excluded, which leaves 0 whatever the seed.
    EXPECT_EQ(Record().currentLevel, 0);
    EXPECT_EQ(Record().ClearedLevel, std::vector<int>{-1});
    EXPECT_EQ(Record().UnlockedLevel, (std::vector<int>{1, 0}));
}

TEST_F(DataLevelTest, RandomLevelWithFewerThanTwoLevelsReturnsZeroAtOnce) {
    // With one level a draw that must differ from level 0 has no answer, and with none there is
    // nothing to draw, so both cases need a way out before the draw.
    for (int c : {0, 1}) {
        count = c;
        // A new capture for each count, so the two entries expected below belong to this round's
        // two calls.
        engine::LogCapture log;
        EXPECT_EQ(home->level->RandomLevel(0, ModeType::RAINTBOW), 0) << c << " levels";
        EXPECT_EQ(home->level->RandomLevel(3, ModeType::RAINTBOW), 0) << c << " levels";
        EXPECT_EQ(log.Entries().size(), 2u) << "each fallback is reported";
    }
}

TEST_F(DataLevelTest, ModeWithoutRecordReadsAsLevelOneAndGetsARecordOnItsFirstUpdate) {
    DataLevel& data = *home->level;
    // SPRUNKI is not in the catalogue from SetUp, so the first run made no record for it. The
    // getters answer with level 1 but do not create one.
    EXPECT_EQ(data.GetLevel(ModeType::SPRUNKI), 1);
    EXPECT_EQ(data.GetCurrentLevel(ModeType::SPRUNKI), 1);
    EXPECT_FALSE(data.IsLevelUnlocked(ModeType::SPRUNKI, 1));
    // None of these four calls may create a record as a side effect; the null check after them
    // covers them together.
    data.SetCurrentLevel(ModeType::SPRUNKI, 3);
    data.UnlockLevel(ModeType::SPRUNKI, 3);
    data.ClearCurrentLevel(ModeType::SPRUNKI);
    data.UpdateCurrentLevel(ModeType::SPRUNKI, 3);
    EXPECT_EQ(data.FindRecord(ModeType::SPRUNKI), nullptr);

    data.UpdateLevel(ModeType::SPRUNKI);
    ASSERT_NE(data.FindRecord(ModeType::SPRUNKI), nullptr);
    EXPECT_EQ(Record(ModeType::SPRUNKI).indexLevel, 1) << "created, not advanced";
    EXPECT_EQ(Record(ModeType::SPRUNKI).currentLevel, 1);
    // The new record is also in the store, so creating it saves just as an advance does.
    EXPECT_NE(Stored("DataLevel").find(R"({"indexLevel":1,"currentLevel":1,"modeType":24,)"),
              std::string::npos);
}

TEST_F(DataLevelTest, MarksKeepNoDuplicatesAndOnlyTheUnlockIsSavedAtOnce) {
    DataLevel& data = *home->level;
    data.UnlockLevel(ModeType::HUGGY, 4);
    data.UnlockLevel(ModeType::HUGGY, 4);
    // ClearCurrentLevel takes no level and marks the current one, so the current level is set to 3
    // first.
    data.SetCurrentLevel(ModeType::HUGGY, 3);
    data.ClearCurrentLevel(ModeType::HUGGY);
    data.ClearCurrentLevel(ModeType::HUGGY);
    // In memory every mark is present, the unsaved ones too. The restart below shows which of them
    // were written.
    EXPECT_EQ(Record(ModeType::HUGGY).ClearedLevel, std::vector<int>{3});
    EXPECT_EQ(Record(ModeType::HUGGY).UnlockedLevel, (std::vector<int>{1, 4}));
    EXPECT_TRUE(data.IsLevelCleared(ModeType::HUGGY, 3));
    EXPECT_TRUE(data.IsLevelUnlocked(ModeType::HUGGY, 4));

    // A crash now (no pause, quit or other save): the ad-paid unlock survives, the rest not.
    home->Restart(cat);
    EXPECT_TRUE(home->level->IsLevelUnlocked(ModeType::HUGGY, 4));
    EXPECT_EQ(home->level->GetCurrentLevel(ModeType::HUGGY), 1);
    EXPECT_FALSE(home->level->IsLevelCleared(ModeType::HUGGY, 3));
}

TEST_F(DataLevelTest, UpdateCurrentLevelIsStored) {
    // Unlike SetCurrentLevel in the test above, this call writes the level, so it outlives the
    // restart.
    home->level->UpdateCurrentLevel(ModeType::HUGGY, 5);
    home->Restart(cat);
    EXPECT_EQ(home->level->GetCurrentLevel(ModeType::HUGGY), 5);
}

TEST(DataLevelRecords, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    game::LevelSave save;
    from_json(nlohmann::ordered_json::parse(
                  R"({"levelDatas":[{"currentLevel":4,"modeType":24,"extra":true,)"
                  R"("UnlockedLevel":[1,"x",2]}],"future":1})"),
              save);
    ASSERT_EQ(save.levelDatas.size(), 1u);
    const LevelData& d = save.levelDatas[0];
    // A missing member keeps the default of the struct, 0, and not the 1 that a fresh first-run
    // record gets.
    EXPECT_EQ(d.indexLevel, 0);
    EXPECT_EQ(d.currentLevel, 4);
    EXPECT_EQ(d.modeType, ModeType::SPRUNKI);
    EXPECT_TRUE(d.ClearedLevel.empty());
    // The text element "x" is dropped and the numbers on both sides of it stay, so one element of
    // the wrong type does not cost the list.
    EXPECT_EQ(d.UnlockedLevel, (std::vector<int>{1, 2}));
}

}  // namespace
