// Damaged stored values, one table of cases run against every data block. The game is booted
// for real over a data directory whose blocks hold a player's progress, after one block's value
// was replaced by the damaged text. Whatever the damage: no crash, the game reaches its home
// scene, the damaged text is kept under the block's backup key, and the other blocks and keys
// are left exactly as they were. Damage that leaves the record readable in part keeps the
// readable part (the player's progress) and still keeps a copy of the full text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Framework/Data/DataCurrency.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataLevelResume.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/StoredFormat.h"
#include "game/data/DataTestSupport.h"
#include "game/robustness/RobustnessSupport.h"
#include "game/services/ads/AdsManager.h"

namespace {

using game::StoredJson;
using robustness::GameRun;

// These names are also the preference keys. HoldsThePlayersProgress, Mistyped and TwoToThe63 each
// have a branch for three of them and treat whatever is left as DataCurrency, so a block added
// here needs a branch in all three.
const char* const kBlocks[] = {"DataUser", "DataLevel", "DataCurrency", "DataLevelResume"};

// What a player's run left behind: a profile with music off, RAINTBOW at level 4, 25 gold and
// level 4 left in its colouring phase.
struct PlayerData {
    std::map<std::string, std::string> stored;  // block -> stored text
    std::map<std::string, std::string> json;    // block -> decoded JSON text
};

// Reads the running game's data, so a GameRun must be alive. Every mark has to differ from what
// the block holds when it starts anew, because the SetAside cases expect false here.
bool HoldsThePlayersProgress(const std::string& block) {
    auto* m = game::DataManager::Instance();
    if (block == "DataUser") return !m->GetData<game::DataUser>()->HasMusic();
    if (block == "DataLevel")
        return m->GetData<game::DataLevel>()->GetCurrentLevel(game::ModeType::RAINTBOW) == 4;
    if (block == "DataLevelResume") {
        const auto& place = m->GetData<game::DataLevelResume>()->Payload();
        // An absent record gives false before its fields are read. content, region and covered are
        // not compared: Mistyped and TwoToThe63 damage those members, so a partly read record may
        // hold other values there.
        return place && place->level == 4 && place->strokes == 6 && place->colors.size() == 2;
    }
    // Reached for DataCurrency, and for any name the branches above do not list.
    return m->GetData<game::DataCurrency>()->GetCurrency(game::CurrencyType::Gold) == 25;
}

// The lambda runs on the first call only; later cases share its result. That call boots a game and
// opens preferences through the same DataManager the tests use, which is why both tests call it
// before they open a directory of their own.
const PlayerData& Player() {
    static const PlayerData data = [] {
        PlayerData d;
        gametest::TempDataDir dir;
        {
            GameRun run(dir.path());
            // EXPECT and not ASSERT: a failing ASSERT does a plain return, which does not compile
            // in a lambda that returns a value.
            EXPECT_TRUE(run.StartToHome());
            auto* m = game::DataManager::Instance();
            m->GetData<game::DataUser>()->SetMusic(false);
            m->GetData<game::DataLevel>()->SetCurrentLevel(game::ModeType::RAINTBOW, 4);
            m->GetData<game::DataCurrency>()->Credit(game::CurrencyType::Gold, 25, false, "t");
            game::LevelResumeSave place;
            place.level = 4;
            place.content = "s6r5-0123456789abcdef";
            place.phase = game::LevelResumeSave::Colouring;
            place.strokes = 6;
            place.colors = {1, 0};
            place.region = 2;
            place.color = 1;
            place.covered = {0, 3, 4};
            EXPECT_TRUE(m->GetData<game::DataLevelResume>()->Store(place));
        }  // quitting saves every block
        // Opened again after the run has ended, so the texts read below are the ones the game
        // itself wrote when it quit.
        EXPECT_TRUE(dir.OpenPrefs());
        for (const char* b : kBlocks) {
            d.stored[b] = game::DataManager::Prefs().GetString(b);
            // A text that does not decode becomes an empty string here; the block's own test then
            // stops at its first assertion.
            d.json[b] = engine::Base64::DecodeToString(d.stored[b]).value_or("");
        }
        return d;
    }();
    return data;
}

// Decides which checks a case gets after boot. Only SetAside expects the damaged block's progress
// to be gone, in the first run, and skips that block's progress check in the second run.
enum class Outcome {
    SetAside,    // unreadable: the block starts anew, an error names the key and the backup
    PartlyRead,  // the readable part loads, a warning names the member and the backup
    Read,        // nothing is lost; no backup
};

// make returns the complete stored text, Base64 layer included, so a case can damage either that
// layer or the JSON inside it. reason has to appear in the same log line as the backup key; it is
// empty for the Read case, where no log line is looked for.
struct Damage {
    const char* name;
    // The damaged stored text, made from the block's name and its good JSON text.
    std::function<std::string(const std::string& block, const std::string& json)> make;
    Outcome outcome;
    const char* reason;  // part of the log line
};

std::string B64(const std::string& bytes) {
    return engine::Base64::Encode(bytes);
}
StoredJson Parsed(const std::string& json) {
    return StoredJson::parse(json);
}
// The block's payload with a member of another type, keeping the marked progress.
std::string Mistyped(const std::string& block, const std::string& json) {
    StoredJson j = Parsed(json);
    if (block == "DataUser") {
        // The sound switch is mistyped and not the music switch, since music being off is the mark
        // that has to survive.
        j["isSoundOn"] = "yes";
        j["SelectedPenId"] = "0";
        j["ListPenUnlocked"].push_back("x");
    } else if (block == "DataLevel") {
        // Record 0 is RAINTBOW's. Its currentLevel of 4 is left alone, while the stray 7 adds an
        // array element that is not a record at all.
        j["levelDatas"][0]["ClearedLevel"] = "none";
        j["levelDatas"].push_back(7);
    } else if (block == "DataLevelResume") {
        // Both edits stay away from level, strokes and colors, the members the progress check
        // reads.
        j["content"] = 12;
        j["covered"].push_back("x");
    } else {
        // The bad element goes in after the existing ones, so the entry holding the 25 gold is
        // unchanged.
        j["dataList"].push_back("x");
    }
    return j.dump();
}
// The block's payload with an int member of 2^63 (beyond int and int64).
std::string TwoToThe63(const std::string& block, const std::string& json) {
    StoredJson j = Parsed(json);
    // The unsigned type lets the shift produce 9223372036854775808, one more than int64_t can
    // hold, and the number is written out with all its digits.
    const uint64_t big = uint64_t{1} << 63;
    if (block == "DataUser") {
        j["PenProgressPercent"] = big;
    } else if (block == "DataLevel") {
        j["levelDatas"][0]["indexLevel"] = big;
    } else if (block == "DataLevelResume") {
        j["region"] = big;
    } else {
        j["dataList"].push_back(big);
    }
    return j.dump();
}
// The first member written twice, the earlier copy with another value.
std::string Duplicated(const std::string&, const std::string& json) {
    StoredJson j = Parsed(json);
    const std::string first = j.begin().key();
    // Spliced as text because a parsed object keeps one value per key. substr(1) drops the opening
    // brace: {"a":1} becomes {"a":[1,2,3],"a":1}. The good value comes last, so where that member
    // carries the progress, it survives only if the later copy is the one read.
    return "{\"" + first + "\":[1,2,3]," + json.substr(1);
}

// Case::damage is an index into this table. Several entries put an extra first member in front of
// json.substr(1), the good text without its opening brace, so the rest of the record stays whole
// and the added member is the only fault. A local static is ready whenever it is first called,
// which matters because the test cases are listed before any test runs.
const std::vector<Damage>& Damages() {
    static const std::vector<Damage> table = {
        {"Base64WrongCharacter",
         [](auto&, auto& json) {
             std::string t = B64(json);
             // '*' is not in the Base64 alphabet. Index 5 needs a text of at least six characters,
             // which any JSON of four bytes or more gives.
             t[5] = '*';
             return t;
         },
         Outcome::SetAside, "not valid Base64"},
        {"Base64PaddingMissing",
         [](auto&, auto& json) {
             // Padding exists only when the length is not a multiple of 3, so a space, harmless
             // after JSON, is added when it is. 300 bytes become 301 and encode to 404 characters
             // ending in "=="; stripping leaves 402, with the missing padding as the only fault.
             std::string t = B64(json + (json.size() % 3 == 0 ? " " : ""));
             while (!t.empty() && t.back() == '=') t.pop_back();
             return t;
         },
         Outcome::SetAside, "not valid Base64"},
        {"Base64PaddingInside", [](auto&, auto& json) { return B64("{}") + B64(json); },
         Outcome::SetAside, "not valid Base64"},
        {"Base64WrongLength", [](auto&, auto& json) { return B64(json) + "A"; }, Outcome::SetAside,
         "not valid Base64"},
        {"Base64LineBreaks",
         [](auto&, auto& json) {
             // The step of 78 is 76 characters plus the two just inserted: a text of 400 gets
             // breaks at 76, 154, 232 and so on. A text of 100 is broken at 50, and the next
             // position, 128, is already past its end.
             std::string t = B64(json);
             // MIME-style lines of 76 characters; a short text gets one break in the middle.
             for (size_t i = std::min<size_t>(76, t.size() / 2); i < t.size(); i += 78)
                 t.insert(i, "\r\n");
             return t;
         },
         Outcome::SetAside, "not valid Base64"},
        {"InvalidUtf8Byte", [](auto&, auto& json) { return B64("\xFF" + json); }, Outcome::SetAside,
         "not valid UTF-8"},
        {"Utf8Surrogate",
         [](auto&, auto& json) { return B64("{\"\xED\xA0\x80\":0," + json.substr(1)); },
         Outcome::SetAside, "not valid UTF-8"},
        {"Utf8Overlong", [](auto&, auto& json) { return B64("{\"\xC0\xAF\":0," + json.substr(1)); },
         Outcome::SetAside, "not valid UTF-8"},
        {"BomBeforeTheJson", [](auto&, auto& json) { return B64("\xEF\xBB\xBF" + json); },
         Outcome::Read, ""},
        {"BomBeforeTheBase64", [](auto&, auto& json) { return "\xEF\xBB\xBF" + B64(json); },
         Outcome::SetAside, "not valid Base64"},
        {"TruncatedJson", [](auto&, auto& json) { return B64(json.substr(0, json.size() / 2)); },
         Outcome::SetAside, "not valid JSON"},
        {"JsonArray", [](auto&, auto& json) { return B64("[" + json + "]"); }, Outcome::SetAside,
         "not an object"},
        {"Empty", [](auto&, auto&) { return std::string(); }, Outcome::SetAside, "empty"},
        {"WrongMemberTypes", [](auto& b, auto& json) { return B64(Mistyped(b, json)); },
         Outcome::PartlyRead, "differs from the stored text at member"},
        {"NumberBeyondDouble",
         [](auto&, auto& json) { return B64("{\"dataList\":[1e309]," + json.substr(1)); },
         Outcome::SetAside, "not valid JSON"},
        {"TwoToThe63", [](auto& b, auto& json) { return B64(TwoToThe63(b, json)); },
         Outcome::PartlyRead, "differs from the stored text at member"},
        {"DuplicateKeys", [](auto& b, auto& json) { return B64(Duplicated(b, json)); },
         Outcome::PartlyRead, "is written twice in one object"},
        {"Nesting100000Deep",
         [](auto&, auto& json) {
             // The brackets balance, so this is well-formed JSON and depth is its only fault. A
             // reader that recursed once per bracket could run out of stack here instead of
             // reporting the limit.
             return B64("{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "," +
                        json.substr(1));
         },
         Outcome::SetAside, "nests deeper than 64 levels"},
        {"TenMegabytes",
         [](auto&, auto& json) {
             // 10u << 20 is 10485760 characters inside a valid JSON string, about 14 million once
             // encoded, so size alone must cause the refusal.
             return B64("{\"x\":\"" + std::string(10u << 20, 'a') + "\"," + json.substr(1));
         },
         Outcome::SetAside, "more than the limit"},
    };
    return table;
}

// Holds an index and not the Damage itself, so the printer and the name generator below can look
// the entry up.
struct Case {
    std::string block;
    size_t damage;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.block << " / " << Damages()[c.damage].name;
}

class BadStoredValueTest : public ::testing::TestWithParam<Case> {};

// Writes four good blocks, overwrites one, then boots the game twice over the same directory. The
// first run checks how the damage is handled, the second that the result was committed and stays
// stable.
TEST_P(BadStoredValueTest, GameStartsKeepsTheTextAndLeavesTheRestAlone) {
    const std::string& block = GetParam().block;
    const Damage& damage = Damages()[GetParam().damage];
    const PlayerData& player = Player();
    // Stops here when the good text could not be made: on an empty string, json.substr(1) in the
    // damage functions would throw.
    ASSERT_FALSE(player.json.at(block).empty());
    const std::string bad = damage.make(block, player.json.at(block));
    const std::string backupKey = block + ".corrupt";

    gametest::TempDataDir dir;
    {
        ASSERT_TRUE(dir.OpenPrefs());
        auto& prefs = game::DataManager::Prefs();
        // Every block gets its good text first; the next line then replaces just the one under
        // test.
        for (const char* b : kBlocks) prefs.SetString(b, player.stored.at(b));
        prefs.SetString(block, bad);
        // Two plain keys outside the blocks, there to show that handling the damage leaves
        // unrelated preferences in place.
        prefs.SetInt("TutorialShowed", 1);
        prefs.SetInt("done_rate_us", 0);
        ASSERT_TRUE(prefs.Save());
        // Closed after saving, so that the run below loads the damaged text from the directory and
        // not from an open store.
        game::GamePrefs::Close();
    }

    // Set up before the boot, because the lines looked for below are logged while the blocks load.
    engine::LogCapture logs;
    {
        GameRun run(dir.path());
        ASSERT_TRUE(run.StartToHome()) << "the game did not reach its home scene";
        // A few frames at home, so that changes made just after the scene appears are also seen by
        // the checks.
        run.engine().Run(5, robustness::kDt);
        auto& prefs = game::DataManager::Prefs();

        for (const char* other : kBlocks) {
            // Compares text, not pointers, because block is a std::string.
            if (other == block) continue;
            EXPECT_EQ(prefs.GetString(other), player.stored.at(other)) << other << " changed";
            EXPECT_FALSE(prefs.HasKey(std::string(other) + ".corrupt"));
        }
        EXPECT_EQ(prefs.GetInt("TutorialShowed"), 1);
        EXPECT_TRUE(prefs.HasKey("done_rate_us"));
        // Checked while the game is still running, so the readable value has to be in the
        // preferences before quitting saves the blocks.
        EXPECT_TRUE(game::DecodeStoredText(prefs.GetString(block)).ok)
            << "the block holds a readable value again";

        // The quotes make the match exact: "DataLevel" with its closing quote is not found in a
        // line about "DataLevelResume". In the same way the quoted backup key does not match a
        // longer key that starts with it.
        const std::string keyText = "\"" + block + "\"";
        const std::string backupText = "\"" + backupKey + "\"";
        // One entry must have the level, the opening words, the reason and the backup key
        // together; the same pieces spread over several lines do not count.
        auto logged = [&](engine::LogLevel level, const std::string& start) {
            for (const engine::LogEntry& e : logs.Entries())
                if (e.level == level && e.text.find(start) != std::string::npos &&
                    e.text.find(damage.reason) != std::string::npos &&
                    e.text.find(backupText) != std::string::npos)
                    return true;
            return false;
        };
        switch (damage.outcome) {
            case Outcome::SetAside:
                // Compared with the stored text as written, so the backup must be the raw value
                // and not a decoded or repaired form of it.
                EXPECT_EQ(prefs.GetString(backupKey), bad);
                EXPECT_TRUE(logged(engine::LogLevel::Error, "stored value of " + keyText))
                    << "no error naming " << keyText << ", \"" << damage.reason << "\" and "
                    << backupText;
                EXPECT_FALSE(HoldsThePlayersProgress(block)) << "started anew";
                break;
            case Outcome::PartlyRead:
                EXPECT_EQ(prefs.GetString(backupKey), bad);
                // The error text searched for in the SetAside case is contained in this one, so
                // the log level is what tells the two apart.
                EXPECT_TRUE(
                    logged(engine::LogLevel::Warning, "part of the stored value of " + keyText))
                    << "no warning naming " << keyText << ", \"" << damage.reason << "\" and "
                    << backupText;
                EXPECT_TRUE(HoldsThePlayersProgress(block)) << "the readable progress is kept";
                break;
            case Outcome::Read:
                EXPECT_FALSE(prefs.HasKey(backupKey));
                EXPECT_TRUE(HoldsThePlayersProgress(block));
                break;
        }
        // The stored texts of the other blocks were compared above; this checks that the running
        // game really loaded them.
        for (const char* other : kBlocks)
            if (other != block) {
                EXPECT_TRUE(HoldsThePlayersProgress(other)) << other;
            }
    }

    // The backup was committed, and the next run neither loses it nor makes another copy.
    {
        // The first run ended with its scope and saved its blocks, so this one loads what that run
        // left behind.
        GameRun run(dir.path());
        ASSERT_TRUE(run.StartToHome());
        auto& prefs = game::DataManager::Prefs();
        if (damage.outcome == Outcome::Read) {
            EXPECT_FALSE(prefs.HasKey(backupKey));
        } else {
            EXPECT_EQ(prefs.GetString(backupKey), bad);
        }
        // A second copy under this key would mean that the value written back was taken for
        // damaged again.
        EXPECT_FALSE(prefs.HasKey(backupKey + ".2"));
        // Partly read progress must survive being saved and loaded again too. A block that was set
        // aside is skipped, as its progress was lost in the first run.
        for (const char* b : kBlocks)
            if (damage.outcome != Outcome::SetAside || b != block) {
                EXPECT_TRUE(HoldsThePlayersProgress(b)) << b;
            }
    }
}

// Crosses the 4 blocks with the 19 damages, giving 76 cases: the first 19 belong to DataUser, the
// next 19 to DataLevel.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const char* b : kBlocks)
        for (size_t i = 0; i < Damages().size(); ++i) cases.push_back({b, i});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryBlock, BadStoredValueTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             // Gives names such as DataLevel_Empty. googletest accepts only
                             // letters, digits and underscores here and needs each name to be
                             // unique, so the name of every Damage must follow that as well.
                             return info.param.block + "_" + Damages()[info.param.damage].name;
                         });

