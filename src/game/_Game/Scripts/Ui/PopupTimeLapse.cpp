/*
 * Replays a stored recording by building a temporary TimeLapse object and filming it with its own
 * camera. Watch finds the popup and calls Play, which loads the recording, creates the player and
 * camera and shows the first picture; Update then calls ShowFrame at a fixed pace. Each picture is
 * read back from the camera's texture into a new sprite for the film image. Stop removes the
 * player and is shared by restarting, hiding and destruction.
 */
#include "game/_Game/Scripts/Ui/PopupTimeLapse.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteLoader.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/CaptureHelper/LapseStore.h"
#include "game/_Game/Scripts/Level/TimeLapse.h"

namespace game {

bool PopupTimeLapse::Watch(ModeType mode, int number) {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    PopupTimeLapse* popup = ui ? ui->GetPopup<PopupTimeLapse>() : nullptr;
    if (!popup) {
        engine::Log::Error("PopupTimeLapse: not part of this build");
        return false;
    }
    // Played before the popup is shown, so a failure opens nothing and a success already has its
    // first picture drawn.
    if (!popup->Play(mode, number)) return false;
    ui->ShowPopup<PopupTimeLapse>();
    return true;
}

bool PopupTimeLapse::WatchCurrentLevel() {
    GameManager* game = GameManager::Instance();
    const DataLevel* progress =
        DataManager::HasInstance() ? DataManager::Instance()->GetData<DataLevel>() : nullptr;
    if (!game || !progress) return false;
    const ModeType mode = game->GetCurrentMode();
    return Watch(mode, progress->GetCurrentLevel(mode));
}

void PopupTimeLapse::OnInit() {
    PopupBase::OnInit();
    engine::Ref<PopupTimeLapse> self(this);
    if (auto* close = engine::ExpectAlive(_btnClose, "PopupTimeLapse._btnClose")) {
        // Removes the listener of an earlier OnInit, so that one tap does not run two.
        close->onClick.RemoveListener(closeListener_);
        closeListener_ = close->onClick.AddListener([self] {
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioType::CLICK);
            if (self) UIManager::Instance()->HidePopup<PopupTimeLapse>();
        });
    }
    if (auto* film = engine::ExpectAlive(_btnFilm, "PopupTimeLapse._btnFilm")) {
        film->onClick.RemoveListener(filmListener_);
        filmListener_ = film->onClick.AddListener([self] {
            // Once it has ended, a tap on the picture plays it again.
            // the popup may be gone by the time the tap arrives
            if (PopupTimeLapse* p = self.Get(); p && !p->IsPlaying()) p->Play(p->mode_, p->number_);
        });
    }
}

bool PopupTimeLapse::Play(ModeType mode, int number) {
    // Ends the running replay even if the new one then fails to load.
    Stop();
    const auto stored = LapseStore::Load(mode, number);
    if (!stored) {
        engine::Log::Warning("PopupTimeLapse: " + ToString(mode) + std::to_string(number) +
                             " keeps no recording to watch");
        return false;
    }
    engine::GameObject* go = engine::GameObject::Create("TimeLapse");
    auto* player = go->AddComponent<TimeLapse>();
    if (!player->Begin(mode, number, stored->content, stored->lapse, TimeLapse::kStage)) {
        // player_ is not set yet, so Stop could not find this object and it has to be removed
        // here.
        engine::Destroy(go);
        return false;
    }
    player_ = player;
    camera_ = player->MakeCamera(kPixels);
    mode_ = mode;
    number_ = number;
    sinceFrame_ = 0;
    framesShown_ = 0;
    ShowFrame();
    return true;
}

bool PopupTimeLapse::IsPlaying() const {
    // nothing plays before the first Play and after Stop
    const TimeLapse* p = player_.Get();
    return p && !p->Done();
}

void PopupTimeLapse::Update() {
    // nothing plays before the first Play and after Stop
    TimeLapse* p = player_.Get();
    // Allows one picture more than kSeconds * kFps: the one Play draws at the start, then one per
    // interval. A 5 s film at 20 per second would take 101.
    if (!p || framesShown_ > static_cast<int>(TimeLapse::kSeconds * kFps)) return;
    sinceFrame_ += engine::Time::deltaTime();
    // The interval is 0.05 s. Three steps of 1/60 s can add up to slightly less through rounding,
    // and the small margin saves waiting for a fourth.
    if (sinceFrame_ + 1e-4f < 1.f / kFps) return;
    // Drops the excess instead of carrying it over, so a slow 0.2 s step shows one picture, not
    // four.
    sinceFrame_ = 0;
    ShowFrame();
}

void PopupTimeLapse::ShowFrame() {
    // the capture camera exists only while a replay plays
    engine::Camera* camera = camera_.Get();
    engine::UIImage* film = engine::ExpectAlive(_imgFilm, "PopupTimeLapse._imgFilm");
    if (!camera || !film || !camera->targetTexture) return;
    // Has to come before ReadPixels, which would otherwise return the previous picture. Only a
    // picture that reaches the film is counted.
    camera->Render();
    film->sprite = engine::SpriteLoader::FromImage(camera->targetTexture->ReadPixels());
    ++framesShown_;
}

void PopupTimeLapse::Stop() {
    // Hidden at once: the removal itself waits for the end of the frame.
    // nothing plays before the first Play and after Stop
    if (TimeLapse* p = player_.Get()) {
        p->gameObject()->SetActive(false);
        engine::Destroy(p->gameObject());
    }
    // Cleared now, since the destroyed object lasts until the end of the frame; IsPlaying is false
    // from here on.
    player_.Reset();
    camera_.Reset();
}

void PopupTimeLapse::OnHide() {
    PopupBase::OnHide();
    Stop();
    // Stop leaves the last picture on the film, so it is released here.
    if (auto* film = engine::ExpectAlive(_imgFilm, "PopupTimeLapse._imgFilm")) film->sprite.reset();
}

bool PopupTimeLapse::OnBack() {
    UIManager::Instance()->HidePopup<PopupTimeLapse>();
    return true;
}

void PopupTimeLapse::OnDestroy() {
    Stop();
}

}  // namespace game
