// The stored format byte for byte, and the tolerant reading that is the upgrade path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Base64.h"
#include "game/Framework/Data/CurrencySave.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/StoredFormat.h"

using game::DataManager;
using game::StoredJson;

namespace {

// Saves and loads small records through DataManager against an in-memory preference store, and
// compares the exact text that ends up in the store. Rec passes its members through WriteMember
// and ReadMember, so the cases show how that pair treats absent, unknown and mistyped members. The
// fixture opens the store before a case and closes it afterwards; the nesting-depth case at the
// end works on plain text and needs no store. Enum members are stored as numbers, so the values of
// Kind are part of the format: B is written as 1.
enum class Kind { A = 0, B = 1 };

// Declaration order is the stored member order.
struct Rec {
    // A member absent from the stored text keeps the value set here, so changing an initialiser
    // changes what older records load as.
    int level = 7;
    std::string name = "default";
    std::vector<int> ids;
    bool on = false;
    Kind kind = Kind::A;
};

// The order of these calls decides the member order in the stored text, so they must follow the
// fields; swapping two would change the Base64 compared below.
void to_json(StoredJson& j, const Rec& v) {
    game::WriteMember(j, "level", v.level);
    game::WriteMember(j, "name", v.name);
    game::WriteMember(j, "ids", v.ids);
    game::WriteMember(j, "on", v.on);
    game::WriteMember(j, "kind", v.kind);
}
// Members are looked up by name, and a missing one leaves v as it was, so v has to arrive holding
// its defaults.
void from_json(const StoredJson& j, Rec& v) {
    game::ReadMember(j, "level", v.level);
    game::ReadMember(j, "name", v.name);
    game::ReadMember(j, "ids", v.ids);
    game::ReadMember(j, "on", v.on);
    game::ReadMember(j, "kind", v.kind);
}

class StoredFormatTest : public ::testing::Test {
  protected:
    void SetUp() override { game::GamePrefs::OpenInMemory(); }
    void TearDown() override { game::GamePrefs::Close(); }
    engine::PreferenceStore& prefs() { return DataManager::Prefs(); }
};

}  // namespace

TEST_F(StoredFormatTest, RecordIsCompactJsonInDeclarationOrderAsPaddedBase64) {
    // Each value differs from its default, so a member lost in the round trip cannot go unnoticed.
    // The JSON is 54 bytes, a multiple of three, so its Base64 ends without padding.
    Rec r{3, "\xC3\xA9", {1, 2}, true, Kind::B};
    ASSERT_TRUE(DataManager::SaveData("Rec", r));
    // {"level":3,"name":"é","ids":[1,2],"on":true,"kind":1}
    EXPECT_EQ(prefs().GetString("Rec"),
              "eyJsZXZlbCI6MywibmFtZSI6IsOpIiwiaWRzIjpbMSwyXSwib24iOnRydWUsImtpbmQiOjF9");
    EXPECT_FALSE(prefs().HasUnsavedChanges()) << "SaveData must commit at once";

    auto back = DataManager::LoadData<Rec>("Rec");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->name, "\xC3\xA9");
    EXPECT_EQ(back->ids, (std::vector<int>{1, 2}));
    EXPECT_TRUE(back->on);
    EXPECT_EQ(back->kind, Kind::B);
}

TEST_F(StoredFormatTest, FirstRunCurrencyValue) {
    ASSERT_TRUE(DataManager::SaveData("DataCurrency", game::CurrencySave{{0}}));
    // 16 bytes of JSON leave one byte after five groups of three, hence the two padding signs.
    EXPECT_EQ(prefs().GetString("DataCurrency"), "eyJkYXRhTGlzdCI6WzBdfQ==");  // {"dataList":[0]}
    ASSERT_TRUE(DataManager::SaveData("Empty", game::CurrencySave{}));
    EXPECT_EQ(*engine::Base64::DecodeToString(prefs().GetString("Empty")), R"({"dataList":[]})");
}

TEST_F(StoredFormatTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // {"level":5,"zzz":{"deep":[1]}}: an older record without most fields, plus a member this
    // record does not declare.
    prefs().SetString("Rec", "eyJsZXZlbCI6NSwienp6Ijp7ImRlZXAiOlsxXX19");
    // The capture has to exist before the load, so that the check for no entries covers the load
    // itself.
    engine::LogCapture logs;
    auto r = DataManager::LoadData<Rec>("Rec");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 5);
    EXPECT_EQ(r->name, "default");
    EXPECT_TRUE(r->ids.empty());
    EXPECT_FALSE(r->on);
    EXPECT_EQ(r->kind, Kind::A);
    EXPECT_TRUE(logs.Entries().empty());
    EXPECT_EQ(prefs().GetString("Rec"), "eyJsZXZlbCI6NSwienp6Ijp7ImRlZXAiOlsxXX19")
        << "a readable value is left as stored";
}

TEST_F(StoredFormatTest, MemberOfAnotherTypeReadsAsItsDefault) {
    prefs().SetString("Cur", "eyJkYXRhTGlzdCI6Im1hbnkifQ==");  // {"dataList":"many"}
    auto r = DataManager::LoadData<game::CurrencySave>("Cur");
    // One mistyped member does not fail the record: the load succeeds and only that member falls
    // back.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->dataList.empty());
}

TEST_F(StoredFormatTest, MissingKeyIsNothingStored) {
    engine::LogCapture logs;
    // An absent key gives an empty result rather than a default record, so a caller can tell the
    // two apart.
    EXPECT_FALSE(DataManager::LoadData<Rec>("Nope"));
    EXPECT_FALSE(DataManager::HasData("Nope"));
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(StoredFormatTest, RecordThatCannotBeEncodedKeepsTheOldValue) {
    ASSERT_TRUE(DataManager::SaveData("Rec", Rec{}));
    const std::string before = prefs().GetString("Rec");
    engine::LogCapture logs;
    Rec bad;
    bad.name = "\xFF\xFE";  // not UTF-8
    // The bytes FF and FE never occur in UTF-8, so encoding fails. The save reports false, leaves
    // the earlier text in place and logs one entry naming the key.
    EXPECT_FALSE(DataManager::SaveData("Rec", bad));
    EXPECT_EQ(prefs().GetString("Rec"), before);
    const auto entries = logs.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].text.find("\"Rec\" was not saved"), std::string::npos);
}

TEST(JsonNestingDepth, CountsOnlyStructureOutsideStrings) {
    EXPECT_EQ(game::JsonNestingDepth(R"({"a":[1,{"b":[]}]})"), 4);
    // Object, array, object, array gives 4. In the next text the escaped quote does not end the
    // string, so the brackets after it do not count either.
    EXPECT_EQ(game::JsonNestingDepth(R"({"a":"[[[[{{{{\"[["})"), 1);
    EXPECT_EQ(game::JsonNestingDepth("5"), 0);
    // With a limit of 64 the scan returns 65, the first depth beyond it, whatever follows.
    EXPECT_EQ(game::JsonNestingDepth(std::string(100000, '['), 64), 65) << "stops past the limit";
}
