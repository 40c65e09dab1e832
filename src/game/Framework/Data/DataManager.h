#pragma once
// DataManager: the singleton that owns everything the game reads from disk or keeps on it.
//
// It holds the read-only catalogue assets (assetsList) and the persisted data blocks
// (gameDatasList), both filled by the scene that builds it. Its start-up (Initiate, run by the
// singleton base when the component wakes or when DataManager::Instance() is first read) loads
// every block in list order, creates the blocks that were never stored, and starts them.
// Afterwards any part of the game finds a block or an asset by type. Every block is saved again
// when the application pauses (not when it resumes) and when it quits.
//
// Stored values (see StoredFormat.h): SaveData encodes a record and commits it to the
// preference store at once; LoadData decodes it. A stored value that cannot be read (not Base64,
// not UTF-8, not a JSON object, too large or too deep) is never dropped silently: its text is
// moved to the backup key "<key>.corrupt" (or "<key>.corrupt.2", ".3"... when an older backup
// exists), the key itself is removed and committed, an error naming the key and the reason is
// logged, and LoadData reports "nothing stored", so the block starts anew through NewData.
// A value that is readable but loses part of itself on the way (a member of another type or
// out of range, a list element of another type, a member written twice) loads with the rest,
// and a copy of its full text goes to the same backup key (once: not again while the newest
// backup holds the same text), with a warning naming the member.
//
// Lifetime: a component of the home scene; its lists hold weak handles to the blocks and
// shared handles to the assets. SaveData/LoadData/HasData/Prefs are static: they work on the
// process-wide GamePrefs store and need no live instance.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Framework/Data/GameData.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Data/StoredFormat.h"
#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Data/GameAsset.h"

namespace game {

class DataManager : public MonoSingleton<DataManager> {
  public:
    // Catalogue assets, found by GetAsset<T>() in list order.
    std::vector<std::shared_ptr<GameAsset>> assetsList;
    // Data blocks; start-up, SaveAllData and LoadAllData work through them in list order.
    std::vector<engine::Ref<GameData>> gameDatasList;

    // Start-up of every block. A second Initiate of the same manager (the singleton base calls
    // it again when the manager was reached through Instance() before it woke) leaves the
    // blocks alone: reloading them would throw away changes made in between.
    void Initiate() override;

    // The first asset that is a T (or derives from it); nullptr when none.
    template <class T>
    std::shared_ptr<T> GetAsset() const {
        for (const auto& a : assetsList)
            if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
        return nullptr;
    }
    // The first live block that is a T (or derives from it); nullptr when none.
    template <class T>
    T* GetData() const {
        for (const auto& ref : gameDatasList)
            if (auto* t = dynamic_cast<T*>(ref.Get())) return t;
        return nullptr;
    }

    // Encodes `payload` (to_json -> compact JSON -> UTF-8 -> Base64), stores it under `key` and
    // commits the store. False, with an error logged, when the record cannot be encoded (the
    // old value stays) or the commit fails (the value stays pending and the next commit writes
    // it); callers have nothing further to do either way.
    template <class T>
    static bool SaveData(const std::string& key, const T& payload) {
        EncodeResult r = EncodeRecord(payload);
        if (!r.ok) {
            engine::Log::Error("DataManager: \"" + key + "\" was not saved: " + r.reason);
            return false;
        }
        return StoreText(key, r.text);
    }
    // The payload stored under `key`; nullopt when nothing (readable) is stored there.
    template <class T>
    static std::optional<T> LoadData(const std::string& key) {
        std::optional<StoredJson> j = LoadJson(key);
        if (!j) return std::nullopt;
        T value{};
        std::string loss;
        try {
            from_json(*j, value);
            StoredJson reread;
            to_json(reread, value);
            loss = DescribeReadLoss(*j, reread);
        } catch (const std::exception& e) {
            SetAsideUnreadable(key, std::string("its record cannot be read: ") + e.what());
            return std::nullopt;
        }
        if (!loss.empty()) KeepCopyOfPartlyRead(key, loss);
        return value;
    }
    static bool HasData(const std::string& key);
    // The game's preference store (GamePrefs::Store()).
    static engine::PreferenceStore& Prefs();

    void LoadAllData();
    void SaveAllData();
    // First-run defaults for every block (each NewData stores them). Other keys stay.
    void DeleteAllData();

    // Retries commits that found the store locked, and asks for checkpoints (GamePrefs).
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The decoded JSON object under `key`, with the unreadable-value handling described above.
    static std::optional<StoredJson> LoadJson(const std::string& key);
    // Stores already encoded text and commits.
    static bool StoreText(const std::string& key, const std::string& text);
    // The backup key that SetAsideUnreadable would use for `key` now.
    static std::string BackupKeyFor(const std::string& key);
    // Moves the value under `key` to its backup key, removes the key (committed) and logs an
    // error with `reason`; also for a value that reads but no longer fits the content.
    static void SetAsideUnreadable(const std::string& key, const std::string& reason);
    // Keeps a copy of the stored text of `key` under its backup key, with a warning giving
    // `reason`: for a value that loaded with part of it lost or brought into range.
    static void KeepCopyOfPartlyRead(const std::string& key, const std::string& reason);

    // While one is alive (they nest), SaveData and StoreText set their values without
    // committing; the outermost one commits them all in one transaction when it ends, so that
    // changes that belong together (a pen credited for a level and the level's advance) reach
    // the file together or not at all.
    class CommitGroup {
      public:
        CommitGroup();
        ~CommitGroup();
        CommitGroup(const CommitGroup&) = delete;
        CommitGroup& operator=(const CommitGroup&) = delete;
    };

  private:
    static int& OpenCommitGroups();
    bool blocksStarted_ = false;
};

}  // namespace game
