/*
 * Exercises PreferenceStore on real SQLite files: a test writes through one store, then judges the
 * outcome through a second store on the same path, a raw SQLite connection or the bytes on disk.
 * Sets and deletes show in the store at once but reach the file only through Save(), and committed
 * data stays in the write-ahead log until a checkpoint or the last close. Stores are therefore
 * scoped in blocks wherever the next step needs the file closed. LogCapture objects are scoped the
 * same way, so that the entries they count belong to the call being checked.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncation leaves no tail of a longer old file behind, and the stream is closed on return, so a
// store opened next sees all the bytes.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the store's file through a second, independent connection.
class RawDb {
  public:
    explicit RawDb(const std::string& path) {
        // EXPECT and not ASSERT: a fatal assertion returns from the function, which a constructor
        // does not allow.
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    // sqlite3_close refuses while a statement is still open, so each statement must be finalized
    // first, as Count does.
    ~RawDb() { sqlite3_close(db_); }
    // Calls share one connection, so a transaction begun in one call stays open, with its locks,
    // until a later call ends it.
    void Exec(const std::string& sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "") << " in " << sql;
        // SQLite allocates the message and the caller frees it; freeing null does nothing.
        sqlite3_free(err);
    }
    // The committed row count as another process would see it.
    int Count(const std::string& whereKeyEquals = {}) {
        // An empty argument counts all rows, so the row stored under the empty key cannot be
        // counted by itself.
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT count(*) FROM prefs";
        if (!whereKeyEquals.empty()) sql += " WHERE key = ?1";
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        if (!whereKeyEquals.empty()) {
            // The length of -1 reads up to the first NUL, so a key with an embedded NUL would be
            // cut short here.
            sqlite3_bind_text(st, 1, whereKeyEquals.c_str(), -1, SQLITE_TRANSIENT);
        }
        // count(*) yields a row even for an empty table, so -1 means that the query failed, not
        // that nothing matched.
        int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Gives each test a directory of its own, so that the store file and its companions (-wal,
// .corrupt, copies) never meet those of another test. Stores local to a test body are destroyed
// before TearDown removes the directory.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and the
        // name is valid only after the call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::string path_;
};

// Every value type at its edges, stored, read back before and after a reopen.
TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveReopen) {
    // Listed in key order, because the whole list is compared with Keys(); a new entry has to go
    // in at its sorted place. NaN cannot be listed, as it never compares equal to itself. The
    // 200000-byte text is larger than any SQLite page (65536 at most), so it must be spread over
    // several.
    const std::vector<PreferenceEntry> expected = {
        {"", std::string("empty key")},
        {"big", std::string(200000, 'x')},
        {"cjk", std::string("\xe5\x85\xb3\xe5\x8d\xa1")},
        {"emptyString", std::string()},
        {"f.inf", -std::numeric_limits<float>::infinity()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.small", std::numeric_limits<float>::denorm_min()},
        {"f.tenth", 0.1f},
        {"f.whole", 3.0f},
        {"i.max", INT_MAX},
        {"i.min", INT_MIN},
        {"i.zero", 0},
        {"nul", std::string("a\0b", 3)},
    };
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        for (const auto& e : expected) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // Exact type tests pick the setter, so 3.0f goes to SetFloat and cannot slip
                    // into SetInt by conversion.
                    if constexpr (std::is_same_v<T, int>) store.SetInt(e.key, v);
                    if constexpr (std::is_same_v<T, float>) store.SetFloat(e.key, v);
                    if constexpr (std::is_same_v<T, std::string>) store.SetString(e.key, v);
                },
                e.value);
        }
        EXPECT_EQ(store.Keys(), expected);
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.Keys(), expected);
    EXPECT_EQ(reopened.GetInt("i.min", 7), INT_MIN);
    EXPECT_EQ(reopened.GetFloat("f.tenth", 7.f), 0.1f);
    // A float that happens to be whole stays a float, not an int.
    EXPECT_EQ(reopened.GetFloat("f.whole", 7.f), 3.0f);
    EXPECT_EQ(reopened.GetInt("f.whole", 7), 7);
    EXPECT_EQ(reopened.GetString("nul"), std::string("a\0b", 3));
}

TEST_F(PreferenceStoreTest, WrongTypeOrMissingKeyGivesTheDefault) {
    PreferenceStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetInt("i", 5);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "12");

    // The defaults differ from what is stored, so a converted value would show: the int 5 read as
    // a float must give -1, not 5.
    EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);  // no parsing of "12"
    EXPECT_EQ(store.GetFloat("s", -1.f), -1.f);
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetString("missing", "d"), "d");

    // A Set of another type replaces the value and its type.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
    // Still i, f and s: changing the type of "i" added no second entry, and reading "missing"
    // created none.
    EXPECT_EQ(store.Keys().size(), 3u);
}

// SQLite turns a bound NaN into NULL, which could not be read back as a float. The capture starts
// after the valid SetFloat, so the single entry comes from the refused one.
TEST_F(PreferenceStoreTest, NanIsRefusedAndTheOldValueKept) {
    PreferenceStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetFloat("f", 2.f);
    LogCapture log;
    store.SetFloat("f", std::nanf(""));
    EXPECT_EQ(store.GetFloat("f"), 2.f);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(PreferenceStoreTest, DeletesArePersistedLikeSets) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        // "b" is already in the file, so the next Save has to remove a row and not merely drop a
        // pending set.
        store.DeleteKey("b");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        // Everything goes, and what is set after DeleteAll in the same commit stays.
        store.DeleteAll();
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("d", 4);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    // "a" and "c" were in the file before DeleteAll, so a size of 1 shows that the clearing was
    // committed along with the new "d".
    ASSERT_EQ(store.Keys().size(), 1u);
    EXPECT_EQ(store.GetInt("d"), 4);
}

// A separate process commits, changes more without committing, and dies without cleanup.
TEST_F(PreferenceStoreTest, KilledProcessKeepsOnlyWhatWasSaved) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child reports through exit codes, since a failed assertion would be recorded only in its
    // own copy of the process. 10 is a failed Open, 11 a failed Save, 12 a wrong view of unsaved
    // changes. It must leave by _exit on every path: returning would run TearDown and delete the
    // directory the parent still needs.
    if (pid == 0) {
        PreferenceStore store;
        if (!store.Open(path_)) ::_exit(10);
        store.SetInt("level", 1);
        store.SetString("profile", "committed");
        store.SetInt("doomed", 9);
        if (!store.Save()) ::_exit(11);
        store.SetInt("level", 2);
        store.SetInt("uncommitted", 3);
        store.DeleteKey("profile");
        store.DeleteKey("doomed");
        // Unsaved changes are visible at once.
        if (store.GetInt("level") != 2 || store.HasKey("profile")) ::_exit(12);
        ::_exit(0);  // no destructor, no close, no checkpoint
    }
    int status = 0;
    // Waiting first guarantees that the child's file locks are gone before the parent opens the
    // store.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    // The value 2 and both deletes were never saved, so the state of the child's one Save comes
    // back.
    EXPECT_EQ(store.GetInt("level"), 1);
    EXPECT_EQ(store.GetString("profile"), "committed");
    EXPECT_EQ(store.GetInt("doomed"), 9);
    EXPECT_FALSE(store.HasKey("uncommitted"));
}

TEST_F(PreferenceStoreTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
    // Each text would do damage if pasted into a statement or used as a pattern: "' OR '1'='1"
    // could match every row in a WHERE clause, "%_*" is made of wildcards, and "?1" and ":key"
    // look like parameters.
    const std::vector<std::string> texts = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs; --",
        "' OR '1'='1",
        "?1",
        ":key",
        "%_*",
        "x\\y",
    };
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetString("anchor", "kept");
        // The doubled value differs from its key, so swapped columns would show.
        for (const auto& t : texts) store.SetString(t, t + t);
        ASSERT_TRUE(store.Save());
        // Deleting one of them must delete exactly that key.
        store.DeleteKey("' OR '1'='1");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("anchor"), "kept");
    for (const auto& t : texts) {
        if (t == "' OR '1'='1") {
            EXPECT_FALSE(store.HasKey(t));
        } else {
            EXPECT_EQ(store.GetString(t), t + t) << t;
        }
    }
    // Nine texts, less the deleted one, plus "anchor" makes nine again.
    EXPECT_EQ(store.Keys().size(), texts.size());
    EXPECT_EQ(RawDb(path_).Count(), static_cast<int>(texts.size()));
}

// A statement that fails in the middle of a commit: the rows written before it must not
// reach the file, the store keeps showing the new values, and a later Save writes them.
TEST_F(PreferenceStoreTest, FailedSaveWritesNothingAndCanBeRetried) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());

    RawDb raw(path_);
    // ABORT undoes only the failing statement and leaves the transaction open with the earlier
    // write of "a" in it. The old value is found afterwards only if the store rolls back itself.
    raw.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
        "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    store.SetInt("a", 2);  // written first (keys are written in order)...
    store.SetInt("m", 3);  // ...then this one fails
    // Deletes a key that has no row; this must not keep the later Save from succeeding.
    store.DeleteKey("zzz");
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_NE(log.Entries()[0].text.find("disk says no"), std::string::npos);
        EXPECT_NE(log.Entries()[0].text.find(path_), std::string::npos);
    }
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_TRUE(store.HasUnsavedChanges());
    {
        // A second store reads the file, whereas the first one answers with its pending values.
        PreferenceStore other;
        ASSERT_TRUE(other.Open(path_));
        EXPECT_EQ(other.GetInt("a"), 1);
        EXPECT_FALSE(other.HasKey("m"));
    }

    raw.Exec("DROP TRIGGER refuse");
    // Nothing is set again before this Save, so 2 and 3 can reach the file only if the failed
    // attempt kept the pending changes.
    ASSERT_TRUE(store.Save());
    PreferenceStore other;
    ASSERT_TRUE(other.Open(path_));
    EXPECT_EQ(other.GetInt("a"), 2);
    EXPECT_EQ(other.GetInt("m"), 3);
}

TEST_F(PreferenceStoreTest, SaveWhileAnotherWriterHoldsTheLockFailsThenSucceeds) {
    PreferenceStore store;
    // The short timeout limits how long the blocked Save below waits for the lock.
    ASSERT_TRUE(store.Open(path_, /*busyTimeoutMs=*/20));
    store.SetInt("a", 1);
    RawDb raw(path_);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write
    // and Save would go through.
    raw.Exec("BEGIN IMMEDIATE");
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    raw.Exec("COMMIT");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(raw.Count("a"), 1);
}

