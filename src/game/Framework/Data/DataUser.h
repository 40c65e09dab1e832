#pragma once
// DataUser: the user-profile block, stored under "DataUser": settings, pens, album pictures,
// the collection, and the rules by which completed levels earn pens and pictures (10 percent
// per completed level each; at 100 the item unlocks and the next play-to-earn item is chosen).
//
// 141096 (pens) and -1 (pictures) as the id being earned mean "nothing left to earn".
// The pen and picture catalogues are read through DataManager::GetAsset (SkinAsset,
// PaintingPictureAsset); a missing asset reads as an empty catalogue (logged).
// Lifetime: a component of the home scene, listed in DataManager::gameDatasList.
#include <functional>
#include <vector>

#include "game/Framework/Data/DataSaveUser.h"
#include "game/Framework/Data/GameData.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class DataUser : public GameData {
  public:
    static constexpr int kNoPenToEarn = 141096;
    static constexpr int kNoPictureToEarn = -1;

    // The payload (property `DataSave`).
    DataSaveUser& DataSave() { return dataSave; }
    const DataSaveUser& DataSave() const { return dataSave; }

    // First-run profile from the catalogues, then saved.
    void NewData() override;
    void SaveData() override;
    void LoadData() override;

    // Every Set* saves, even when the value does not change.
    bool HasNoAd() const { return dataSave.isNoAd; }
    void SetNoAd(bool isNoAd);
    bool HasMusic() const { return dataSave.isMusicOn; }
    void SetMusic(bool isOn);
    bool HasSound() const { return dataSave.isSoundOn; }
    void SetSound(bool isOn);
    bool HasVibration() const { return dataSave.isVibrationOn; }
    void SetVibration(bool isOn);

    // The live list.
    std::vector<CollectionItem>& GetCollection() { return dataSave.ListCollectionItems; }
    // Appends (mode, index) unless present, saves, then callback(true); otherwise
    // callback(false). The callback is required.
    void AddCollection(ModeType modeType, int index, const std::function<void(bool)>& callback);
    bool IsContainInCollection(ModeType modeType, int index) const;

    bool IsUnlockPen(int id) const;
    // Appends id unless present; saves when added.
    void UnlockPen(int id);
    int GetSelectedPen() const { return dataSave.SelectedPenId; }
    void SetSelectedPen(int id);
    int GetPenProcessing() const { return dataSave.PenProcessingId; }
    int PenUnlockPercent() const { return dataSave.PenProgressPercent; }

    // True when every play-to-earn pen of the catalogue is in ListPenUnlocked.
    bool IsAllSkinPlayToEarnUnlock() const;
    // True when every play-to-earn picture is marked unlocked in the catalogue or listed.
    bool IsAllPicturePlayToEarnUnlock() const;

    // +10 percent towards the pen being earned; callback(newPenUnlocked, penId, percent).
    // Nothing left: callback(false, 0, 0) and no save. Below 100: save, then
    // callback(false, id, percent). At 100: unlock, choose the next pen, callback(true, id,
    // 100), then save.
    void UpdateCurrentPenUnlockProgress(const std::function<void(bool, int, int)>& callback);
    // +10 percent towards the picture being earned; at 100 the picture unlocks and the next
    // one is chosen ("Unlock last picture !" when there is none). Nothing left: logs
    // "All picture unlocked", no save.
    void UpdateCurrentPictureUnlockProgress();

    // The listed entry with that id, or an unlisted {-1, false, 0}.
    PaintingPicture GetDataPaintingPictureUnlocked(int assetId) const;
    // Appends the record unless its Id is listed; saves when added.
    void UnlockPaintingPicture(const PaintingPicture& paintingPicture);
    // Updates the listed entry and saves; nothing when the picture is not unlocked.
    void SavePaintingPictureLevel(int id, int lastIndex, bool isDone);

    void SetActiveNotificationNewPen(bool isActive);
    bool GetNotificationNewPen() const { return dataSave.IsNotificationNewPenOn; }
    void SetActiveNotificationNewPicture(bool isActive);
    bool GetNotificationNewPicture() const { return dataSave.IsNotificationNewPictureOn; }

  private:
    DataSaveUser dataSave;
};

}  // namespace game
