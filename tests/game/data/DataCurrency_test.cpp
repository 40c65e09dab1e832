// Credit / Debit / Enough of the currency wallet.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataManager.h"

using game::CurrencySave;
using game::CurrencyType;
using game::DataCurrency;

namespace {

// One OnValueChange notification as the listener received it.
struct Change {
    CurrencyType type;
    // The balance after the change, not the difference: debiting 7 from 7 reports 0.
    int amount;
    bool effect;
    // Lets whole vectors of notifications be compared, so count and order are checked as well as
    // content.
    bool operator==(const Change&) const = default;
};

struct WalletCase {
    const char* name;
    // May be empty, which is a list too short to hold Gold at all.
    std::vector<int> start;
    bool debit;  // false: Credit
    int value;
    bool result;  // Debit's answer (Credit: unused)
    std::vector<int> after;
    std::vector<Change> changes;
};

class WalletTest : public ::testing::TestWithParam<WalletCase> {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        wallet = engine::GameObject::Create("DataCurrency")->AddComponent<DataCurrency>();
        // Attached before Start loads the list, so a notification sent by loading would show up in
        // `changes` and fail the case.
        wallet->OnValueChange.AddListener([this](CurrencyType t, int amount, bool effect) {
            changes.push_back({t, amount, effect});
        });
    }
    void TearDown() override { game::GamePrefs::Close(); }
    // Puts `list` in the store and loads it, as a later run would.
    void Start(const std::vector<int>& list) {
        // The fatal assertion leaves only this helper, which is why it must return void.
        ASSERT_TRUE(game::DataManager::SaveData("DataCurrency", CurrencySave{list}));
        wallet->LoadData();
    }
    engine::Engine engine;
    DataCurrency* wallet = nullptr;
    std::vector<Change> changes;
};

}  // namespace

TEST_P(WalletTest, ChangesAmountsInMemoryOnly) {
    const WalletCase& c = GetParam();
    Start(c.start);
    // Taken after Start and before the change, so it holds the starting list in its stored form.
    const std::string stored = game::DataManager::Prefs().GetString("DataCurrency");
    if (c.debit) {
        EXPECT_EQ(wallet->Debit(CurrencyType::Gold, c.value, true, "why"), c.result);
    } else {
        wallet->Credit(CurrencyType::Gold, c.value, true, "where");
    }
    // Compares the length too: a refused debit or a credit of zero must not grow a short list.
    EXPECT_EQ(wallet->DataSave()->dataList, c.after);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(game::DataManager::Prefs().GetString("DataCurrency"), stored) << "not stored";
}

// An empty list reads as a balance of 0. Crediting 2 grows it to {2}, while debiting 1 is refused
// and leaves it empty. Debiting the whole balance of 7 is allowed, 8 is not, and a refused debit
// sends no notification.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletTest,
    ::testing::Values(
        WalletCase{"CreditFive", {0}, false, 5, true, {5}, {{CurrencyType::Gold, 5, true}}},
        WalletCase{"CreditZeroOnShortList", {}, false, 0, true, {}, {}},
        WalletCase{
            "CreditGrowsShortList", {}, false, 2, true, {2}, {{CurrencyType::Gold, 2, true}}},
        WalletCase{"DebitAll", {7}, true, 7, true, {0}, {{CurrencyType::Gold, 0, true}}},
        WalletCase{"DebitTooMuch", {7}, true, 8, false, {7}, {}},
        WalletCase{"DebitFromShortList", {}, true, 1, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataCurrency, EnoughAndHasData) {
    engine::Engine engine;
    game::GamePrefs::OpenInMemory();
    auto* wallet = engine::GameObject::Create("w")->AddComponent<DataCurrency>();
    wallet->LoadData();
    EXPECT_FALSE(wallet->HasData()) << "nothing stored";
    // Reading a balance works even before any data exists.
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gold), 0);
    wallet->NewData();
    EXPECT_TRUE(wallet->HasData());
    wallet->Credit(CurrencyType::Gold, 3, false, "");
    // The limit is inclusive: a balance of 3 covers a price of 3 but not 4.
    EXPECT_TRUE(wallet->Enough(CurrencyType::Gold, 3));
    EXPECT_FALSE(wallet->Enough(CurrencyType::Gold, 4));
    // The overload taking a number uses it as a position in the list, and Gold is at 0.
    EXPECT_TRUE(wallet->Enough(uint8_t{0}, 3));
    EXPECT_FALSE(wallet->Enough(uint8_t{1}, 1)) << "a type the list does not reach has 0";
    // Replaces the stored value behind the wallet's back; the reload must then drop the 3 held in
    // memory.
    ASSERT_TRUE(game::DataManager::SaveData("DataCurrency", CurrencySave{}));
    wallet->LoadData();
    EXPECT_FALSE(wallet->HasData()) << "an empty list counts as no data";
    game::GamePrefs::Close();
}