// With the automatic checkpoint off, committed data lives in the WAL until Checkpoint(): a
// copy of the main file alone does not have it, even after more commits than SQLite's
// default checkpoint threshold of 1000 pages.
TEST_F(PreferenceStoreTest, OnlyCheckpointMovesCommitsIntoTheMainFile) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    // One key is rewritten each time, so the database stays small while the log grows. The values
    // alone come to 1200 * 1024 = 1228800 bytes, above the 1000 * 1024 checked below.
    const std::string value(1024, 'v');
    for (int i = 0; i < 1200; ++i) {
        store.SetString("blob", value + std::to_string(i));
        ASSERT_TRUE(store.Save());
    }
    // The copy has no -wal file beside it, so a store opened on it sees only what was
    // checkpointed. The previous copy is removed first because copy_file fails on an existing
    // target.
    auto mainFileHasBlob = [&] {
        const fs::path copy = dir_ / "copy.db";
        fs::remove(copy);
        fs::copy_file(path_, copy);
        PreferenceStore c;
        EXPECT_TRUE(c.Open(copy.string()));
        return c.GetString("blob");
    };
    EXPECT_EQ(mainFileHasBlob(), "");
    EXPECT_GT(fs::file_size(path_ + "-wal"), 1000u * 1024u);

    ASSERT_TRUE(store.Checkpoint());
    // Size zero needs a truncating checkpoint; the other modes copy the pages but leave the log
    // file at its length.
    EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
    EXPECT_EQ(mainFileHasBlob(), value + "1199");
}

