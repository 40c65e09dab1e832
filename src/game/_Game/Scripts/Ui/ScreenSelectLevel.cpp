#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"

#include <string>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"

namespace game {

void ScreenSelectLevel::OnInit() {
    ScreenBase::OnInit();
    if (auto* cell = engine::ExpectAlive(_cellItem, "ScreenSelectLevel._cellItem");
        cell && cell->gameObject()->activeSelf())
        cell->gameObject()->SetActive(false);
    if (auto* native = engine::ExpectAlive(_goNative, "ScreenSelectLevel._goNative");
        native && native->activeSelf())
        native->SetActive(false);
    LoadLevels();
    engine::Ref<ScreenSelectLevel> self(this);
    if (auto* b = engine::ExpectAlive(_btnSetting, "ScreenSelectLevel._btnSetting")) {
        b->onClick.RemoveAllListeners();
        settingListener_ = b->onClick.Subscribe([self] {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->ClickSetting();
        });
    }
    popupShowListener_.Reset();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) {
        popupShowListener_ = ads->OnPopupShow.Subscribe([self](bool showing) {
            // the screen may be gone by the time this callback runs
            if (auto* s = self.Get()) s->HandlePopupShow(showing);
        });
    }
}

void ScreenSelectLevel::OnDestroy() {
    popupShowListener_.Reset();
    settingListener_.Reset();
}

void ScreenSelectLevel::OnShow() {
    ScreenBase::OnShow();
    LoadLevels();
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* direct = GoogleMobileAdsManager::instance.Get()) direct->LoadBannerAds(false);
    SetShowNative(true);
}

void ScreenSelectLevel::OnHide() {
    ScreenBase::OnHide();
    engine::Log::Error("hide native " + std::to_string(_nativeCells.size()));
    SetShowNative(false);
}

void ScreenSelectLevel::LoadLevels() {
    const ModeContent* modeContent = nullptr;
    if (auto modes = DataManager::Instance()->GetAsset<ModeAsset>())
        modeContent = modes->GetModeContentByMode(kMode);
    else
        engine::Log::Error("ScreenSelectLevel: no ModeAsset; every cell stays hidden");
    const std::vector<LevelContent>& levels = LevelController::Instance()->GetListLevel(kMode);
    const size_t count = levels.size();

    LevelSelectUIItem* cellTemplate = engine::ExpectAlive(_cellItem, "ScreenSelectLevel._cellItem");
    engine::Transform* cellParent = cellTemplate ? cellTemplate->transform()->parent() : nullptr;
    engine::GameObject* nativeTemplate =
        engine::ExpectAlive(_goNative, "ScreenSelectLevel._goNative");
    engine::Transform* nativeParent =
        nativeTemplate ? nativeTemplate->transform()->parent() : cellParent;
    if (_levelList.size() < count && (!cellTemplate || !_cellItemPrefab)) {
        engine::Log::Error(
            "ScreenSelectLevel: no cell template (set _cellItem and _cellItemPrefab); the list "
            "stays empty");
        return;
    }
    while (_levelList.size() < count) {
        auto* cell = engine::InstantiateAs<LevelSelectUIItem>(_cellItemPrefab, cellParent);
        if (!cell) {
            engine::Log::Error("ScreenSelectLevel: the cell template \"" + _cellItemPrefab.name +
                               "\" has no LevelSelectUIItem; the list stops here");
            break;
        }
        _levelList.emplace_back(cell);
        if (_levelList.size() % kLevelsPerAdCell != 0) continue;
        if (!_goNativePrefab) continue;
        if (engine::GameObject* ad = engine::Instantiate(_goNativePrefab, nativeParent)) {
            ad->SetActive(isShowing);
            _nativeCells.emplace_back(ad);
        }
    }
    for (size_t n = 1; n <= _levelList.size(); ++n)
        // cells go only with the screen's list
        if (auto* cell = _levelList[n - 1].Get())
            cell->SetData(modeContent, static_cast<int>(n), n <= count);
}

void ScreenSelectLevel::PlayMode(const ModeContent& modeContent) {
    OnHide();
    // A catalogue loaded without clips has no music to switch to; the current music goes on.
    if (modeContent.musicMode)
        AudioManager::Instance()->PlayMusic(modeContent.musicMode, 1.f, true);
    GameManager::Instance()->Startgame(modeContent.modeType);
    if (auto* inGame = UIManager::Instance()->ShowScreen<ScreenInGame>()) inGame->ShowReviewImage();
}

bool ScreenSelectLevel::OnBack() {
    if (!isShowing) return false;
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
    OnHide();
    GameManager::Instance()->Startgame(GameManager::Instance()->GetCurrentMode());
    if (auto* inGame = UIManager::Instance()->ShowScreen<ScreenInGame>()) inGame->ShowReviewImage();
    return true;
}

void ScreenSelectLevel::SetShowNative(bool isShow) {
    for (auto& cell : _nativeCells)
        // native cells go only with the screen's list
        if (auto* go = cell.Get()) go->SetActive(isShow);
}

void ScreenSelectLevel::ClickSetting() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
    UIManager* ui = UIManager::Instance();
    if (!ui->GetPopup<PopupSetting>()) {
        // Announcing a popup that never opens would hide the ad cells until the next one.
        engine::Log::Info("ScreenSelectLevel: PopupSetting is not available in this build");
        return;
    }
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) ads->RaisePopupShow(true);
    ui->ShowPopup<PopupSetting>();
}

void ScreenSelectLevel::HandlePopupShow(bool isShowingPopup) {
    if (!isShowing) return;
    // no ad services in this scene (tests, tools): the game goes on without ads
    auto* direct = GoogleMobileAdsManager::instance.Get();
    // no ad services in this scene (tests, tools): the game goes on without ads
    auto* ads = AdsManager::instance.Get();
    if (isShowingPopup) {
        if (direct) direct->DestroyBanner();
        if (ads) {
            ads->HideMRECs(false);
            ads->HideBanner();
        }
        SetShowNative(false);
        return;
    }
    if (direct) direct->LoadBannerAds(false);
    SetShowNative(true);
}

}  // namespace game
