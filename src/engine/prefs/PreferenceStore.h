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
//
// Lifetime: a plain object, owned by whoever opened it; one instance per file. Not thread-safe:
// use it from one thread (the main thread).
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
    // A store that lives in memory only, with the same behaviour apart from durability.
    [[nodiscard]] bool OpenInMemory();
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // The path given to Open() (empty for an in-memory store or when closed).
    const std::string& Path() const { return path_; }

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
    // True while changes are waiting for Save().
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

    // Copies the WAL into the database file and truncates it. Only committed data moves.
    [[nodiscard]] bool Checkpoint();

    // Every key with its type and value (including unsaved changes), sorted by key.
    std::vector<PreferenceEntry> Keys() const;

  private:
    enum class LoadResult { Ok, Unusable, Failed };

    bool OpenConnection(const std::string& target, int busyTimeoutMs);
    LoadResult PrepareAndLoad(std::string& reason);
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
};

}  // namespace engine
