#include "game/Framework/Level/LevelPictureController.h"

#include <algorithm>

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
    auto* level = engine::InstantiateAs<PaintingPictureLevel>(content.Level, _container.Get());
    if (!level) {
        engine::Log::Error("LevelPictureController: picture " + std::to_string(content.Id) + " (" +
                           content.path + ") has no playable template; not opened");
        return;
    }
    _level = level;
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
    level->LoadLevel(record.IsDone ? count : std::clamp(record.LastIndex, 0, count));
    UIManager::Instance()->HideScreen<ScreenPaintingAlbum>();
}

}  // namespace game
