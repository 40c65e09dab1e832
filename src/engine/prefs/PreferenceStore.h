#pragma once
// The game's key-value preference store: ints, floats and strings under text keys, kept in one
// SQLite table (WAL journal, synchronous=NORMAL, no automatic checkpoint).
//
// Contract:
// - Get/Set work on an in-memory copy: a Set is visible to every Get at once, but reaches the
//   file only with the next Save(). Everything set or deleted since the last Save() is written
//   in one transaction, so after a crash or kill the file holds exactly the state of the last
//   successful Save() (never a half-written value). Unsaved changes die with the process, and
//   also with Close() or the destructor (a warning is logged when that happens).
// - A Save() that fails logs the reason, rolls the transaction back and returns false; the
//   changes stay pending, still visible to Get, and the next Save() writes them again.
// - Each key holds one value of one type; a Set of another type replaces it. A Get of the
//   wrong type, or of a missing key, returns the caller's default.
// - A database file that cannot be read as a preference store (corrupt, not a database) is
//   logged, renamed to "<path>.corrupt" (its WAL beside it as "<path>.corrupt-wal") and
//   replaced by an empty store; Open() then succeeds.
// - Checkpoint() folds the WAL into the database file; call it when the game is idle or
//   paused, because an automatic checkpoint would stall one write in a thousand.
//   CheckpointFile() does the same through a connection of its own, so it may run on another
//   thread while this store keeps writing; the WAL is cut back to kWalSizeLimit bytes when
//   it restarts after a checkpoint.
// - Failures of Save() are logged once per run of failures with the same reason (a store
//   locked by another process fails every save until it is free; the log says so once), and
//   the failure listener hears of the first failure of each such run. A save that succeeds
//   after failures says so.
// - OpenReadOnly() is for tools that print the store: it changes no file, and a damaged file
//   is reported with the reason instead of being moved aside.
//
// Lifetime: a plain object, owned by whoever opened it; one instance per file. Not thread-safe:
// use it from one thread (the main thread).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PreferenceType { Int, Float, String };

using PreferenceValue = std::variant<int, float, std::string>;

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    PreferenceType Type() const { return static_cast<PreferenceType>(value.index()); }
    // "int", "float" or "string".
    const char* TypeName() const;
    // The value as text: decimal int, shortest round-trip float, the string unchanged.
    std::string ValueText() const;
    bool operator==(const PreferenceEntry&) const = default;
};

class PreferenceStore {
  public:
    static constexpr int kDefaultBusyTimeoutMs = 2000;
    static constexpr int kWalSizeLimit = 256 * 1024;

    PreferenceStore() = default;
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = delete;
    PreferenceStore& operator=(PreferenceStore&&) = delete;

    // Opens (or creates) the store at `path`; the directory must exist. Closes a store that
    // was open before (discarding its unsaved changes). False, with a log line, when the file
    // cannot be opened at all (missing directory, no permission, locked by another process
    // for longer than `busyTimeoutMs`); a corrupt file is replaced (see above) and gives true.
    [[nodiscard]] bool Open(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // Opens an existing store without changing anything on disk; Save() fails on it. False
    // when the file cannot be opened or is damaged, with the reason in `why` (not logged).
    [[nodiscard]] bool OpenReadOnly(const std::string& path, std::string& why);
    // A store that lives in memory only, with the same behaviour apart from durability.
    [[nodiscard]] bool OpenInMemory();
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // The path given to Open() (empty for an in-memory store or when closed).
    const std::string& Path() const { return path_; }
    int BusyTimeoutMs() const { return busyTimeoutMs_; }

    // Called with the reason on the first failed Save() of a run of failures with that reason
    // (the log line is written either way); `locked` tells a store that another connection
    // holds locked (a later save will get through) from every other failure (a full disk, an
    // I/O error). Runs on the thread that called Save().
    using FailureListener = std::function<void(const std::string& reason, bool locked)>;
    void SetFailureListener(FailureListener listener) { failureListener_ = std::move(listener); }

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float defaultValue = 0.f) const;
    // NaN cannot be stored (SQLite would turn it into NULL): logged and ignored.
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetString(const std::string& key, const std::string& value);

    // Commits every change since the last Save() in one transaction. True when there was
    // nothing to write.
    [[nodiscard]] bool Save();
    // Failed Save() calls since the last one that succeeded.
    int FailedSaves() const { return failedSaves_; }
    // Save() calls that wrote something, since Open.
    int CommitCount() const { return commits_; }
    // True while changes are waiting for Save().
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

    // Copies the WAL into the database file and truncates it. Only committed data moves.
    [[nodiscard]] bool Checkpoint();
    // Copies what it can of the WAL of the store file at `path` into the file, through a
    // connection of its own, without waiting for or blocking writers. Safe to call from any
    // thread, also while a PreferenceStore of the same file is open and writing.
    [[nodiscard]] static bool CheckpointFile(const std::string& path);

    // Every key with its type and value (including unsaved changes), sorted by key.
    std::vector<PreferenceEntry> Keys() const;

  private:
    enum class LoadResult { Ok, Unusable, Failed };

    bool OpenConnection(const std::string& target, int busyTimeoutMs, bool readOnly = false);
    LoadResult PrepareAndLoad(std::string& reason);
    LoadResult Verify(std::string& reason);
    // The result for SQLite code `rc`, with its text in `reason`.
    LoadResult LoadFailure(int rc, std::string& reason) const;
    LoadResult LoadRows(std::string& reason);
    void CloseConnection();
    bool MoveAsideCorrupt(const std::string& path);
    bool WritePending(std::string& reason);
    void Set(const std::string& key, PreferenceValue value);
    const PreferenceValue* Find(const std::string& key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string path_;
    // The state every Get sees: committed rows plus unsaved changes.
    std::map<std::string, PreferenceValue> values_;
    // Unsaved changes by key: a value to write, or std::nullopt to delete the row.
    std::map<std::string, std::optional<PreferenceValue>> pending_;
    bool clearAll_ = false;
    bool readOnly_ = false;
    int busyTimeoutMs_ = 0;
    // The reason of the last failed Save() while failures go on; empty after a success.
    std::string failing_;
    int failedSaves_ = 0;
    int commits_ = 0;
    bool lastFailureLocked_ = false;
    FailureListener failureListener_;
};

}  // namespace engine
