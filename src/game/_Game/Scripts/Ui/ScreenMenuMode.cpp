#include "game/_Game/Scripts/Ui/ScreenMenuMode.h"

#include <exception>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/PopupSetting.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/services/ads/AdsManager.h"

namespace game {

void ScreenMenuMode::OnInit() {
    ScreenBase::OnInit();
    ListItems.clear();
    Gen();
    if (auto* button = engine::ExpectAlive(_settingButton, "ScreenMenuMode._settingButton")) {
        engine::Ref<ScreenMenuMode> self(this);
        settingListener_ = button->onClick.Subscribe([self] {
            // the screen may be gone by the time this callback runs
            ScreenMenuMode* menu = self.Get();
            if (!menu) return;
            AudioManager::Instance()->PlaySound(AudioType::CLICK);
            // no ad services in this scene (tests, tools): the game goes on without ads
            if (auto* ads = AdsManager::instance.Get()) ads->OnPopupShow.Invoke(true);
            UIManager::Instance()->ShowPopup<PopupSetting>();
            if (auto* b =
                    engine::ExpectAlive(menu->_settingButton, "ScreenMenuMode._settingButton")) {
                engine::Tweens::Kill(b);
                b->transform()->set_localScale({0.5f, 0.5f, 0.5f});
                engine::Tweens::DOScale(b->transform(), 1.f, 0.35f)->SetEase(engine::Ease::OutBack);
            }
        });
    }
}

void ScreenMenuMode::OnShow() {
    ScreenBase::OnShow();
    if (auto* l = engine::ExpectAlive(logo, "ScreenMenuMode.logo")) {
        engine::Tweens::DOAnchorPosY(l, 45.f, 0.4f);
    }
    AudioManager::Instance()->PlayMusic(AudioType::BG_MUSIC, 1.f, true);
    if (ListItems.empty()) {
        Gen();
        return;
    }
    for (auto& card : ListItems)
        // cards go only with the menu
        if (auto* c = card.Get()) c->AnimShow();
    _isBlockedUpdate = false;
}

void ScreenMenuMode::OnHide() {
    ScreenBase::OnHide();
    if (auto* l = engine::ExpectAlive(logo, "ScreenMenuMode.logo")) l->anchoredPosition.y = 500;
    _isBlockedUpdate = true;
}

void ScreenMenuMode::Gen() {
    BuildCards(true);
    if (ListItems.empty()) GenNormal();
}

void ScreenMenuMode::GenNormal() {
    BuildCards(false);
}

void ScreenMenuMode::BuildCards(bool guarded) {
    auto modes = DataManager::Instance()->GetAsset<ModeAsset>();
    if (!modes) {
        engine::Log::Error("ScreenMenuMode: no ModeAsset in the data manager; no cards");
        return;
    }
    for (const ModeContent& content : modes->ListModes) {
        try {
            ItemMode* card = engine::InstantiateAs<ItemMode>(tfItemMode, tfContainer.Get());
            if (!card) {
                // Without the guard there is nobody to report to but the log either.
                engine::Log::Error("ScreenMenuMode: the card template \"" + tfItemMode.name +
                                   "\" gave no ItemMode");
                if (guarded) return;
                continue;
            }
            card->SetData(content, true, this);
            ListItems.emplace_back(card);
        } catch (const std::exception& e) {
            if (!guarded) throw;
            engine::Log::Error(std::string("ScreenMenuMode: building the cards failed: ") +
                               e.what());
            return;
        }
    }
}

std::vector<ModeContent> ScreenMenuMode::GetListMode() const {
    std::vector<ModeContent> result;
    for (const auto& ref : ListItems) {
        // cards go only with the menu
        const ItemMode* card = ref.Get();
        if (!card) continue;
        bool seen = false;
        for (const auto& m : result) seen = seen || m.modeType == card->modeContent.modeType;
        if (!seen) result.push_back(card->modeContent);
    }
    return result;
}

void ScreenMenuMode::PlayMode(const ModeContent& modeContent) {
    OnHide();
    AudioManager::Instance()->PlayMusic(modeContent.musicMode, 1.f, true);
    GameManager::Instance()->Startgame(modeContent.modeType);
    if (auto* inGame = UIManager::Instance()->ShowScreen<ScreenInGame>()) inGame->ShowReviewImage();
}

void ScreenMenuMode::Update() {
    // Selection runs while the menu is shown: _isBlockedUpdate is false from the OnShow that
    // found cards until the next OnHide.
    if (_isBlockedUpdate || !isShowing) return;
    const float now = engine::Time::time();
    if (now < _targetUpdateTime) return;
    _targetUpdateTime = now + _fixedUpdateTime;
    SelectedFirst();
}

void ScreenMenuMode::SelectedFirst() {
    engine::RectTransform* point = engine::ExpectAlive(_rectPoint, "ScreenMenuMode._rectPoint");
    engine::Canvas* canvas = point ? engine::Canvas::RootOf(point) : nullptr;
    if (!canvas) return;
    engine::Vec2 corners[4];
    point->GetWorldCorners(corners);
    const engine::Vec2 screen = canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
    // The hit may be a part of the card (its icon, its frame): the card is the nearest
    // ancestor with an ItemMode.
    engine::GameObject* hit = engine::EventSystem::RaycastAt(screen);
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (auto* card = t->gameObject()->GetComponent<ItemMode>()) {
            ZoomIn(card);
            return;
        }
    }
}

void ScreenMenuMode::ZoomIn(ItemMode* item) {
    if (!item) return;
    selected = item;
    for (auto& ref : ListItems) {
        // cards go only with the menu
        ItemMode* card = ref.Get();
        if (!card) continue;
        if (card == item)
            card->ZoomIn();
        else
            card->ZoomOut();
    }
}

void ScreenMenuMode::OnButtonSettingClicked() {
    AudioManager::Instance()->PlayOnceShot(AudioType::CLICK);
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) ads->OnPopupShow.Invoke(true);
    UIManager::Instance()->ShowPopup<PopupSetting>();
}

}  // namespace game
