// User profile: the first-run payload, pen and picture progress with their callbacks, and the
// look-ups that must not invent entries.
#include <gtest/gtest.h>

#include <regex>
#include <tuple>

#include "engine/core/Log.h"
#include "game/progress/ProgressTestSupport.h"

using game::DataUser;
using game::GameUnlockMethod;
using game::PaintingPicture;
using progresstest::Catalogue;
using progresstest::Home;
using progresstest::Pen;
using progresstest::Picture;
using progresstest::Stored;

namespace {

constexpr auto Ads = GameUnlockMethod::Ads;
constexpr auto Play = GameUnlockMethod::PlayGame;
constexpr auto Native = GameUnlockMethod::Native;

// The start time differs on each run, so its value is replaced to let the rest of the payload be
// compared as exact text. The pattern stops at the next quote and so leaves the members after it
// alone.
std::string WithoutStartTime(const std::string& json) {
    return std::regex_replace(json, std::regex(R"("startTimeString":"[^"]*")"),
                              R"("startTimeString":"...")");
}

using Report = std::tuple<bool, int, int>;

TEST(DataUserFirstRun, PayloadMatchesTheDocumentedExample) {
    Catalogue cat;
    // The pen to earn is the first one that is both locked and of the play kind: 0 is already
    // unlocked, 1 is for ads, 900 is native, so 3 is chosen and 4 waits.
    cat.skins->skinContents = {Pen(0, true, Play), Pen(1, false, Ads), Pen(900, false, Native),
                               Pen(3, false, Play), Pen(4, false, Play)};
    // The same choice for pictures gives 2, since 5 is for ads. Picture 1 is unlocked from the
    // start and so opens the unlock list.
    cat.pictures->Contents = {Picture(1, true, Ads), Picture(5, false, Ads),
                              Picture(2, false, Play), Picture(3, false, Play)};
    // The capture must be open before Home is built, because the profile logs the starting picture
    // while the scene is being built.
    engine::LogCapture log;
    Home home(cat);
    EXPECT_EQ(
        WithoutStartTime(Stored("DataUser")),
        R"({"isNoAd":false,"startTimeString":"...","isVibrationOn":true,"isMusicOn":true,)"
        R"("isSoundOn":true,"SelectedPenId":0,"PenProcessingId":3,"PenProgressPercent":0,)"
        R"("PictureProgressPercent":0,"PictureProgressingId":2,"IsNotificationNewPenOn":false,)"
        R"("IsNotificationNewPictureOn":false,"ListPenUnlocked":[0],"ListCollectionItems":[],)"
        R"("ListPaintingPictureUnlock":[{"Id":1,"IsDone":false,"LastIndex":0}]})");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "add new picture unlock : 1"));
    EXPECT_FALSE(home.user->DataSave().startTimeString.empty());

    // startTime is not stored: a later run has the default, the text survives.
    const std::string text = home.user->DataSave().startTimeString;
    // The same store is read again here, so what the checks below find was either loaded from it
    // or is a default.
    home.Restart(cat);
    EXPECT_EQ(home.user->DataSave().startTime, std::chrono::system_clock::time_point{});
    EXPECT_EQ(home.user->DataSave().startTimeString, text);
    EXPECT_TRUE(home.user->HasSound());
}

TEST(DataUserFirstRun, NothingToEarnUsesTheReservedIds) {
    Catalogue cat;
    // Neither pen can be earned by playing, so the progress id falls back to a reserved value that
    // matches no pen here. The selected pen is a separate choice and goes by the unlocked flag.
    cat.skins->skinContents = {Pen(4, false, Ads), Pen(7, true, Ads)};
    cat.pictures->Contents = {Picture(0, false, Ads)};
    Home home(cat);
    EXPECT_EQ(home.user->DataSave().PenProcessingId, 141096);
    EXPECT_EQ(home.user->DataSave().PictureProgressingId, -1);
    EXPECT_EQ(home.user->GetSelectedPen(), 7) << "first unlocked pen, not the first pen";
}

