/*
 * Builds, checks and advances the player's profile, one DataSaveUser record kept in memory and
 * written whole through DataManager under the block's name. NewData fills the record from the pen
 * and picture catalogues, while LoadData replaces it with the stored one and corrects what the
 * game could not use. The setters and unlock methods change the record first and then save it. The
 * progress methods add 10 percent per call, unlock the item at 100 and search the catalogue for
 * the next. The catalogues must be registered before NewData or LoadData runs, since an empty one
 * offers no pens or pictures to choose from.
 */
#include "game/Framework/Data/DataUser.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"
#include "game/Framework/Data/DataManager.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace game {
namespace {

template <class T>
std::shared_ptr<T> Catalogue(const char* what) {
    // HasInstance is asked first, so a missing manager ends in the same logged null result as a
    // missing asset.
    DataManager* manager = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
    std::shared_ptr<T> asset = manager ? manager->GetAsset<T>() : nullptr;
    if (!asset) {
        engine::Log::Error(std::string("DataUser: no ") + what +
                           " in DataManager.assetsList; register the content catalogue first");
    }
    return asset;
}

// Returns a reference to the catalogue's own vector, or to a static empty one, so callers can loop
// without a null check.
const std::vector<SkinContent>& Pens() {
    static const std::vector<SkinContent> kNone;
    auto skins = Catalogue<SkinAsset>("SkinAsset");
    // The asset lives in the manager's list for the whole run, so the reference stays valid.
    return skins ? skins->skinContents : kNone;
}

const std::vector<PaintingPictureContent>& Pictures() {
    static const std::vector<PaintingPictureContent> kNone;
    auto pictures = Catalogue<PaintingPictureAsset>("PaintingPictureAsset");
    return pictures ? pictures->Contents : kNone;
}

// The device's general date-and-time format: short date, long time.
std::string GeneralDateTime(std::chrono::system_clock::time_point t) {
    // The text is zero-padded with a 12-hour clock, 22 characters when the marker is AM or PM,
    // which fits the buffer with its terminator.
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %I:%M:%S %p", &local);
    return buf;
}

// Joins the notes with "; ", so an empty string keeps meaning that nothing was changed.
void Note(std::string& changes, const std::string& what) {
    changes += (changes.empty() ? "" : "; ") + what;
}

// Clamps in place and notes only a real change: 130 becomes 100 with a note, -5 becomes 0 with a
// note, 70 stays silent.
void PercentInRange(int& percent, const char* name, std::string& changes) {
    const int kept = std::clamp(percent, 0, 100);
    if (kept == percent) return;
    Note(changes, std::string(name) + " " + std::to_string(percent) +
                      " is outside 0..100, read as " + std::to_string(kept));
    percent = kept;
}

// Entries with the Native unlock method do not count as pens, so they can be neither selected nor
// earned after a check.
bool IsPen(const SkinContent* pen) {
    return pen && pen->unlockMethod != GameUnlockMethod::Native;
}

// What had to change for the profile to hold values the game can use ("" when nothing):
// percents 0..100, the pens unlocked from the start in the list, a selected pen that exists
// and is unlocked, a pen being earned that exists (or "none left").
std::string BringIntoRange(DataSaveUser& save) {
    std::string changes;
    PercentInRange(save.PenProgressPercent, "PenProgressPercent", changes);
    PercentInRange(save.PictureProgressPercent, "PictureProgressPercent", changes);
    const std::vector<SkinContent>& pens = Pens();
    if (pens.empty()) return changes;  // nothing to check pen ids against
    auto& unlocked = save.ListPenUnlocked;
    auto isUnlocked = [&](int id) {
        return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
    };
    // This runs before the selection check below, so pens added here can serve as the fallback
    // selection. The list is searched again for each pen, so an id that occurs twice in the
    // catalogue is added once.
    for (const SkinContent& pen : pens) {
        if (!pen.isUnlocked || isUnlocked(pen.id)) continue;
        Note(changes, "pen " + std::to_string(pen.id) +
                          " is unlocked from the start but missing from ListPenUnlocked, added");
        unlocked.push_back(pen.id);
    }
    auto known = [&](int id) {
        for (const SkinContent& pen : pens)
            if (pen.id == id) return IsPen(&pen);
        return false;
    };
    // The selection must pass both tests. The replacement is the first listed id that is also a
    // pen of the catalogue; if there is none, the selection stays as it was.
    if (!known(save.SelectedPenId) || !isUnlocked(save.SelectedPenId)) {
        auto first = std::find_if(unlocked.begin(), unlocked.end(), known);
        if (first != unlocked.end()) {
            Note(changes, "SelectedPenId " + std::to_string(save.SelectedPenId) +
                              " is no unlocked pen of the catalogue, read as " +
                              std::to_string(*first));
            save.SelectedPenId = *first;
        }
    }
    // The "nothing left" id is not in the catalogue by intent, so it is exempt from the lookup.
    if (save.PenProcessingId != DataUser::kNoPenToEarn && !known(save.PenProcessingId)) {
        // Falls back to the first play-to-earn pen not yet unlocked, in catalogue order, and to
        // the "nothing left" id when the loop finds none.
        int next = DataUser::kNoPenToEarn;
        for (const SkinContent& pen : pens)
            if (pen.unlockMethod == GameUnlockMethod::PlayGame && !isUnlocked(pen.id)) {
                next = pen.id;
                break;
            }
        Note(changes, "PenProcessingId " + std::to_string(save.PenProcessingId) +
                          " is no pen of the catalogue, read as " + std::to_string(next));
        save.PenProcessingId = next;
        // The percentage was earned for the pen that is being replaced, so the new one starts from
        // zero.
        save.PenProgressPercent = 0;
    }
    return changes;
}

bool Listed(const std::vector<PaintingPicture>& list, int id) {
    return std::any_of(list.begin(), list.end(),
                       [&](const PaintingPicture& p) { return p.Id == id; });
}

}  // namespace