// The function is a plain pointer, so the lambdas in the table cannot capture. The name also
// becomes part of the test name.
struct Damage {
    const char* name;
    // Turns the bytes of a healthy store file into a broken one.
    std::string (*apply)(std::string healthy);
};

const Damage kDamage[] = {
    {"not a database", [](std::string) { return std::string("this is not a database\n", 23); }},
    {"garbage header",
     [](std::string s) {
         // 100 bytes is the length of the SQLite file header; the pages after it keep their
         // content.
         for (size_t i = 0; i < 100 && i < s.size(); ++i) s[i] = static_cast<char>(0xA5);
         return s;
     }},
    {"zeroed table page",
     [](std::string s) {
         // Page 2 onwards hold the table; page size is at offset 16 (big-endian).
         size_t page = (static_cast<uint8_t>(s[16]) << 8) | static_cast<uint8_t>(s[17]);
         // With size bytes 0x10 0x00 the page is 4096 and bytes 4096 to 8191 are cleared. Page 1
         // stays intact, so the header alone still looks healthy.
         for (size_t i = page; i < 2 * page && i < s.size(); ++i) s[i] = 0;
         return s;
     }},
    {"truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
};

// WithParamInterface adds only GetParam(); TestWithParam would bring in a second ::testing::Test
// base.
class PreferenceStoreCorruption : public PreferenceStoreTest,
                                  public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreCorruption, BrokenFileIsKeptAsideAndAFreshStoreStarts) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        // About 30000 bytes of values make the file several pages long, so there is a second page
        // to clear and data in the half that is cut off.
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'x'));
        ASSERT_TRUE(store.Save());
    }  // closing the last connection folds the WAL into the file
    // With a log left over, SQLite could read good pages from it and hide the damage done to the
    // main file.
    ASSERT_FALSE(fs::exists(path_ + "-wal"));
    const std::string broken = GetParam().apply(ReadAll(path_));
    WriteAll(path_, broken);

    {
        LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Broken preference store kept as " + path_ + ".corrupt"));
        EXPECT_TRUE(store.Keys().empty());
        // The file set aside must equal the damaged bytes exactly, so nothing may be repaired or
        // written before it is moved.
        EXPECT_EQ(ReadAll(path_ + ".corrupt"), broken);
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, PreferenceStoreCorruption, ::testing::ValuesIn(kDamage),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores: "not a
                             // database" becomes "not_a_database". Names must still differ after
                             // this.
                             for (char& c : n)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST_F(PreferenceStoreTest, SecondCorruptionDoesNotOverwriteTheFirstEvidence) {
    WriteAll(path_, std::string(4096, 'A'));
    {
        // This store moves the 'A' file away and must be closed before the path is overwritten
        // with 'B'.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
    }
    WriteAll(path_, std::string(4096, 'B'));
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(ReadAll(path_ + ".corrupt"), std::string(4096, 'A'));
    EXPECT_EQ(ReadAll(path_ + ".2.corrupt"), std::string(4096, 'B'));
}

// Failing to reach a file says nothing about its content, so Open must return false here instead
// of setting something aside and starting afresh.
TEST_F(PreferenceStoreTest, UnreachableFileFailsToOpenAndMovesNothing) {
    LogCapture log;
    PreferenceStore store;
    const std::string path = (dir_ / "no such dir" / "prefs.db").string();
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(log.Entries().empty());
    EXPECT_FALSE(fs::exists(path + ".corrupt"));

    // A directory where the file should be is not "corrupt" either: it must stay untouched.
    fs::create_directory(path_);
    EXPECT_FALSE(store.Open(path_));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
}

TEST_F(PreferenceStoreTest, InMemoryStoreDoesNotTouchDiskAndReopensEmpty) {
    PreferenceStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(store.Checkpoint());
    EXPECT_EQ(store.GetInt("a"), 1);
    // Opening again discards even saved data, as each in-memory database starts empty.
    ASSERT_TRUE(store.OpenInMemory());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PreferenceStoreTest, ClosingWithUnsavedChangesWarnsAndDiscardsThem) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("a", 1);
    {
        LogCapture log;
        // Closed inside the capture, so the warning is counted here and the same object can be
        // opened again below.
        store.Close();
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    }
    ASSERT_TRUE(store.Open(path_));
    EXPECT_FALSE(store.HasKey("a"));
}

TEST(PreferenceEntry, DumpText) {
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ((PreferenceEntry{"k", -12}.ValueText()), "-12");
    // The nearest float to 0.1 is about 0.100000001; the text must be the short form.
    EXPECT_EQ((PreferenceEntry{"k", 0.1f}.ValueText()), "0.1");
    EXPECT_EQ((PreferenceEntry{"k", std::string("s p")}.ValueText()), "s p");
    EXPECT_STREQ((PreferenceEntry{"k", 1}.TypeName()), "int");
    EXPECT_STREQ((PreferenceEntry{"k", 1.f}.TypeName()), "float");
    EXPECT_STREQ((PreferenceEntry{"k", std::string()}.TypeName()), "string");
}

}  // namespace
}  // namespace engine