class PenProgressTest : public ::testing::Test {
  protected:
    // A (unlocked), B (locked, ads), C (locked, play), D (locked, play).
    void SetUp() override {
        // Pen 11 can never be the one in progress because it is for ads, so the course is 12, then
        // 13.
        cat.skins->skinContents = {Pen(10, true, Play), Pen(11, false, Ads), Pen(12, false, Play),
                                   Pen(13, false, Play)};
        home = std::make_unique<Home>(cat);
    }
    // One call; also records what the store held when the callback ran.
    Report Call() {
        // Starts as false, 0, 0 and keeps these values if the callback is not run, which is how a
        // test can tell that nothing was reported.
        Report r{};
        home->user->UpdateCurrentPenUnlockProgress([&](bool unlocked, int id, int percent) {
            r = {unlocked, id, percent};
            // Reading the store inside the callback shows what was saved up to that moment; after
            // the call returns, a later save would hide the order.
            storedAtCallback = Stored("DataUser");
        });
        return r;
    }
    Catalogue cat;
    std::unique_ptr<Home> home;
    std::string storedAtCallback;
};

TEST_F(PenProgressTest, TenCallsEarnThePenAndMoveToTheNext) {
    EXPECT_EQ(home->user->DataSave().ListPenUnlocked, std::vector<int>{10});
    EXPECT_EQ(home->user->GetSelectedPen(), 10);
    EXPECT_EQ(home->user->GetPenProcessing(), 12);
    // Each call adds 10 percent, so nine calls reach 90 without an unlock and the tenth completes
    // the pen.
    for (int call = 1; call <= 9; ++call) {
        EXPECT_EQ(Call(), Report(false, 12, call * 10));
        // Progress is saved before the callback hears of it.
        EXPECT_NE(storedAtCallback.find("\"PenProgressPercent\":" + std::to_string(call * 10)),
                  std::string::npos);
    }
    EXPECT_EQ(Call(), Report(true, 12, 100));
    // The unlock is reported before the new choice is saved.
    EXPECT_NE(storedAtCallback.find(R"("PenProcessingId":12,"PenProgressPercent":100)"),
              std::string::npos)
        << storedAtCallback;
    // By the time the call returns, the move to pen 13 has been saved as well, with the percentage
    // back at 0.
    EXPECT_NE(Stored("DataUser").find(R"("PenProcessingId":13,"PenProgressPercent":0)"),
              std::string::npos);
    EXPECT_TRUE(home->user->IsUnlockPen(12));
    EXPECT_EQ(home->user->PenUnlockPercent(), 0);
}

TEST_F(PenProgressTest, PastTheLastPenNothingIsReportedOrStored) {
    // Ten calls earn pen 12 and ten more earn pen 13, the last play pen.
    for (int call = 0; call < 20; ++call) Call();
    EXPECT_TRUE(home->user->IsUnlockPen(13));
    EXPECT_EQ(home->user->GetPenProcessing(), 13) << "no next pen: the id stays";
    EXPECT_EQ(home->user->PenUnlockPercent(), 100);
    // Pen 11 is still locked here, but it is for ads and does not count towards this answer.
    EXPECT_TRUE(home->user->IsAllSkinPlayToEarnUnlock());

    const std::string before = Stored("DataUser");
    game::DataManager::Prefs().SetString("probe", "x");  // a pending change would be committed
    // These are the starting values of the report in Call, so the callback did not run.
    EXPECT_EQ(Call(), Report(false, 0, 0));
    EXPECT_EQ(Stored("DataUser"), before);
    EXPECT_EQ(home->user->PenUnlockPercent(), 100);
}

