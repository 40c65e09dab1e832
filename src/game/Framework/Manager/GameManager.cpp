#include "game/Framework/Manager/GameManager.h"
#include "game/_Game/Scripts/Level/LevelResume.h"

#include "engine/core/Log.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Level/LevelPictureController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

namespace {
const char* LevelKey(ModeType mode) {
    switch (mode) {
        case ModeType::RAINTBOW:
            return "rainbown_lv";
        case ModeType::HUGGY:
            return "huggy_lv";
        default:
            return nullptr;
    }
}

DataLevel* Progress() {
    auto* data = DataManager::Instance()->GetData<DataLevel>();
    if (!data) engine::Log::Error("GameManager: no DataLevel block in the data manager");
    return data;
}

ScreenInGame* InGameScreen() {
    if (!UIManager::HasInstance()) return nullptr;
    return UIManager::Instance()->GetScreen<ScreenInGame>();
}
}  // namespace

LevelController* GameManager::Controller() const {
    // without a controller of its own the singleton serves
    if (auto* c = levelController.Get()) return c;
    return LevelController::Instance();
}

LevelPictureController* GameManager::Pictures() const {
    // without a controller of its own the singleton serves
    if (auto* c = PictureController.Get()) return c;
    return LevelPictureController::Instance();
}

void GameManager::Startgame(ModeType modeType) {
    if (auto* screen = InGameScreen()) screen->SetActiveTapHint(true);
    currentMode = modeType;
    LoadCurrentLevel();
}

void GameManager::LoadLevel(ModeType modeType) {
    currentMode = modeType;
    LoadCurrentLevel();
}

void GameManager::LoadCurrentLevel() {
    DataLevel* progress = Progress();
    const int current = progress ? progress->GetCurrentLevel(currentMode) : 1;
    LoadLevel(current);
    const int stored = GetLevelByMode(currentMode);
    if (stored == 0)
        SetLevelByMode(currentMode, 1);
    else if (current + 1 > stored)
        SetLevelByMode(currentMode, current + 1);
}

void GameManager::LoadLevel(int level) {
    levelAdvanced_ = false;
    Controller()->OnLevelLoad(level, currentMode);
}

int GameManager::GetLevelByMode(ModeType modeType) const {
    const char* key = LevelKey(modeType);
    return key ? GamePrefs::Store().GetInt(key, 0) : 0;
}

void GameManager::SetLevelByMode(ModeType modeType, int level) {
    const char* key = LevelKey(modeType);
    if (!key) return;
    auto& store = GamePrefs::Store();
    store.SetInt(key, level);
    // A failed commit logs itself and stays pending for the next one.
    (void)store.Save();
}

void GameManager::NextLevel() {
    if (!levelAdvanced_) AdvanceLevel();
    LoadCurrentLevel();
}

void GameManager::AdvanceLevel() {
    if (DataLevel* progress = Progress()) {
        progress->UpdateLevel(currentMode);
        // The next level loads after the completion screens: its pictures are made meanwhile.
        PrefetchCurrentLevel();
    }
    // Finished or skipped: the place inside the old level is no longer wanted.
    LevelResume::Clear();
    levelAdvanced_ = true;
}

void GameManager::PrefetchCurrentLevel() {
    LevelController* controller = levelController.Get();
    if (!controller && LevelController::HasInstance()) controller = LevelController::Instance();
    DataLevel* progress =
        DataManager::HasInstance() ? DataManager::Instance()->GetData<DataLevel>() : nullptr;
    if (controller && progress)
        controller->PrefetchLevel(progress->GetCurrentLevel(currentMode), currentMode);
}

void GameManager::SaveCurrentDoneLevel() {
    if (DataLevel* progress = Progress()) progress->ClearCurrentLevel(currentMode);
}

void GameManager::SetActiveLevel(bool) {
    Controller()->SetActiveLevel(false);
}

void GameManager::LoadPictureLevel(const PaintingPictureContent& content) {
    // The drawing level is put aside (the album button disabled it), not destroyed, and its
    // confirm button is left as it was: closing the album brings the level back exactly where
    // the player left it.
    Pictures()->LoadLevel(content);
}

void GameManager::LoadPictureLevelWhenReady(const PaintingPictureContent& content) {
    Pictures()->LoadLevelWhenReady(content);
}

void GameManager::PreparePictureLevel(const PaintingPictureContent& content) {
    Pictures()->Prepare(content);
}

bool GameManager::IsOpeningPictureLevel() const {
    return Pictures()->IsOpening();
}

void GameManager::DestroyCurrentLevel() {
    Controller()->DestroyCurrentLevel();
}

void GameManager::ReloadCurrentLevel() {
    LevelController* controller = Controller();
    if (controller->IsExistLevel()) {
        controller->EnableCurrentLevel(true);
        return;
    }
    LoadCurrentLevel();
    if (auto* screen = InGameScreen()) screen->ShowReviewImage();
}

void GameManager::EnableCurrentLevel(bool isEnable) {
    Controller()->EnableCurrentLevel(isEnable);
}

}  // namespace game