void DataUser::NewData() {
    // Starting from a fresh record empties the lists, so a second call does not append the same
    // ids again.
    dataSave = DataSaveUser{};
    dataSave.isNoAd = false;
    dataSave.startTime = std::chrono::system_clock::now();
    dataSave.startTimeString = GeneralDateTime(dataSave.startTime);
    dataSave.isVibrationOn = true;
    dataSave.isMusicOn = true;
    dataSave.isSoundOn = true;

    int penToEarn = kNoPenToEarn;
    // A separate flag marks the first match, so the choice does not depend on comparing ids with
    // the "nothing left" value. With pens 1 and 2 unlocked and 3 and 4 play-to-earn, the list is
    // {1, 2}, pen 1 is selected and pen 3 is being earned.
    bool penChosen = false;
    for (const SkinContent& pen : Pens()) {
        if (pen.isUnlocked) {
            dataSave.ListPenUnlocked.push_back(pen.id);
        } else if (!penChosen && pen.unlockMethod == GameUnlockMethod::PlayGame) {
            penToEarn = pen.id;
            penChosen = true;
        }
    }
    int pictureToEarn = kNoPictureToEarn;
    bool pictureChosen = false;
    for (const PaintingPictureContent& picture : Pictures()) {
        if (picture.IsUnlocked) {
            dataSave.ListPaintingPictureUnlock.emplace_back(picture.Id, false, 0);
            engine::Log::Error("add new picture unlock : " + std::to_string(picture.Id));
        } else if (!pictureChosen && picture.UnlockMethod == GameUnlockMethod::PlayGame) {
            pictureToEarn = picture.Id;
            pictureChosen = true;
        }
    }
    // front() on an empty vector is undefined, so without an unlocked pen the record's default
    // selection stays.
    if (!dataSave.ListPenUnlocked.empty())
        dataSave.SelectedPenId = dataSave.ListPenUnlocked.front();
    dataSave.PenProcessingId = penToEarn;
    dataSave.PenProgressPercent = 0;
    dataSave.PictureProgressPercent = 0;
    dataSave.PictureProgressingId = pictureToEarn;
    SaveData();
}

