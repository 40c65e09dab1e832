/*
 * Keeps int, float and string preferences in memory and persists them in a SQLite table. Opening
 * loads the supported rows into values_, which answers the getters; setters and deletes change
 * values_ at once and note the change in pending_ or clearAll_, which Save() writes as one
 * transaction. A failed Save() keeps those notes for a later one. Open() replaces a file whose
 * content is unusable, but just fails on one it cannot reach. Saves go to SQLite's write-ahead log
 * (WAL), which Checkpoint() copies back into the main file.
 */
#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

// SQLite's name for a private memory database; messages also use it when path_ is empty.
constexpr const char* kInMemoryName = ":memory:";

// Statement holder for the one-off queries of Open/Save; the two statements Save runs per key
// are prepared once and kept in the store.
class Statement {
  public:
    // A failed prepare leaves stmt_ null, so Prepared() has to be checked before stepping.
    // Finalizing a null statement does nothing.
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Prepared() const { return rc_ == SQLITE_OK && stmt_; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Runs a statement without results (or ignoring them). Returns the SQLite result code.
int Exec(sqlite3* db, const char* sql) {
    Statement st(db, sql);
    if (!st.Prepared()) return st.PrepareCode();
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    // SQLITE_DONE becomes SQLITE_OK, so callers have one success code to test for both prepare and
    // step.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    // The message belongs to the connection's latest call, so it has to be fetched before another
    // call on db replaces it. It is added just when it differs from the general text for the code.
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    if (msg && text != msg) text += std::string(" (") + msg + ")";
    return text;
}

// Codes that mean the file's content cannot serve as a preference store, as opposed to the file
// being unreachable right now (permissions, locks, a full disk), which a later run may not hit.
bool MeansUnusableFile(int rc) {
    // The low byte is the primary code. OpenConnection() turns on extended codes, so without the
    // mask SQLITE_CORRUPT_INDEX, for instance, would not match SQLITE_CORRUPT.
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a "prefs" table of another shape
            return true;
        default:
            return false;
    }
}

int BindValue(sqlite3_stmt* st, int index, const PreferenceValue& value) {
    // The type bound here is the one LoadRows() finds again in the file. A float widens to double
    // without loss, so narrowing it on load gives the same float.
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int64(st, index, *i);
    if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(st, index, *f);
    const auto& s = std::get<std::string>(value);
    // SQLITE_STATIC means SQLite does not copy the text, so the string must stay alive and
    // unchanged until the statement has been stepped. WritePending() binds straight from pending_,
    // which it does not modify.
    return sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

int BindKey(sqlite3_stmt* st, const std::string& key) {
    return sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// One step of a prepared statement that returns no rows; the statement is reset for reuse.
int StepOnce(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // Drops the pointers to the caller's strings, which a reset alone would leave bound.
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

const char* PreferenceEntry::TypeName() const {
    switch (Type()) {
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
        default:
            return "string";
    }
}

std::string PreferenceEntry::ValueText() const {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[64];
        // Writes the shortest digits that read back as the same float, whatever the locale: 0.1f
        // gives "0.1". The buffer is far larger than the longest such text, so the result code is
        // not checked.
        auto res = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, res.ptr);
    }
    return std::get<std::string>(value);
}

PreferenceStore::~PreferenceStore() {
    Close();
}

bool PreferenceStore::Open(const std::string& path, int busyTimeoutMs) {
    assert(!path.empty() && path != kInMemoryName &&
           "PreferenceStore::Open needs a file path; use OpenInMemory() for a memory store");
    // The previous store is given up before the new one is tried, so a failed Open() leaves no
    // store open.
    Close();
    if (!OpenConnection(path, busyTimeoutMs)) return false;
    std::string reason;
    LoadResult result = PrepareAndLoad(reason);
    if (result == LoadResult::Unusable) {
        Log::Error("Preference store " + path + " is unreadable (" + reason +
                   "); moving it aside and starting a fresh store");
        // The connection has to let go of the file before it is renamed and a new one is created
        // under the same path.
        CloseConnection();
        if (!MoveAsideCorrupt(path)) return false;
        if (!OpenConnection(path, busyTimeoutMs)) return false;
        // Recovery is tried once: if the fresh file is unusable too, the check below reports it
        // and Open() fails.
        result = PrepareAndLoad(reason);
    }
    if (result != LoadResult::Ok) {
        Log::Error("Cannot open preference store " + path + ": " + reason);
        CloseConnection();
        return false;
    }
    // Set just after success; an empty path_ stands for a memory store in the messages.
    path_ = path;
    return true;
}

bool PreferenceStore::OpenReadOnly(const std::string& path, std::string& why) {
    Close();
    // Without a WAL beside it the file is all there is, and opening it as immutable keeps
    // SQLite from creating the WAL and shared-memory files. With one (a game running, or one
    // that was killed) it is read the ordinary way, through the files that already exist.
    std::error_code ec;
    std::string target = path;
    if (!std::filesystem::exists(path + "-wal", ec)) {
        target = "file:";
        for (char c : path) {
            // These characters have a meaning in a URI, so they are percent-escaped: "a#b" becomes
            // "a%23b".
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                target += hex;
            } else {
                target += c;
            }
        }
        target += "?immutable=1";
    }
    // With a timeout of 0 a locked file fails at once instead of waiting.
    if (!OpenConnection(target, 0, /*readOnly=*/true)) {
        why = "it cannot be opened";
        return false;
    }
    readOnly_ = true;
    // PrepareAndLoad() is not used because it writes: it sets the journal mode and creates the
    // table. A file without the table therefore fails in LoadRows(), and upsert_ and delete_ stay
    // null, so Save() has to refuse a read-only store before it reaches them.
    LoadResult result = Verify(why);
    if (result == LoadResult::Ok) result = LoadRows(why);
    if (result != LoadResult::Ok) {
        if (result == LoadResult::Unusable) why = "the store is damaged: " + why;
        CloseConnection();
        values_.clear();
        readOnly_ = false;
        return false;
    }
    path_ = path;
    return true;
}

bool PreferenceStore::OpenInMemory() {
    Close();
    if (!OpenConnection(kInMemoryName, 0)) return false;
    std::string reason;
    if (PrepareAndLoad(reason) != LoadResult::Ok) {
        Log::Error("Cannot create in-memory preference store: " + reason);
        CloseConnection();
        return false;
    }
    return true;
}

void PreferenceStore::Close() {
    // The warning comes before the resets because it needs path_ and the record of changes that
    // they clear.
    if (db_ && HasUnsavedChanges()) {
        Log::Warning("Preference store " + (path_.empty() ? std::string(kInMemoryName) : path_) +
                     " closed with unsaved changes; they are discarded");
    }
    CloseConnection();
    values_.clear();
    pending_.clear();
    clearAll_ = false;
    readOnly_ = false;
    failing_.clear();
    failedSaves_ = 0;
    commits_ = 0;
    path_.clear();
}

bool PreferenceStore::OpenConnection(const std::string& target, int busyTimeoutMs, bool readOnly) {
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not
    // use it at the same time. The read-only flags allow URI names, which the "?immutable=1" form
    // depends on.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Cannot open preference store " + target + ": " + ErrorText(db_, rc));
        // SQLite usually returns a handle even when opening fails. It supplies the error text
        // first and must then be closed.
        CloseConnection();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    busyTimeoutMs_ = busyTimeoutMs;
    return true;
}

PreferenceStore::LoadResult PreferenceStore::PrepareAndLoad(std::string& reason) {
    auto fail = [&](int rc) { return LoadFailure(rc, reason); };
    // The first statement reads the file header, so a file that is no database fails here.
    if (int rc = Exec(db_, "PRAGMA journal_mode=WAL"); rc != SQLITE_OK) return fail(rc);
    // In WAL mode NORMAL syncs at checkpoints and not at each commit: a power cut may lose the
    // latest saves but does not damage the database.
    if (int rc = Exec(db_, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return fail(rc);
    // Checkpoints are the caller's business (Checkpoint()), so that no Save() stalls on one.
    if (int rc = sqlite3_wal_autocheckpoint(db_, 0); rc != SQLITE_OK) return fail(rc);
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit);
    if (int rc = Exec(db_, limit.c_str()); rc != SQLITE_OK) return fail(rc);
    // Checked before the table is created, so damage is found before the schema is touched.
    if (LoadResult r = Verify(reason); r != LoadResult::Ok) return r;
    // The value column has no declared type, so SQLite keeps each value's own storage class.
    // LoadRows() depends on that to tell int, float and string apart; a REAL column, for instance,
    // would turn the int 5 into 5.0.
    if (int rc = Exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs ("
                      "key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
        rc != SQLITE_OK) {
        return fail(rc);
    }
    // Prepared after the table exists, since preparing against a missing table fails. A "prefs"
    // table without these columns or without a unique key fails here with SQLITE_ERROR, which
    // counts as unusable.
    if (int rc = sqlite3_prepare_v3(db_,
                                    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                    -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        rc != SQLITE_OK) {
        return fail(rc);
    }
    if (int rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                                    SQLITE_PREPARE_PERSISTENT, &delete_, nullptr);
        rc != SQLITE_OK) {
        return fail(rc);
    }
    return LoadRows(reason);
}

// The distinction decides the file's fate: Unusable makes Open() move it aside, while Failed
// leaves it where it is.
PreferenceStore::LoadResult PreferenceStore::LoadFailure(int rc, std::string& reason) const {
    reason = ErrorText(db_, rc);
    return MeansUnusableFile(rc) ? LoadResult::Unusable : LoadResult::Failed;
}

PreferenceStore::LoadResult PreferenceStore::Verify(std::string& reason) {
    auto fail = [&](int rc) { return LoadFailure(rc, reason); };
    {
        // Prefs are small, so a full consistency check on open is cheap, and it finds damage
        // in pages that reading the table would not touch.
        Statement check(db_, "PRAGMA quick_check");
        if (!check.Prepared()) return fail(check.PrepareCode());
        // An intact database gives a single row, "ok"; otherwise the rows describe problems, and
        // the first one is enough to reject the file.
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            // The verdict lists every damaged page; the first line or two tell enough.
            std::string detail = verdict ? verdict : "no result";
            for (char& c : detail) c = (c == '\n') ? ' ' : c;
            if (detail.size() > 160) detail = detail.substr(0, 160) + "...";
            reason = "integrity check failed: " + detail;
            return LoadResult::Unusable;
        }
    }
    return LoadResult::Ok;
}

PreferenceStore::LoadResult PreferenceStore::LoadRows(std::string& reason) {
    auto fail = [&](int rc) { return LoadFailure(rc, reason); };
    Statement select(db_, "SELECT key, value FROM prefs");
    if (!select.Prepared()) return fail(select.PrepareCode());
    sqlite3_stmt* st = select.get();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The byte count is taken after the text call, so it measures the UTF-8 form, and a key
        // with a zero byte inside keeps its full length.
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st, 1);
                // A value outside the int range, such as 3000000000, would be changed by the cast.
                // It leaves the switch by break and reaches the warning, while continue goes on to
                // the next row.
                if (v >= INT_MIN && v <= INT_MAX) {
                    values_[key] = static_cast<int>(v);
                    continue;
                }
                break;
            }
            case SQLITE_FLOAT:
                values_[key] = static_cast<float>(sqlite3_column_double(st, 1));
                continue;
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                values_[key] =
                    std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
                continue;
            }
            default:
                break;
        }
        // Written by something else than this class; left in the file, invisible to Get.
        Log::Warning("Preference store: key \"" + key +
                     "\" holds a value of an unsupported type, ignored");
    }
    if (rc != SQLITE_DONE) {
        // An error midway drops the rows read so far, so a partial load is not mistaken for the
        // full store.
        values_.clear();
        return fail(rc);
    }
    return LoadResult::Ok;
}