TEST(PenProgress, PensUnlockedByAdsAreSkippedButTheOneBeingEarnedStillCompletes) {
    Catalogue cat;
    cat.skins->skinContents = {Pen(0, true, Ads), Pen(1, false, Play), Pen(2, false, Play),
                               Pen(3, false, Play)};
    Home home(cat);
    DataUser& user = *home.user;
    // Unlocking adds the pen to the list but does not move the progress on: pen 1 remains the one
    // being earned until its ten calls are done.
    user.UnlockPen(1);  // the pen being earned, bought with a rewarded ad
    user.UnlockPen(2);
    Report last{};
    for (int i = 0; i < 10; ++i)
        user.UpdateCurrentPenUnlockProgress([&](bool u, int id, int p) { last = {u, id, p}; });
    EXPECT_EQ(last, Report(true, 1, 100)) << "reported as new although the list had it";
    // Completing pen 1 must not add it a second time, as it was already listed by the ad unlock.
    EXPECT_EQ(user.DataSave().ListPenUnlocked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(user.GetPenProcessing(), 3) << "pen 2 is skipped";
}

TEST(PenProgress, WithoutAnyPlayPenAtFirstRunTheReservedIdIsUnlockedThenANewPenFollows) {
    Catalogue cat;
    cat.skins->skinContents = {Pen(0, true, Ads)};
    // Home holds the same asset objects as the catalogue, through shared pointers, so the pen
    // added below reaches the running profile without a restart.
    Home home(cat);
    EXPECT_EQ(home.user->GetPenProcessing(), 141096);
    // A later build adds a play-to-earn pen.
    cat.skins->skinContents.push_back(Pen(5, false, Play));
    Report last{};
    for (int i = 0; i < 10; ++i)
        home.user->UpdateCurrentPenUnlockProgress([&](bool u, int id, int p) {
            last = {u, id, p};
        });
    // The reserved id is earned like a pen: ten calls bring it to 100, it is reported and listed,
    // and then the search for the next pen finds 5.
    EXPECT_EQ(last, Report(true, 141096, 100));
    EXPECT_EQ(home.user->DataSave().ListPenUnlocked, (std::vector<int>{0, 141096}));
    EXPECT_EQ(home.user->GetPenProcessing(), 5);
    EXPECT_EQ(home.user->PenUnlockPercent(), 0);
}

TEST(PictureProgress, EarnsPicturesInOrderUntilTheLast) {
    Catalogue cat;
    // Picture 0 is unlocked and picture 2 is for ads, so the pictures to earn are 1 and then 3.
    cat.pictures->Contents = {Picture(0, true, Play), Picture(1, false, Play),
                              Picture(2, false, Ads), Picture(3, false, Play)};
    Home home(cat);
    DataUser& user = *home.user;
    EXPECT_EQ(user.DataSave().PictureProgressingId, 1);
    for (int i = 0; i < 9; ++i) user.UpdateCurrentPictureUnlockProgress();
    // Each call adds 10 percent and saves it, so the store holds 90 after nine calls.
    EXPECT_NE(Stored("DataUser").find(R"("PictureProgressPercent":90,"PictureProgressingId":1)"),
              std::string::npos);

    {
        // Opened just before the tenth call, so the lines found belong to the unlock and not to
        // the calls before it.
        engine::LogCapture log;
        user.UpdateCurrentPictureUnlockProgress();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unlock Painting Picture 1"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unlock Painting Picture Done"));
        EXPECT_FALSE(log.Contains("Unlock last picture !"));
    }
    // The earned picture enters the list as not done and at index 0.
    EXPECT_EQ(user.GetDataPaintingPictureUnlocked(1), PaintingPicture(1, false, 0));
    EXPECT_EQ(user.DataSave().PictureProgressingId, 3);
    EXPECT_EQ(user.DataSave().PictureProgressPercent, 0);

    for (int i = 0; i < 9; ++i) user.UpdateCurrentPictureUnlockProgress();
    {
        engine::LogCapture log;
        user.UpdateCurrentPictureUnlockProgress();
        EXPECT_TRUE(log.Contains("Unlock last picture !"));
    }
    EXPECT_EQ(user.GetDataPaintingPictureUnlocked(3).Id, 3);
    // With no picture left, the percentage stays at 100 and the id at 3 instead of moving on and
    // starting again from 0.
    EXPECT_EQ(user.DataSave().PictureProgressPercent, 100);
    EXPECT_EQ(user.DataSave().PictureProgressingId, 3);
    EXPECT_NE(Stored("DataUser").find(R"("PictureProgressPercent":100,"PictureProgressingId":3)"),
              std::string::npos);

    // Taken after the last unlock was saved, so the comparison below shows that a further call
    // logs its message and leaves the stored text alone.
    const std::string before = Stored("DataUser");
    engine::LogCapture log;
    user.UpdateCurrentPictureUnlockProgress();
    EXPECT_TRUE(log.Contains("All picture unlocked"));
    EXPECT_EQ(Stored("DataUser"), before);
    EXPECT_EQ(user.DataSave().PictureProgressPercent, 100);
}