void DataUser::SaveData() {
    DataManager::SaveData(GetName(), dataSave);
}

// With nothing stored, the record holds plain defaults and is not checked. Corrections to a stored
// record are made in memory and not saved here; their description is handed to the manager
// together with the block's name.
void DataUser::LoadData() {
    auto stored = DataManager::LoadData<DataSaveUser>(GetName());
    dataSave = stored.value_or(DataSaveUser{});
    if (!stored) return;
    if (std::string changes = BringIntoRange(dataSave); !changes.empty())
        DataManager::KeepCopyOfPartlyRead(GetName(), changes);
}

void DataUser::SetNoAd(bool isNoAd) {
    dataSave.isNoAd = isNoAd;
    SaveData();
}

void DataUser::SetMusic(bool isOn) {
    dataSave.isMusicOn = isOn;
    SaveData();
}

void DataUser::SetSound(bool isOn) {
    dataSave.isSoundOn = isOn;
    SaveData();
}

void DataUser::SetVibration(bool isOn) {
    dataSave.isVibrationOn = isOn;
    SaveData();
}

void DataUser::AddCollection(ModeType modeType, int index,
                             const std::function<void(bool)>& callback) {
    if (IsContainInCollection(modeType, index)) {
        callback(false);
        return;
    }
    // The entry is added and saved before the callback runs, so a listener that reads the
    // collection already finds it.
    dataSave.ListCollectionItems.emplace_back(modeType, index);
    SaveData();
    callback(true);
}

// Compares whole items through CollectionItem's ==, so that operator decides what counts as a
// duplicate.
bool DataUser::IsContainInCollection(ModeType modeType, int index) const {
    const auto& items = dataSave.ListCollectionItems;
    return std::find(items.begin(), items.end(), CollectionItem(modeType, index)) != items.end();
}

bool DataUser::IsUnlockPen(int id) const {
    const auto& list = dataSave.ListPenUnlocked;
    return std::find(list.begin(), list.end(), id) != list.end();
}

void DataUser::UnlockPen(int id) {
    if (IsUnlockPen(id)) return;
    dataSave.ListPenUnlocked.push_back(id);
    SaveData();
}

// The id is stored unchecked. If it is not an unlocked pen, BringIntoRange replaces it at the next
// load, provided the catalogue offers an unlocked one.
void DataUser::SetSelectedPen(int id) {
    dataSave.SelectedPenId = id;
    SaveData();
}

// An empty catalogue gives true, which makes the progress method stop early instead of unlocking
// something.
bool DataUser::IsAllSkinPlayToEarnUnlock() const {
    for (const SkinContent& pen : Pens()) {
        if (pen.unlockMethod == GameUnlockMethod::PlayGame && !IsUnlockPen(pen.id)) return false;
    }
    return true;
}

bool DataUser::IsAllPicturePlayToEarnUnlock() const {
    for (const PaintingPictureContent& picture : Pictures()) {
        if (picture.UnlockMethod == GameUnlockMethod::PlayGame && !picture.IsUnlocked &&
            !Listed(dataSave.ListPaintingPictureUnlock, picture.Id))
            return false;
    }
    return true;
}

