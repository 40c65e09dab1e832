#include "game/Framework/Data/DataManager.h"

#include <string_view>

#include "engine/core/Time.h"

namespace game {
namespace {
// A value that a correct encoder never stores: tells "missing" from "not a string".
constexpr std::string_view kNotAString = "\x01 not a string \x01";
}  // namespace

void DataManager::Initiate() {
    MonoSingleton<DataManager>::Initiate();
    if (blocksStarted_) return;
    blocksStarted_ = true;
    for (const auto& ref : gameDatasList) {
        // a data block destroyed with its scene is neither loaded nor saved
        GameData* data = ref.Get();
        if (!data) continue;
        data->LoadData();
        if (!data->HasData()) {
            data->NewData();
        } else if (data->HasUpdateData()) {
            data->UpdateData();
            engine::Log::Error(data->GetName() + " has Update!!");
        }
        data->Initiate();
    }
}

bool DataManager::HasData(const std::string& key) {
    return Prefs().HasKey(key);
}

engine::PreferenceStore& DataManager::Prefs() {
    return GamePrefs::Store();
}

int& DataManager::OpenCommitGroups() {
    static int open = 0;
    return open;
}

DataManager::CommitGroup::CommitGroup() {
    ++OpenCommitGroups();
}

DataManager::CommitGroup::~CommitGroup() {
    if (--OpenCommitGroups() > 0) return;
    if (!Prefs().Save())
        engine::Log::Error(
            "DataManager: a group of changes could not be committed; it is "
            "written with the next save");
}

bool DataManager::StoreText(const std::string& key, const std::string& text) {
    auto& prefs = Prefs();
    prefs.SetString(key, text);
    if (OpenCommitGroups() > 0) return true;
    if (!prefs.Save()) {
        // Once per run of failures, like the store's own line: a store locked for minutes
        // fails every save.
        if (prefs.FailedSaves() == 1)
            engine::Log::Error("DataManager: \"" + key +
                               "\" could not be committed; it is written with a later save");
        return false;
    }
    return true;
}

std::string DataManager::BackupKeyFor(const std::string& key) {
    auto& prefs = Prefs();
    std::string backup = key + ".corrupt";
    for (int n = 2; prefs.HasKey(backup); ++n) backup = key + ".corrupt." + std::to_string(n);
    return backup;
}

void DataManager::SetAsideUnreadable(const std::string& key, const std::string& reason) {
    auto& prefs = Prefs();
    std::string text;
    for (const auto& e : prefs.Keys())
        if (e.key == key) text = e.ValueText();
    const std::string backup = BackupKeyFor(key);
    prefs.SetString(backup, text);
    prefs.DeleteKey(key);
    const bool committed = prefs.Save();
    engine::Log::Error("DataManager: the stored value of \"" + key + "\" cannot be read (" +
                       reason + "); its text is kept under \"" + backup +
                       "\" and the block starts anew" +
                       (committed ? "" : " (the backup is not committed yet)"));
}

void DataManager::KeepCopyOfPartlyRead(const std::string& key, const std::string& reason) {
    auto& prefs = Prefs();
    const std::string text = prefs.GetString(key);
    // The newest backup already holding this text means an earlier run kept it (the block
    // was not saved since): one copy is enough.
    std::string newest;
    for (int n = 1;; ++n) {
        std::string k = key + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n));
        if (!prefs.HasKey(k)) break;
        newest = std::move(k);
    }
    if (!newest.empty() && prefs.GetString(newest) == text) return;
    const std::string backup = BackupKeyFor(key);
    prefs.SetString(backup, text);
    const bool committed = prefs.Save();
    engine::Log::Warning("DataManager: part of the stored value of \"" + key +
                         "\" cannot be read (" + reason +
                         "); the block keeps the rest and the "
                         "full text is kept under \"" +
                         backup + "\"" + (committed ? "" : " (the copy is not committed yet)"));
}

std::optional<StoredJson> DataManager::LoadJson(const std::string& key) {
    auto& prefs = Prefs();
    if (!prefs.HasKey(key)) return std::nullopt;
    const std::string text = prefs.GetString(key, std::string(kNotAString));
    if (text == kNotAString) {
        SetAsideUnreadable(key, "it is not a string");
        return std::nullopt;
    }
    DecodeResult r = DecodeStoredText(text);
    if (!r.ok) {
        SetAsideUnreadable(key, r.reason);
        return std::nullopt;
    }
    if (!r.loss.empty()) KeepCopyOfPartlyRead(key, r.loss);
    if (r.empty) {
        // Nothing we write decodes to nothing; a present-but-empty value would leave a block
        // without payload that HasData reports as stored.
        SetAsideUnreadable(key, "it is empty");
        return std::nullopt;
    }
    return std::move(r.json);
}

void DataManager::LoadAllData() {
    for (const auto& ref : gameDatasList)
        // a data block destroyed with its scene is neither loaded nor saved
        if (GameData* d = ref.Get()) d->LoadData();
}

void DataManager::SaveAllData() {
    for (const auto& ref : gameDatasList)
        // a data block destroyed with its scene is neither loaded nor saved
        if (GameData* d = ref.Get()) d->SaveData();
}

void DataManager::DeleteAllData() {
    for (const auto& ref : gameDatasList)
        // a data block destroyed with its scene is neither loaded nor saved
        if (GameData* d = ref.Get()) d->NewData();
}

void DataManager::Update() {
    GamePrefs::Maintain(engine::Time::realtimeSinceStartupAsDouble());
}

void DataManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    SaveAllData();
    // The process may be stopped while in the background: fold the WAL in now, on the
    // checkpoint worker, so the pause itself does not wait for the disk.
    GamePrefs::RequestCheckpoint();
}

void DataManager::OnApplicationQuit() {
    // Save before the base clears the registration: the blocks reach the store through it.
    SaveAllData();
    MonoSingleton<DataManager>::OnApplicationQuit();
}

}  // namespace game
