#include "game/_Game/Scripts/Ui/Item/LevelSelectUIItem.h"
#include "game/_Game/Scripts/CaptureHelper/LapseStore.h"
#include "game/_Game/Scripts/Ui/PopupTimeLapse.h"

#include <string>

#include "engine/core/ExpectAlive.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLoader.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"
#include "game/_Game/Scripts/Ui/PopupUnlockLevel.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/services/ads/AdsManager.h"

namespace game {
namespace {

// Pixel width the sketch is rasterised at when the catalogue carries no sprite: about the
// cell's size on a 1080-wide phone screen.
constexpr int kSketchPixels = 512;

DataLevel* Progress() {
    DataLevel* progress = DataManager::Instance()->GetData<DataLevel>();
    if (!progress)
        engine::Log::Error("LevelSelectUIItem: no DataLevel block; levels read as locked");
    return progress;
}

engine::SpritePtr SketchOf(const LevelContent& content) {
    if (content.spriteSketch) return content.spriteSketch;
    if (content.svgPath.empty()) return nullptr;
    return engine::SpriteLoader::FromSvg(engine::FileSystem::AssetPath(content.svgPath),
                                         kSketchPixels, 100.f, {0.5f, 0.5f}, "strokes", true);
}

void Show(const engine::Ref<engine::UIImage>& image, bool visible) {
    if (auto* img = engine::ExpectAlive(image, "a LevelSelectUIItem image"))
        img->gameObject()->SetActive(visible);
}

}  // namespace

void LevelSelectUIItem::Awake() {
    BindButtons();
}

void LevelSelectUIItem::OnDestroy() {
    play_ = {};
    unlock_ = {};
    watch_ = {};
}

void LevelSelectUIItem::BindButtons() {
    engine::Ref<LevelSelectUIItem> self(this);
    auto bind = [](Binding& binding, const engine::Ref<engine::Button>& button, auto handler) {
        if (binding.button.Get() == button.Get()) return;
        binding = {};
        if (auto* b = engine::ExpectAlive(button, "a LevelSelectUIItem button")) {
            b->onClick.RemoveAllListeners();
            binding.button = button;
            binding.id = b->onClick.Subscribe(handler);
        }
    };
    bind(play_, _btnPlay, [self] {
        // the item may be gone by the time this callback runs
        if (auto* s = self.Get()) s->ClickPlay();
    });
    bind(unlock_, _btnUnlock, [self] {
        // the item may be gone by the time this callback runs
        if (auto* s = self.Get()) s->ClickUnlock();
    });
    bind(watch_, _btnWatch, [self] {
        // the item may be gone by the time this callback runs
        if (auto* s = self.Get()) s->ClickWatch();
    });
}

void LevelSelectUIItem::ClickWatch() {
    if (!_modeContent) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioType::CLICK);
    PopupTimeLapse::Watch(_modeContent->modeType, _index);
}

void LevelSelectUIItem::SetData(const game::ModeContent* modeContent, int index, bool show) {
    if (!modeContent || !show) {
        gameObject()->SetActive(false);
        return;
    }
    // Cells built before their buttons were wired (a scene that sets fields after adding the
    // component) are bound here.
    BindButtons();
    gameObject()->SetActive(true);
    _modeContent = *modeContent;
    _index = index;

    DataLevel* progress = Progress();
    const ModeType mode = modeContent->modeType;
    if (auto* lock = engine::ExpectAlive(_goLock, "LevelSelectUIItem._goLock"))
        lock->SetActive(!(progress && progress->IsLevelUnlocked(mode, index)));

    Show(_imgSketch, false);
    Show(_imgUserPaint, false);
    const bool cleared = progress && progress->IsLevelCleared(mode, index);
    if (cleared) {
        LoadImageFromSavePath();
    } else {
        LoadSketchImage();
    }
    if (auto* watch = engine::ExpectAlive(_btnWatch, "LevelSelectUIItem._btnWatch"))
        watch->gameObject()->SetActive(cleared && LapseStore::Exists(mode, index));
    if (auto* number = engine::ExpectAlive(_txtLevelNumber, "LevelSelectUIItem._txtLevelNumber"))
        number->set_text(std::to_string(index));
}