void PreferenceStore::CloseConnection() {
    // Statements go first: sqlite3_close_v2() keeps a connection alive while it still has
    // unfinalized ones, and the file would stay open. Null statements are fine, so this also
    // serves a half-finished open.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PreferenceStore::MoveAsideCorrupt(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Earlier broken files are kept too: the first free name of "<path>.corrupt",
    // "<path>.2.corrupt", ...
    std::string target = path + ".corrupt";
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) {
        target = path + "." + std::to_string(n) + ".corrupt";
    }
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Cannot move broken preference store " + path + " aside: " + ec.message());
        return false;
    }
    // The WAL belongs to the broken file: replayed onto a fresh file it would bring the
    // damage back. It is kept beside the file under the name SQLite pairs with it.
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
    // The shared-memory file is just an index of the WAL, which SQLite rebuilds, so it is deleted
    // and not kept.
    fs::remove(path + "-shm", ec);
    Log::Error("Broken preference store kept as " + target);
    return true;
}

// The pointer leads into values_, so use it before the store changes again.
const PreferenceValue* PreferenceStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    // The empty optional stands for a deletion. It is noted even if values_ lacks the key, because
    // the file may hold it with an unsupported type that loading skipped.
    pending_[key] = std::nullopt;
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier changes are moot once the table is emptied. Later ones collect in pending_ again,
    // and WritePending() applies them after the general delete, so DeleteAll() followed by
    // SetInt("a", 1) leaves just "a".
    pending_.clear();
    clearAll_ = true;
}