// Values that read fine but lie outside what the game can use: each is read into its range
// (level numbers from 1, percents 0..100, pens from the catalogue, the first pen unlocked, one
// record per mode), the full text is kept under the backup key with a warning naming the
// member, the rest of the player's progress stays, and playing on from there overflows nothing
// (run under UBSan too).
struct OutOfRange {
    // Becomes the test's name and is also compared in the test body to leave out some checks, so
    // renaming an entry means changing both places.
    const char* name;
    const char* block;
    // Edits the parsed good record in place; the test then encodes the result and stores it.
    std::function<void(StoredJson&)> damage;
    // Matched as plain text, so it can also be a phrase, as in the entry with two records for one
    // mode.
    const char* member;  // named in the warning
    // Runs once the game is at home and reads the live data through the helpers below.
    std::function<void()> check;
};

// Looked up on every call, because each test boots its own game; valid only while a GameRun is
// alive.
game::DataUser* User() {
    return game::DataManager::Instance()->GetData<game::DataUser>();
}
game::DataLevel* Progress() {
    return game::DataManager::Instance()->GetData<game::DataLevel>();
}
int RecordsOf(game::ModeType mode) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& d : Progress()->LevelSave().levelDatas) n += d.modeType == mode;
    return n;
}
bool IsUnlockedPen(int id) {
    return User()->IsUnlockPen(id);
}

