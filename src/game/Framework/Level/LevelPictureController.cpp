/*
 * Opens album pictures one at a time, either at once or after their sprites have been prepared.
 * Prepare fills _preparation, LoadLevelWhenReady waits on it in a routine when it is not ready
 * yet, and LoadLevel uses it up, so both ways end in the same load. That load replaces the level
 * first and hands the old picture's sprites to a second routine to be let go.
 */
#include "game/Framework/Level/LevelPictureController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"

namespace game {

void LevelPictureController::LoadLevel(const PaintingPictureContent& content) {
    // no picture is open yet
    if (PaintingPictureLevel* old = _level.Get()) old->DestroyLevel();
    _level.Reset();
    // The last picture's sprites are still held during this call, so a picture that is opened
    // again finds them alive; letting them go earlier would lose that.
    auto* level = engine::InstantiateAs<PaintingPictureLevel>(content.Level, _container.Get());
    if (!level) {
        engine::Log::Error("LevelPictureController: picture " + std::to_string(content.Id) + " (" +
                           content.path + ") has no playable template; not opened");
        return;
    }
    _level = level;
    // A preparation made for another file is not applied, but it is dropped below all the same.
    if (_preparation.file == PaintingPictureTemplates::FileOf(content))
        PaintingPictureTemplates::UsePieces(*level, _preparation);
    _preparation = {};
    // Freeing the last picture's pixels costs a few milliseconds: not on this frame, which
    // builds the new picture.
    StartRoutine(ReleaseNextFrame(std::move(_lastPictureSprites)));
    _lastPictureSprites.clear();
    for (auto* sr : level->GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (sr->sprite()) _lastPictureSprites.push_back(sr->sprite());
    level->SetId(content.Id);
    level->Initialized();
    const DataUser* user = DataManager::Instance()->GetData<DataUser>();
    const PaintingPicture record =
        user ? user->GetDataPaintingPictureUnlocked(content.Id) : PaintingPicture(-1, false, 0);
    // A stored index outside the picture (a damaged save) resumes at the nearest real layer.
    const int count = level->LayerCount();
    // With 5 layers, a LastIndex of 9 gives 5, -1 gives 0 and 3 stays 3; a finished picture gives
    // 5 whatever its index.
    level->LoadLevel(record.IsDone ? count : std::clamp(record.LastIndex, 0, count));
    UIManager::Instance()->HideScreen<ScreenPaintingAlbum>();
}

void LevelPictureController::Prepare(const PaintingPictureContent& content) {
    // Asking again for the same file keeps the work already started instead of restarting it.
    if (_preparation.file.empty() || _preparation.file != PaintingPictureTemplates::FileOf(content))
        _preparation = PaintingPictureTemplates::Prepare(content);
}

void LevelPictureController::LoadLevelWhenReady(const PaintingPictureContent& content) {
    // The waiting routine tests the shared _preparation, so left running it would open its old
    // picture as soon as the new one's preparation was ready.
    StopRoutine(_opening);
    Prepare(content);
    if (_preparation.Ready()) {
        LoadLevel(content);
        return;
    }
    _opening = StartRoutine(OpenWhenReady(content));
}

// Takes the content by value: the routine outlives the call that started it, and a reference could
// dangle by the time the wait ends.
engine::Routine LevelPictureController::OpenWhenReady(PaintingPictureContent content) {
    auto ready = [this] { return _preparation.Ready(); };
    co_await engine::WaitUntil(ready);
    const auto* album = UIManager::Instance()->GetScreen<ScreenPaintingAlbum>();
    if (!album || !album->isShowing) {
        engine::Log::Info("LevelPictureController: the album was left before picture " +
                          std::to_string(content.Id) + " was ready; not opened");
        co_return;
    }
    LoadLevel(content);
}

bool LevelPictureController::IsOpening() const {
    return engine::Engine::Exists() && engine::Engine::Instance().routines().IsRunning(_opening);
}

engine::Routine LevelPictureController::ReleaseNextFrame(std::vector<engine::SpritePtr> sprites) {
    co_await engine::NextFrame();
    sprites.clear();
}

}  // namespace game
