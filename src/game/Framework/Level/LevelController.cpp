#include "game/Framework/Level/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

// Every call into Level lives in this file: OnInit, UpdatePen, DisableLevel, Clear,
// DisableCurrentAction and the Icon renderer.

namespace game {

namespace {
const std::vector<LevelContent>& EmptyList() {
    static const std::vector<LevelContent> empty;
    return empty;
}
}  // namespace

void LevelController::Initiate() {
    engine::Ref<LevelController> self(this);
    DataLevel::SetLevelCountSource([self](ModeType mode) {
        // the level count is asked for after the controller may be gone
        LevelController* c = self.Get();
        return c ? c->GetCount(mode) : 0;
    });
}

void LevelController::Start() {
    StartRoutine(WaitForScreenAndSubscribe());
}

void LevelController::OnDestroy() {
    reviewListener_.Reset();
}

engine::Routine LevelController::WaitForScreenAndSubscribe() {
    // _levelData is not reset here: a level loaded earlier in this frame owns it.
    co_await engine::WaitUntil([] {
        return UIManager::HasInstance() && UIManager::Instance()->GetScreen<ScreenInGame>();
    });
    ScreenInGame* screen = UIManager::Instance()->GetScreen<ScreenInGame>();
    engine::Ref<LevelController> self(this);
    reviewListener_ = screen->OnShowReviewDone.Subscribe([self] {
        // the controller may be destroyed before the screen raises its event
        if (auto* c = self.Get()) c->OnShowReviewDone();
    });
    // The player's current level is the likely first load: its pictures are made while the
    // home screen shows.
    if (GameManager::HasInstance()) GameManager::Instance()->PrefetchCurrentLevel();
}

void LevelController::OnShowReviewDone() {
    // the player may leave the level before its review has been shown
    Level* live = level.Get();
    if (!live) return;
    live->gameObject()->SetActive(true);
    live->OnInit(_levelData.Type, _levelData.Id, _levelData.Sound);
    live->UpdatePen();
}

const LevelAsset* LevelController::FindAsset(ModeType modeType) const {
    for (const auto& asset : levelAssets)
        if (asset && asset->modeType == modeType) return asset.get();
    return nullptr;
}

void LevelController::PrefetchLevel(int levelId, ModeType modeType) {
    const LevelAsset* asset = FindAsset(modeType);
    if (!asset) return;
    const LevelContent& content = asset->GetLevel(levelId);
    if (!content.definition) return;
    LevelTemplateBuilder::Prefetch(*content.definition);
    prefetched_ = content.definition;
}

void LevelController::OnLevelLoad(int levelId, ModeType modeType) {
    DestroyCurrentLevel();
    const LevelAsset* asset = FindAsset(modeType);
    if (!asset) {
        engine::Log::Error("LevelController: no level catalogue for mode " + ToString(modeType));
        return;
    }
    const LevelContent& content = asset->GetLevel(levelId);
    // Pictures not made ahead are rasterised on the worker while this thread builds the
    // level's objects; the build takes each one as it gets to it.
    if (content.definition && content.definition != prefetched_)
        LevelTemplateBuilder::Prefetch(*content.definition);
    prefetched_.reset();
    engine::Transform* spawnedAt = PoolManager::Instance()->SpawnObject(
        content.level, engine::Vec3{0, 0, 0}, 0.f, tfLevelContainer.Get());
    engine::GameObject* go = spawnedAt ? spawnedAt->gameObject() : nullptr;
    Level* spawned = go ? go->GetComponent<Level>() : nullptr;
    if (!spawned) {
        engine::Log::Error("LevelController: the template \"" + content.level.name +
                           "\" gave no Level");
        if (go) engine::Destroy(go);
        return;
    }
    level = spawned;
    go->SetActive(false);
    // The level starts at the end of the preview; its coverage pieces are cut meanwhile.
    spawned->PrepareInBackground();
    _levelData.SetData(levelId, modeType, content.sound);
    engine::SpritePtr icon;
    // a level without an icon shows none
    if (auto* renderer = spawned->Icon.Get()) icon = renderer->sprite();
    if (UIManager::HasInstance())
        if (auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>())
            screen->SetData(icon, modeType, content.description);
}

void LevelController::EnableCurrentLevel(bool isEnable) {
    // the in-game screen can be shown before a level has been loaded
    Level* live = level.Get();
    if (!live) return;
    live->gameObject()->SetActive(isEnable);
    live->DisableCurrentAction(isEnable);
}

void LevelController::SetActiveLevel(bool) {
    // no level is loaded while the home screens are shown
    if (Level* live = level.Get()) live->gameObject()->SetActive(false);
}

void LevelController::DisableLevel() {
    // no level is loaded while the home screens are shown
    if (Level* live = level.Get()) live->DisableLevel();
}

void LevelController::DestroyCurrentLevel() {
    // no level is loaded while the home screens are shown
    if (Level* live = level.Get()) {
        live->DisableLevel();
        live->Clear();
        // Destroyed, not returned to the pool: a level is never reused. Its pictures go now:
        // the next level is usually built in this same frame.
        engine::ReleaseSprites(live->gameObject());
        engine::Destroy(live->gameObject());
        level.Reset();
    }
    if (UIManager::HasInstance()) UIManager::Instance()->HidePopup<PopupColor>();
}

void LevelController::UpdatePen() {
    // no level is loaded while the home screens are shown
    if (Level* live = level.Get()) live->UpdatePen();
}

const LevelContent* LevelController::GetLevelContent(int levelId, ModeType modeType) const {
    const LevelAsset* asset = FindAsset(modeType);
    return asset ? &asset->GetLevel(levelId) : nullptr;
}

int LevelController::GetCount(ModeType modeType) const {
    const LevelAsset* asset = FindAsset(modeType);
    return asset ? asset->GetCount() : 0;
}

const std::vector<LevelContent>& LevelController::GetListLevel(ModeType modeType) const {
    const LevelAsset* asset = FindAsset(modeType);
    return asset ? asset->levelsList : EmptyList();
}

engine::SpritePtr LevelController::GetSpriteCollection(ModeType modeType, int index) const {
    const LevelAsset* asset = FindAsset(modeType);
    if (!asset || index < 0 || index >= asset->GetCount() - 1) return nullptr;
    const LevelContent& content = asset->levelsList[index];
    if (content.spriteReview || !reviewSpriteLoader) return content.spriteReview;
    const std::string key = content.svgPath.empty() ? content.level.name : content.svgPath;
    auto& cached = loadedReviews_[key];
    if (!cached) cached = reviewSpriteLoader(content);
    return cached;
}

}  // namespace game