const std::vector<OutOfRange>& OutOfRangeCases() {
    using game::ModeType;
    // The expected value is not always the nearest bound: INT_MAX as indexLevel is read as 1,
    // while INT_MAX as a percent is read as 100 and -7 as 0.
    static const std::vector<OutOfRange> table = {
        {"IndexLevelMinus5", "DataLevel",
         [](StoredJson& j) { j["levelDatas"][0]["indexLevel"] = -5; }, "indexLevel",
         [] { EXPECT_EQ(Progress()->GetLevel(ModeType::RAINTBOW), 1); }},
        {"IndexLevelIntMin", "DataLevel",
         [](StoredJson& j) { j["levelDatas"][0]["indexLevel"] = INT_MIN; }, "indexLevel",
         [] { EXPECT_EQ(Progress()->GetLevel(ModeType::RAINTBOW), 1); }},
        {"IndexLevelIntMax", "DataLevel",
         [](StoredJson& j) { j["levelDatas"][0]["indexLevel"] = INT_MAX; }, "indexLevel",
         [] { EXPECT_EQ(Progress()->GetLevel(ModeType::RAINTBOW), 1); }},
        {"CurrentLevelMinus3", "DataLevel",
         [](StoredJson& j) {
             j["levelDatas"][1]["currentLevel"] = -3;  // HUGGY: RAINTBOW keeps the player's 4
         },
         "currentLevel", [] { EXPECT_EQ(Progress()->GetCurrentLevel(ModeType::HUGGY), 1); }},
        {"TwoRecordsForOneMode", "DataLevel",
         [](StoredJson& j) {
             // A full copy of RAINTBOW's record that differs only in currentLevel, 9 against the
             // player's 4. The check asks for a single remaining record and leaves open which of
             // the two it is.
             StoredJson second = j["levelDatas"][0];
             second["currentLevel"] = 9;
             j["levelDatas"].push_back(second);
         },
         "a second record for RAINTBOW", [] { EXPECT_EQ(RecordsOf(ModeType::RAINTBOW), 1); }},
        {"PenPercentIntMax", "DataUser", [](StoredJson& j) { j["PenProgressPercent"] = INT_MAX; },
         "PenProgressPercent", [] { EXPECT_EQ(User()->DataSave().PenProgressPercent, 100); }},
        {"PicturePercentIntMax", "DataUser",
         [](StoredJson& j) { j["PictureProgressPercent"] = INT_MAX; }, "PictureProgressPercent",
         [] { EXPECT_EQ(User()->DataSave().PictureProgressPercent, 100); }},
        {"PicturePercentMinus7", "DataUser",
         [](StoredJson& j) { j["PictureProgressPercent"] = -7; }, "PictureProgressPercent",
         [] { EXPECT_EQ(User()->DataSave().PictureProgressPercent, 0); }},
        {"SelectedPen999", "DataUser", [](StoredJson& j) { j["SelectedPenId"] = 999; },
         "SelectedPenId", [] { EXPECT_TRUE(IsUnlockedPen(User()->DataSave().SelectedPenId)); }},
        {"SelectedPenMinus1", "DataUser", [](StoredJson& j) { j["SelectedPenId"] = -1; },
         "SelectedPenId", [] { EXPECT_TRUE(IsUnlockedPen(User()->DataSave().SelectedPenId)); }},
        {"NoPenUnlocked", "DataUser",
         [](StoredJson& j) { j["ListPenUnlocked"] = StoredJson::array(); }, "ListPenUnlocked",
         [] {
             EXPECT_TRUE(IsUnlockedPen(0)) << "the first pen is always unlocked";
             EXPECT_TRUE(IsUnlockedPen(User()->DataSave().SelectedPenId));
         }},
        {"PenBeingEarned999", "DataUser", [](StoredJson& j) { j["PenProcessingId"] = 999; },
         "PenProcessingId", [] { EXPECT_NE(User()->DataSave().PenProcessingId, 999); }},
    };
    return table;
}

