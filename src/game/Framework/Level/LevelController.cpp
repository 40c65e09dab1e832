#include "game/Framework/Level/LevelController.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/Pool/SpawnPool.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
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
    building_.reset();
    retiredPenSprites_.clear();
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
    // A build the worker kept from ending during the preview ends now, waiting for what is
    // left: the level starts when the preview says, as a level built in one frame would.
    if (building_) {
        StopRoutine(buildRoutine_);
        building_->Finish();
        CompleteBuild();
    }
    awaitingStart_ = false;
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
    awaitingStart_ = true;
    ScreenInGame* screen =
        UIManager::HasInstance() ? UIManager::Instance()->GetScreen<ScreenInGame>() : nullptr;
    const engine::Prefab prefab = SpawnPool::Resolve(content.level);
    if (auto definition = LevelTemplateBuilder::DefinitionOf(prefab)) {
        _levelData.SetData(levelId, modeType, content.sound);
        building_ = LevelTemplateBuilder::Plan(definition, tfLevelContainer.Get(), true);
        pending_ = building_->root()->GetComponent<Level>();
        buildTemplate_ = prefab;
        pictureShown_ = false;
        enableWhenBuilt_ = false;
        // Its first slice runs now, in this frame.
        buildRoutine_ = StartRoutine(BuildOverFrames());
        // Until the build has made the preview's picture the screen shows none, not the last
        // level's.
        // (The first slice may have completed the build: the level is then the loaded one.)
        engine::SpritePtr icon;
        if (Level* l = GetLoadedOrBuildingLevel())
            if (auto* renderer = l->Icon.Get()) icon = renderer->sprite();
        if (screen) screen->SetData(icon, modeType, content.description);
        return;
    }
    engine::Transform* spawnedAt = PoolManager::Instance()->SpawnObject(
        content.level, engine::Vec3{0, 0, 0}, 0.f, tfLevelContainer.Get());
    Level* spawned = TakeSpawned(spawnedAt, content.level.name);
    if (!spawned) return;
    _levelData.SetData(levelId, modeType, content.sound);
    engine::SpritePtr icon;
    // a level without an icon shows none
    if (auto* renderer = spawned->Icon.Get()) icon = renderer->sprite();
    if (screen) screen->SetData(icon, modeType, content.description);
}

Level* LevelController::TakeSpawned(engine::Transform* spawnedAt, const std::string& templateName) {
    engine::GameObject* go = spawnedAt ? spawnedAt->gameObject() : nullptr;
    Level* spawned = go ? go->GetComponent<Level>() : nullptr;
    if (!spawned) {
        engine::Log::Error("LevelController: the template \"" + templateName + "\" gave no Level");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    level = spawned;
    go->SetActive(false);
    // The level starts at the end of the preview; its coverage pieces are cut meanwhile.
    spawned->PrepareInBackground();
    return spawned;
}

engine::Routine LevelController::BuildOverFrames() {
    while (LevelBuild* build = building_.get()) {
        const bool done = build->Advance(buildSliceMs);
        // The first step makes the preview's picture.
        if (!pictureShown_ && build->StepsRun() > 0) {
            pictureShown_ = true;
            Level* l = pending_.Get();
            engine::SpriteRenderer* icon = l ? l->Icon.Get() : nullptr;
            if (UIManager::HasInstance())
                if (auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>())
                    screen->SetReviewSprite(icon ? icon->sprite() : nullptr);
        }
        if (done) {
            CompleteBuild();
            co_return;
        }
        // its scene took the half-built level away
        if (!build->root()) {
            building_.reset();
            pending_.Reset();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void LevelController::CompleteBuild() {
    std::unique_ptr<LevelBuild> build = std::move(building_);
    pending_.Reset();
    // an unfinished build (its root destroyed from outside) goes with the pointer
    if (!build || !build->Done()) return;
    engine::GameObject* root = build->Release();
    engine::Transform* spawnedAt = PoolManager::Instance()->SpawnBuilt(
        buildTemplate_, root, engine::Vec3{0, 0, 0}, 0.f, tfLevelContainer.Get());
    if (!spawnedAt) engine::Destroy(root);
    if (!TakeSpawned(spawnedAt, buildTemplate_.name)) return;
    // The in-game screen shows the level under its preview when it is shown itself.
    if (enableWhenBuilt_) EnableCurrentLevel(true);
    // The preview may show the regions' colour symbols: now there are regions to show.
    if (UIManager::HasInstance())
        if (auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>())
            screen->RefreshReviewSymbols();
}

void LevelController::RetireSprites(engine::GameObject* root) {
    std::set<const engine::Sprite*> pen;
    for (auto* control : root->GetComponentsInChildren<PenControl>(true))
        for (auto* r : control->GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (r->sprite()) {
                pen.insert(r->sprite().get());
                retiredPenSprites_.push_back(r->sprite());
            }
    // The rest goes in this frame, before the next level takes its pictures: kept over the next
    // frames, two levels' pictures were resident together (and in the autoplay's per-level
    // reading). Only the page freeing, which took milliseconds, is left to the worker.
    std::vector<engine::SpritePtr> rest;
    for (auto* r : root->GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (r->sprite() && !pen.count(r->sprite().get())) rest.push_back(r->sprite());
    for (auto* m : root->GetComponentsInChildren<engine::SpriteMask>(true))
        if (m->sprite) rest.push_back(m->sprite);
    engine::ReleaseSprites(root);
    engine::DropSprites(rest);
    if (!retiredPenSprites_.empty() &&
        !engine::Engine::Instance().routines().IsRunning(releaseRoutine_))
        releaseRoutine_ = StartRoutine(ReleaseRetiredSprites());
}

engine::Routine LevelController::ReleaseRetiredSprites() {
    // The pen's pictures wait until the next level has started: it is usually the same pen, and
    // takes them from the sprite cache while they live.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + kKeepRetiredSeconds;
    auto penWaits = [this, until] {
        return (building_ || awaitingStart_) &&
               engine::Time::realtimeSinceStartupAsDouble() < until;
    };
    co_await engine::NextFrame{};
    co_await engine::WaitWhile(penWaits);
    engine::DropSprites(retiredPenSprites_);
}

bool LevelController::IsLoadPending() const {
    return building_ != nullptr || !retiredPenSprites_.empty();
}

void LevelController::EnableCurrentLevel(bool isEnable) {
    // A level still being built is shown (or not) as asked once it is complete.
    if (building_) enableWhenBuilt_ = isEnable;
    // the in-game screen can be shown before a level has been loaded
    Level* live = level.Get();
    if (!live) return;
    live->gameObject()->SetActive(isEnable);
    live->DisableCurrentAction(isEnable);
}

void LevelController::SetActiveLevel(bool) {
    enableWhenBuilt_ = false;
    // no level is loaded while the home screens are shown
    if (Level* live = level.Get()) live->gameObject()->SetActive(false);
}

void LevelController::DisableLevel() {
    // no level is loaded while the home screens are shown
    if (Level* live = level.Get()) live->DisableLevel();
}

void LevelController::DestroyCurrentLevel() {
    if (building_) {
        // an unfinished build takes its half-built level with it
        StopRoutine(buildRoutine_);
        building_.reset();
        pending_.Reset();
    }
    awaitingStart_ = false;
    // no level is loaded while the home screens are shown
    if (Level* live = level.Get()) {
        live->DisableLevel();
        live->Clear();
        // Destroyed, not returned to the pool: a level is never reused. Its pictures are freed
        // over the next frames (RetireSprites).
        RetireSprites(live->gameObject());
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
