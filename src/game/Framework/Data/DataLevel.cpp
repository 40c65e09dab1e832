#include "game/Framework/Data/DataLevel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Framework/Data/DataManager.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"

namespace game {
namespace {
DataLevel::LevelCountSource& CountSource() {
    static DataLevel::LevelCountSource source;
    return source;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Brings `value` into lo..hi (else 1), noting what was changed in `changes`.
void KeepInRange(int& value, int lo, int hi, const std::string& name, std::string& changes) {
    if (value >= lo && value <= hi) return;
    changes += (changes.empty() ? "" : "; ") + name + " " + std::to_string(value) + " is outside " +
               std::to_string(lo) + ".." + std::to_string(hi) + ", read as 1";
    value = 1;
}

// What had to change for `save` to hold values in range ("" when nothing).
std::string BringIntoRange(LevelSave& save) {
    std::string changes;
    std::vector<LevelData> kept;
    for (LevelData& d : save.levelDatas) {
        const std::string mode = ToString(d.modeType);
        if (std::any_of(kept.begin(), kept.end(),
                        [&](const LevelData& k) { return k.modeType == d.modeType; })) {
            changes += (changes.empty() ? "" : "; ") + std::string("a second record for ") + mode +
                       " is dropped";
            continue;
        }
        KeepInRange(d.indexLevel, 1, DataLevel::kMaxLevelNumber, mode + " indexLevel", changes);
        KeepInRange(d.currentLevel, 0, DataLevel::kMaxLevelNumber, mode + " currentLevel", changes);
        kept.push_back(std::move(d));
    }
    save.levelDatas = std::move(kept);
    return changes;
}
}  // namespace

void DataLevel::SetLevelCountSource(LevelCountSource source) {
    CountSource() = std::move(source);
}

int DataLevel::LevelCount(ModeType mode) {
    if (!CountSource()) {
        engine::Log::Error(
            "DataLevel has no level count source: call DataLevel::SetLevelCountSource when the "
            "level catalogue is loaded");
        return 0;
    }
    return CountSource()(mode);
}

void DataLevel::NewData() {
    levelSave = game::LevelSave{};
    auto* manager = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
    std::shared_ptr<ModeAsset> modes = manager ? manager->GetAsset<ModeAsset>() : nullptr;
    if (!modes) {
        engine::Log::Error(
            "DataLevel.NewData: no ModeAsset in DataManager.assetsList; register "
            "the content catalogue before the data blocks start");
    } else {
        for (const ModeContent& m : modes->ListModes)
            levelSave.levelDatas.emplace_back(m.modeType, 1, 1);
    }
    SaveData();
}

void DataLevel::SaveData() {
    DataManager::SaveData(GetName(), levelSave);
}

void DataLevel::LoadData() {
    auto stored = DataManager::LoadData<game::LevelSave>(GetName());
    levelSave = stored.value_or(game::LevelSave{});
    if (!stored) return;
    if (std::string changes = BringIntoRange(levelSave); !changes.empty())
        DataManager::KeepCopyOfPartlyRead(GetName(), changes);
}

LevelData* DataLevel::FindRecord(ModeType modeType) {
    for (LevelData& d : levelSave.levelDatas) {
        if (d.modeType == modeType) return &d;
    }
    return nullptr;
}

const LevelData* DataLevel::FindRecord(ModeType modeType) const {
    return const_cast<DataLevel*>(this)->FindRecord(modeType);
}

int DataLevel::GetLevel(ModeType modeType) const {
    const LevelData* d = FindRecord(modeType);
    return d ? d->indexLevel : 1;
}

int DataLevel::GetCurrentLevel(ModeType modeType) const {
    const LevelData* d = FindRecord(modeType);
    return d ? d->currentLevel : 1;
}

void DataLevel::SetCurrentLevel(ModeType modeType, int index) {
    if (LevelData* d = FindRecord(modeType)) d->currentLevel = index;
}

void DataLevel::UpdateCurrentLevel(ModeType modeType, int level) {
    LevelData* d = FindRecord(modeType);
    if (!d) return;
    d->currentLevel = level;
    SaveData();
}

void DataLevel::UpdateLevel(ModeType modeType) {
    LevelData* d = FindRecord(modeType);
    if (!d) {
        levelSave.levelDatas.emplace_back(modeType, 1, 1);
    } else {
        const int count = LevelCount(modeType);
        const int next = d->indexLevel < count - 1 ? std::min(d->currentLevel + 1, kMaxLevelNumber)
                                                   : RandomLevel(d->currentLevel, modeType);
        d->indexLevel = std::min(d->indexLevel + 1, kMaxLevelNumber);
        d->currentLevel = next;
        d->ClearedLevel.push_back(next - 1);
        d->UnlockedLevel.push_back(next);
    }
    SaveData();
}

int DataLevel::RandomLevel(int currentLevel, ModeType modeType) const {
    const int count = LevelCount(modeType);
    if (count < 2) {
        engine::Log::Warning("RandomLevel: mode " + ToString(modeType) + " has " +
                             std::to_string(count) + " level(s), needs at least 2; using level 0");
        return 0;
    }
    // With count >= 2 at least one number differs from currentLevel, so this ends.
    int r = engine::Random::Range(0, count);
    while (r == currentLevel) r = engine::Random::Range(0, count);
    return r;
}

void DataLevel::ClearCurrentLevel(ModeType modeType) {
    LevelData* d = FindRecord(modeType);
    if (d && !Contains(d->ClearedLevel, d->currentLevel))
        d->ClearedLevel.push_back(d->currentLevel);
}

bool DataLevel::IsLevelCleared(ModeType modeType, int index) const {
    const LevelData* d = FindRecord(modeType);
    return d && Contains(d->ClearedLevel, index);
}

bool DataLevel::IsLevelUnlocked(ModeType modeType, int index) const {
    const LevelData* d = FindRecord(modeType);
    return d && Contains(d->UnlockedLevel, index);
}

void DataLevel::UnlockLevel(ModeType modeType, int index) {
    LevelData* d = FindRecord(modeType);
    if (!d || Contains(d->UnlockedLevel, index)) return;
    d->UnlockedLevel.push_back(index);
    // Saved at once, unlike the other marks: the player paid for it with a rewarded ad.
    SaveData();
}

}  // namespace game