class OutOfRangeValueTest : public ::testing::TestWithParam<size_t> {};

// Damages the parsed record, boots the game over it, checks the corrected value, the backup and
// the warning, and then plays on from that state.
TEST_P(OutOfRangeValueTest, ReadIntoRangeKeptAsBackupAndPlayableWithoutOverflow) {
    const OutOfRange& c = OutOfRangeCases()[GetParam()];
    const PlayerData& player = Player();
    StoredJson j = Parsed(player.json.at(c.block));
    c.damage(j);
    const std::string bad = B64(j.dump());
    gametest::TempDataDir dir;
    {
        ASSERT_TRUE(dir.OpenPrefs());
        auto& prefs = game::DataManager::Prefs();
        for (const char* b : kBlocks) prefs.SetString(b, player.stored.at(b));
        prefs.SetString(c.block, bad);
        ASSERT_TRUE(prefs.Save());
        game::GamePrefs::Close();
    }
    engine::LogCapture logs;
    // Not put in a scope of its own: the checks and the play loop below all work on this running
    // game.
    GameRun run(dir.path());
    ASSERT_TRUE(run.StartToHome());
    c.check();
    auto& prefs = game::DataManager::Prefs();
    EXPECT_EQ(prefs.GetString(std::string(c.block) + ".corrupt"), bad);
    bool warned = false;
    // As in the test above, the quoted block name keeps "DataLevel" from matching
    // "DataLevelResume", and a single warning must name both block and member.
    for (const engine::LogEntry& e : logs.Entries())
        warned = warned || (e.level == engine::LogLevel::Warning &&
                            e.text.find("\"" + std::string(c.block) + "\"") != std::string::npos &&
                            e.text.find(c.member) != std::string::npos);
    EXPECT_TRUE(warned) << "no warning names " << c.block << " and " << c.member;
    for (const char* b : kBlocks) {
        // Both sides are const char*, so one is turned into a std::string; a bare comparison would
        // compare addresses.
        if (std::string(b) != c.block) {
            EXPECT_EQ(prefs.GetString(b), player.stored.at(b)) << b;
        }
    }
    if (std::string(c.block) == "DataUser") {
        EXPECT_TRUE(HoldsThePlayersProgress("DataUser"));
    }
    // This leaves the three indexLevel cases, where RAINTBOW's currentLevel was not touched and
    // must still be 4. With two records for the mode, either 4 or 9 could stand.
    if (std::string(c.name) != "TwoRecordsForOneMode" && std::string(c.block) == "DataLevel" &&
        std::string(c.name) != "CurrentLevelMinus3") {
        EXPECT_EQ(Progress()->GetCurrentLevel(game::ModeType::RAINTBOW), 4);
    }

    // Playing on: level advances and pen/picture credit, the arithmetic that would overflow.
    for (int i = 0; i < 12; ++i) {
        Progress()->UpdateLevel(game::ModeType::RAINTBOW);
        User()->UpdateCurrentPictureUnlockProgress();
        User()->UpdateCurrentPenUnlockProgress(nullptr);
    }
    // A level number that had wrapped round to a negative value would fail here.
    EXPECT_GE(Progress()->GetLevel(game::ModeType::RAINTBOW), 1);
    EXPECT_LE(User()->DataSave().PenProgressPercent, 100);
}