void LevelSelectUIItem::LoadImageFromSavePath() {
    if (!_modeContent) return;
    std::optional<engine::Image> picture =
        CaptureHelper::LoadUserPaint(_modeContent->modeType, _index);
    if (picture) {
        sprite = engine::SpriteLoader::FromImage(
            *picture, 100.f, {0.5f, 0.5f}, CaptureHelper::SaveName(_modeContent->modeType, _index));
        texture = sprite ? sprite->texture : nullptr;
    }
    if (picture && sprite) {
        if (auto* img = engine::ExpectAlive(_imgUserPaint, "LevelSelectUIItem._imgUserPaint")) {
            img->sprite = sprite;
            img->gameObject()->SetActive(true);
        }
        return;
    }
    // A missing or damaged capture (already logged by the store) shows the sketch.
    texture = nullptr;
    sprite = nullptr;
    Show(_imgUserPaint, false);
    LoadSketchImage();
}

void LevelSelectUIItem::LoadSketchImage() {
    if (!_modeContent) return;
    const ModeType mode = _modeContent->modeType;
    const LevelContent* content = LevelController::Instance()->GetLevelContent(_index, mode);
    engine::SpritePtr sketch = content ? SketchOf(*content) : nullptr;
    if (!content || !sketch) {
        engine::Log::Error("CHECK 2");
        engine::Log::Info("failed to load sketch image" + ToString(mode) + std::to_string(_index));
        Show(_imgSketch, false);
        return;
    }
    if (auto* img = engine::ExpectAlive(_imgSketch, "LevelSelectUIItem._imgSketch")) {
        img->sprite = sketch;
        img->gameObject()->SetActive(true);
    }
}

void LevelSelectUIItem::ClickPlay() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
    if (!_modeContent || _modeContent->modeType == ModeType::COMINGSOON) return;
    engine::Ref<LevelSelectUIItem> self(this);
    auto play = [self] {
        // the item may be gone by the time this callback runs
        LevelSelectUIItem* s = self.Get();
        if (!s || !s->_modeContent) return;
        if (DataLevel* progress = Progress())
            progress->SetCurrentLevel(s->_modeContent->modeType, s->_index);
        if (auto* screen = UIManager::Instance()->GetScreen<ScreenSelectLevel>())
            screen->PlayMode(*s->_modeContent);
    };
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get())
        ads->ShowAdUnit(play, "click_level_item", nullptr, false);
    else
        play();
}

void LevelSelectUIItem::ClickUnlock() {
    AudioManager::Instance()->PlaySound(AudioType::CLICK);
    auto* popup = UIManager::Instance()->GetPopup<PopupUnlockLevel>();
    if (!popup) {
        // Announcing a popup that never opens would hide the list's ad cells for good.
        engine::Log::Error("LevelSelectUIItem: PopupUnlockLevel is not registered; the lock stays");
        return;
    }
    // no ad services in this scene (tests, tools): the game goes on without ads
    if (auto* ads = AdsManager::instance.Get()) ads->RaisePopupShow(true);
    UIManager::Instance()->ShowPopup<PopupUnlockLevel>();
    engine::Ref<LevelSelectUIItem> self(this);
    popup->SetCallbackAction([self] {
        // the item may be gone by the time this callback runs
        LevelSelectUIItem* s = self.Get();
        if (!s || !s->_modeContent) return;
        s->HandleUnlock();
        if (DataLevel* progress = Progress())
            progress->SetCurrentLevel(s->_modeContent->modeType, s->_index);
        if (auto* screen = UIManager::Instance()->GetScreen<ScreenSelectLevel>())
            screen->PlayMode(*s->_modeContent);
    });
}

void LevelSelectUIItem::HandleUnlock() {
    if (!_modeContent) return;
    if (DataLevel* progress = Progress()) progress->UnlockLevel(_modeContent->modeType, _index);
    if (auto* lock = engine::ExpectAlive(_goLock, "LevelSelectUIItem._goLock"))
        lock->SetActive(false);
}

}  // namespace game