void DataUser::UpdateCurrentPenUnlockProgress(const std::function<void(bool, int, int)>& callback) {
    if (IsAllSkinPlayToEarnUnlock()) {
        if (callback) callback(false, 0, 0);
        return;
    }
    // Percents are read into 0..100, so this stays far from overflow.
    dataSave.PenProgressPercent += 10;
    // From 80 the step gives 90, which is saved and reported; from 90 it gives 100 and goes on to
    // the unlock below.
    if (dataSave.PenProgressPercent < 100) {
        SaveData();
        if (callback) callback(false, dataSave.PenProcessingId, dataSave.PenProgressPercent);
        return;
    }
    // Kept aside because the loop below overwrites PenProcessingId, while the callback must name
    // the pen just earned.
    const int unlocked = dataSave.PenProcessingId;
    UnlockPen(unlocked);
    // The search has to follow UnlockPen, or it would find the pen just earned again. After the
    // last pen nothing is found, so id and percentage stay, and later calls end at the check on
    // top.
    for (const SkinContent& pen : Pens()) {
        if (pen.unlockMethod == GameUnlockMethod::PlayGame && !IsUnlockPen(pen.id)) {
            if (pen.id != kNoPenToEarn) {
                dataSave.PenProcessingId = pen.id;
                dataSave.PenProgressPercent = 0;
            }
            break;
        }
    }
    // Reports a fixed 100, because the counter may already be 0 for the next pen or may have
    // passed the mark, as 95 + 10 = 105 does.
    if (callback) callback(true, unlocked, 100);
    SaveData();
}

void DataUser::UpdateCurrentPictureUnlockProgress() {
    if (IsAllPicturePlayToEarnUnlock()) {
        engine::Log::Info("All picture unlocked");
        return;
    }
    dataSave.PictureProgressPercent += 10;
    if (dataSave.PictureProgressPercent < 100) {
        SaveData();
        return;
    }
    // The new entry starts as not done with index 0. It must be listed before the search below,
    // which skips listed pictures.
    UnlockPaintingPicture(PaintingPicture(dataSave.PictureProgressingId, false, 0));
    for (const PaintingPictureContent& picture : Pictures()) {
        if (picture.UnlockMethod == GameUnlockMethod::PlayGame && !picture.IsUnlocked &&
            !Listed(dataSave.ListPaintingPictureUnlock, picture.Id)) {
            if (picture.Id != kNoPictureToEarn) {
                // Percentage and id change together before one save, so the stored progress
                // belongs to the stored picture.
                dataSave.PictureProgressPercent = 0;
                dataSave.PictureProgressingId = picture.Id;
                SaveData();
                return;
            }
            break;
        }
    }
    engine::Log::Info("Unlock last picture !");
    // Still needed after UnlockPaintingPicture, which saves nothing when the picture was already
    // listed; the raised percentage would otherwise stay in memory.
    SaveData();
}

// Returns a copy, so changing the result does not touch the profile; SavePaintingPictureLevel is
// the way to update an entry.
PaintingPicture DataUser::GetDataPaintingPictureUnlocked(int assetId) const {
    for (const PaintingPicture& p : dataSave.ListPaintingPictureUnlock) {
        if (p.Id == assetId) return p;
    }
    return PaintingPicture(-1, false, 0);
}

void DataUser::UnlockPaintingPicture(const PaintingPicture& paintingPicture) {
    engine::Log::Error("Unlock Painting Picture " + std::to_string(paintingPicture.Id));
    // An existing entry is left alone, so unlocking a picture again does not reset its IsDone and
    // LastIndex.
    if (Listed(dataSave.ListPaintingPictureUnlock, paintingPicture.Id)) return;
    dataSave.ListPaintingPictureUnlock.push_back(paintingPicture);
    SaveData();
    engine::Log::Error("Unlock Painting Picture Done");
}

void DataUser::SavePaintingPictureLevel(int id, int lastIndex, bool isDone) {
    for (PaintingPicture& p : dataSave.ListPaintingPictureUnlock) {
        if (p.Id == id) {
            p.IsDone = isDone;
            p.LastIndex = lastIndex;
            SaveData();
            return;
        }
    }
}

void DataUser::SetActiveNotificationNewPen(bool isActive) {
    dataSave.IsNotificationNewPenOn = isActive;
    SaveData();
}

void DataUser::SetActiveNotificationNewPicture(bool isActive) {
    dataSave.IsNotificationNewPictureOn = isActive;
    SaveData();
}

}  // namespace game