// Range leaves out its end value, so the 12 entries give the indexes 0 to 11, and a new entry in
// the table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Values, OutOfRangeValueTest,
                         ::testing::Range<size_t>(0, OutOfRangeCases().size()),
                         [](const auto& info) {
                             return std::string(OutOfRangeCases()[info.param].name);
                         });

// "done_ads" at the top of int: counting one more ad keeps it there instead of wrapping.
TEST(OutOfRangeKey, DoneAdsAtIntMaxStaysThere) {
    gametest::TempDataDir dir;
    {
        ASSERT_TRUE(dir.OpenPrefs());
        game::DataManager::Prefs().SetInt("done_ads", INT_MAX);
        ASSERT_TRUE(game::DataManager::Prefs().Save());
        game::GamePrefs::Close();
    }
    GameRun run(dir.path());
    ASSERT_TRUE(run.StartToHome());
    auto* ads = game::AdsManager::instance.Get();
    // ASSERT, because the pointer is used on the next line.
    ASSERT_NE(ads, nullptr);
    ads->SetDone();
    EXPECT_EQ(game::DataManager::Prefs().GetInt("done_ads"), INT_MAX);
    // The ad must still count as done even though the stored number could not grow.
    EXPECT_TRUE(ads->IsDone());
}

}  // namespace