TEST(PictureProgress, UnknownPicturesAreNeitherInventedNorSaved) {
    Catalogue cat;
    cat.pictures->Contents = {Picture(0, true, Play)};
    Home home(cat);
    DataUser& user = *home.user;
    // An unknown id is answered with an entry whose Id is -1. The size check after it shows that
    // the look-up did not add this entry to the list.
    EXPECT_EQ(user.GetDataPaintingPictureUnlocked(42), PaintingPicture(-1, false, 0));
    EXPECT_EQ(user.DataSave().ListPaintingPictureUnlock.size(), 1u);

    const std::string before = Stored("DataUser");
    // Picture 42 has no entry to update, so the call must neither create one nor write the
    // profile.
    user.SavePaintingPictureLevel(42, 3, true);
    EXPECT_EQ(Stored("DataUser"), before);

    // Picture 0 is listed, so its progress is written, and the restart proves that it came back
    // from the store.
    user.SavePaintingPictureLevel(0, 3, false);
    home.Restart(cat);
    EXPECT_EQ(home.user->GetDataPaintingPictureUnlocked(0), PaintingPicture(0, false, 3));

    // An unlock of a listed picture keeps the listed entry as it is.
    home.user->UnlockPaintingPicture(PaintingPicture(0, true, 9));
    EXPECT_EQ(home.user->GetDataPaintingPictureUnlocked(0), PaintingPicture(0, false, 3));
}

TEST(Collection, AddsEachPictureOnceAndTellsTheCaller) {
    Catalogue cat;
    // An empty catalogue is enough, because adding to the collection does not need the mode or the
    // picture to be listed there.
    Home home(cat);
    std::vector<bool> answers;
    auto cb = [&](bool added) { answers.push_back(added); };
    home.user->AddCollection(game::ModeType::SPRUNKI, 3, cb);
    home.user->AddCollection(game::ModeType::SPRUNKI, 3, cb);
    home.user->AddCollection(game::ModeType::HUGGY, 3, cb);
    // Index 3 is refused the second time for SPRUNKI but accepted for HUGGY: an entry is the pair
    // of mode and index, so equal indexes in different modes do not clash.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(home.user->IsContainInCollection(game::ModeType::SPRUNKI, 3));
    EXPECT_NE(
        Stored("DataUser")
            .find(R"("ListCollectionItems":[{"modeType":24,"index":3},{"modeType":1,"index":3}])"),
        std::string::npos);
}

TEST(Settings, EverySetterSavesEvenWithoutAChange) {
    Catalogue cat;
    Home home(cat);
    using Setter = void (DataUser::*)(bool);
    const std::pair<Setter, const char*> cases[] = {
        {&DataUser::SetNoAd, "\"isNoAd\":false"},
        {&DataUser::SetMusic, "\"isMusicOn\":false"},
        {&DataUser::SetSound, "\"isSoundOn\":false"},
        {&DataUser::SetVibration, "\"isVibrationOn\":false"},
        {&DataUser::SetActiveNotificationNewPen, "\"IsNotificationNewPenOn\":false"},
        {&DataUser::SetActiveNotificationNewPicture, "\"IsNotificationNewPictureOn\":false"},
    };
    // A new profile has isNoAd and both notification flags false, so those three calls change
    // nothing and must save all the same. Music, sound and vibration start as true and do change.
    for (auto [setter, text] : cases) {
        // Remove the stored value; setting the value the profile already has stores it again.
        game::DataManager::Prefs().DeleteKey("DataUser");
        (home.user->*setter)(false);
        EXPECT_NE(Stored("DataUser").find(text), std::string::npos) << text;
    }
    EXPECT_FALSE(home.user->HasMusic());
}

}  // namespace