void PreferenceStore::Set(const std::string& key, PreferenceValue value) {
    values_[key] = value;
    // One entry per key, so the last change wins and repeated sets before a Save() cost one write.
    pending_[key] = std::move(value);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const PreferenceValue* v = Find(key);
    // Types are not converted: a key that holds a float or a string gives defaultValue, as a
    // missing key does.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    const PreferenceValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // SQLite turns a bound NaN into NULL, which the NOT NULL column refuses; one such value would
    // make the whole transaction fail at each Save().
    if (std::isnan(value)) {
        Log::Warning("Preference store: NaN cannot be stored under \"" + key + "\", ignored");
        return;
    }
    Set(key, value);
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
    const PreferenceValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : defaultValue;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool PreferenceStore::WritePending(std::string& reason) {
    auto failed = [&](int rc) {
        reason = ErrorText(db_, rc);
        lastFailureLocked_ = (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows up
    // here, after the busy timeout, and not halfway through the changes.
    if (int rc = Exec(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return failed(rc);
    if (clearAll_) {
        if (int rc = Exec(db_, "DELETE FROM prefs"); rc != SQLITE_OK) return failed(rc);
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* st = value ? upsert_ : delete_;
        int rc = BindKey(st, key);
        if (rc == SQLITE_OK && value) rc = BindValue(st, 2, *value);
        if (rc == SQLITE_OK) rc = StepOnce(st);
        if (rc != SQLITE_OK) {
            // A failed bind skips StepOnce() and its reset, so the statement is reset here for its
            // next use.
            sqlite3_reset(st);
            return failed(rc);
        }
    }
    // Returning false on a failure anywhere above or here may leave the transaction open; Save()
    // rolls it back.
    if (int rc = Exec(db_, "COMMIT"); rc != SQLITE_OK) return failed(rc);
    return true;
}

bool PreferenceStore::Save() {
    assert(db_ && "PreferenceStore::Save on a closed store: check the result of Open()");
    if (!db_) {
        Log::Error("Preference store save failed: the store is not open");
        return false;
    }
    if (!HasUnsavedChanges()) return true;
    const std::string name = path_.empty() ? std::string(kInMemoryName) : path_;
    std::string reason;
    // Cleared so that a lock met by an earlier save is not reported as the cause of this one.
    lastFailureLocked_ = false;
    if (readOnly_) reason = "the store was opened read-only";
    if (readOnly_ || !WritePending(reason)) {
        // SQLite may have rolled back by itself (I/O errors); otherwise undo the partial work.
        if (!readOnly_ && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        ++failedSaves_;
        // A reason that repeats is logged and passed to the listener once, though each failure is
        // counted. A new reason, or the same one after a successful save has cleared failing_, is
        // reported again.
        if (reason != failing_) {
            failing_ = reason;
            Log::Error("Preference store save failed for " + name + ": " + reason +
                       "; the changes are kept and written by a later save");
            if (failureListener_) failureListener_(reason, lastFailureLocked_);
        }
        return false;
    }
    if (failedSaves_ > 0) {
        Log::Info("Preference store " + name + ": the kept changes are written, after " +
                  std::to_string(failedSaves_) + " failed save(s)");
    }
    failing_.clear();
    failedSaves_ = 0;
    ++commits_;
    // The notes are dropped only now that COMMIT has succeeded; dropping them earlier would lose
    // the changes if writing failed.
    pending_.clear();
    clearAll_ = false;
    return true;
}

bool PreferenceStore::Checkpoint() {
    if (!db_) {
        Log::Error("Preference store checkpoint failed: the store is not open");
        return false;
    }
    // TRUNCATE waits for other connections within the busy timeout, copies the whole WAL into the
    // database and cuts the WAL file to zero bytes.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning("Preference store checkpoint failed for " + path_ + ": " + ErrorText(db_, rc));
        return false;
    }
    return true;
}

bool PreferenceStore::CheckpointFile(const std::string& path) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and is not created.
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection learns that the file is in WAL mode only once it has read it; before that
    // a checkpoint does nothing.
    if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM sqlite_master");
    // PASSIVE copies what it can without waiting for other connections, so a true result does not
    // promise that the whole WAL was copied.
    if (rc == SQLITE_OK)
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning("Preference store checkpoint failed for " + path + ": " + ErrorText(db, rc));
    // Runs after a failed open as well, since that can leave a handle, and after the warning,
    // which still reads the error text from it.
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

std::vector<PreferenceEntry> PreferenceStore::Keys() const {
    std::vector<PreferenceEntry> out;
    out.reserve(values_.size());
    // The entries are copies of the state in memory: unsaved changes are included, and rows that
    // loading skipped are not.
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}

}  // namespace engine
