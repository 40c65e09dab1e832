/*
 * Plays an album picture layer by layer. Initialized hands each layer a completion callback that
 * leads to NextStep, LoadLevel enters at a given step, and from then on Update passes the pointer
 * to the layer at _step until NextStep moves _step on or ends the picture. Initialized has to come
 * before LoadLevel, because it sets _isBlocked and the pen callback in LoadLevel is what lifts it.
 * Callbacks that outlive a call hold an engine::Ref and look the picture up again when they run,
 * since the player may have left by then.
 */
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Data/SpriteRendererContent.h"
#include "game/_Game/Scripts/Gameplay/InputExtension.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Ui/PopupDonePictureLevel.h"
#include "game/_Game/Scripts/Ui/ScreenInGamePaintingPicture.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"

namespace game {

namespace {

// Null when there is no DataManager. NextStep then skips saving, and EnableSoundPainting treats
// the missing profile as sound switched on.
DataUser* Profile() {
    DataManager* data = DataManager::Instance();
    return data ? data->GetData<DataUser>() : nullptr;
}

// Needs an existing UIManager; the screen itself may be null, which LoadLevel checks for.
ScreenInGamePaintingPicture* PaintingScreen() {
    return UIManager::Instance()->GetScreen<ScreenInGamePaintingPicture>();
}

}  // namespace

// Returns nullptr when _step is outside the list, which is a normal state: with 5 layers, _step 5
// means the finished picture is being viewed. Callers therefore test the result instead of
// checking the range first.
SpriteRendererContent* PaintingPictureLevel::CurrentLayer() const {
    if (_step < 0 || _step >= LayerCount()) return nullptr;
    return _listPaintContents[_step].Get();
}

void PaintingPictureLevel::Initialized() {
    _isBlocked = true;
    engine::Ref<PaintingPictureLevel> self(this);
    for (size_t i = 0; i < _listPaintContents.size(); ++i) {
        // layers go only with the picture itself
        SpriteRendererContent* layer = _listPaintContents[i].Get();
        if (!layer) continue;
        layer->OnCompletedContent([self] {
            // the picture may be gone when a layer reports completion
            if (PaintingPictureLevel* l = self.Get()) l->NextStep();
        });
        // Colours are paired with layers by index. A layer past the end of _listColors keeps the
        // colour it already has.
        if (i < _listColors.size()) layer->SetColor(_listColors[i]);
        layer->Initialized();
    }

    // the first set-up has no source yet
    if (engine::AudioSource* old = _paintingSource.Get()) engine::Destroy(old->gameObject());
    AudioManager* audio = AudioManager::Instance();
    engine::AudioSource* source = audio ? audio->GetAudioSource() : nullptr;
    if (source) {
        // Placed under the picture so that the source goes away with it. OnDestroy handles a
        // source that has been moved elsewhere since.
        source->transform()->SetParent(transform(), true);
        source->playOnAwake = false;
        // Looped because the sound has to last as long as the press does; OnRelease stops it.
        source->set_loop(true);
        source->set_clip(audio->GetClip(AudioType::PaintingSound));
    }
    // Stored even when null, so that after a repeated set-up the field does not go on pointing at
    // the source destroyed above.
    _paintingSource = source;
}

// indexStep is the number of layers already finished. With 5 layers, 2 fills layers 0 and 1 and
// starts layer 2, while 5 fills them all and takes the viewing branch at the end.
void PaintingPictureLevel::LoadLevel(int indexStep) {
    _isStepReady = false;
    _step = indexStep;
    ScreenInGamePaintingPicture* screen = PaintingScreen();
    engine::Ref<PaintingPictureLevel> self(this);
    auto leave = [self] {
        // the picture may be gone when the callback runs
        if (PaintingPictureLevel* l = self.Get()) l->DestroyLevel();
    };
    // Both buttons leave the picture the same way. Back is shown while painting and DoneView while
    // viewing, so one callback serves both.
    if (screen) {
        screen->SubscribeAction(ScreenInGamePaintingPicture::ActionType::Back, leave);
        screen->SubscribeAction(ScreenInGamePaintingPicture::ActionType::DoneView, leave);
    }
    FillColorBeforeStep(_step);

    if (_step < LayerCount()) {
        if (screen) {
            screen->OnShow();
            screen->SetActiveBackButton(true);
            screen->SetActiveDoneStepButton(false);
            screen->SetActiveDoneViewButton(false);
        }
        UpdateSkinPen();
        if (SpriteRendererContent* layer = CurrentLayer()) {
            // This callback opens the input in Update. _isBlocked has been set since Initialized
            // and _isStepReady was cleared at the top of this method; NextStep later needs to
            // restore only _isStepReady, because _isBlocked stays false after the first step.
            layer->SetPen(_pen.Get(), [self] {
                // the picture may be gone when the pen arrives
                if (PaintingPictureLevel* l = self.Get()) {
                    l->_isBlocked = false;
                    l->_isStepReady = true;
                }
            });
            layer->StartStep();
        }
        return;
    }
    // Viewing branch: _step is past the last layer and _isStepReady stays false, so Update ignores
    // the pointer and the picture cannot be painted.
    ShowPen(false, [] { engine::Log::Info("View picture !"); });
    if (screen) {
        screen->OnShow();
        screen->SetActiveBackButton(false);
        screen->SetActiveDoneStepButton(false);
        screen->SetActiveDoneViewButton(true);
    }
    ZoomFit(nullptr);
}

void PaintingPictureLevel::NextStep() {
    _isStepReady = false;
    // Has to run before _step moves: OnRelease sends the button-up to CurrentLayer, which must
    // still be the layer just finished. It also stops the painting sound if the pointer is still
    // held.
    OnRelease();
    SpriteRendererContent* layer = CurrentLayer();
    if (layer) layer->SetActive(true);
    DataUser* user = Profile();

    // Asks whether the count after this layer reaches the end. With 3 layers and _step 2, 3 >= 3
    // holds and the picture is done.
    if (IsCompletedLevel(_step + 1)) {
        if (PenControl* pen = engine::ExpectAlive(_pen, "PaintingPictureLevel._pen"))
            pen->gameObject()->SetActive(false);
        ZoomFit(nullptr);
        UIManager* ui = UIManager::Instance();
        ui->HideScreen<ScreenInGamePaintingPicture>();
        engine::Ref<PaintingPictureLevel> self(this);
        if (auto* popup = ui->ShowPopup<PopupDonePictureLevel>()) {
            popup->SetActionDone([self] {
                // the picture may be gone when the popup's button is pressed
                if (PaintingPictureLevel* l = self.Get()) l->DestroyLevel();
                // Outside the check above, so the album opens even if the picture has already
                // gone.
                UIManager::Instance()->ShowScreen<ScreenPaintingAlbum>();
            });
        }
        // Saves the number of finished layers together with the finished flag. _step itself stays
        // on the last layer in this branch.
        if (user) user->SavePaintingPictureLevel(_id, _step + 1, true);
        return;
    }
    // Saved before _step advances, so _step + 1 is the count of finished layers and also the index
    // of the next one, the same meaning as indexStep in LoadLevel.
    if (user) user->SavePaintingPictureLevel(_id, _step + 1, false);
    _step = _step + 1;
    if (SpriteRendererContent* next = CurrentLayer()) {
        next->SetActive(false);
        engine::Ref<PaintingPictureLevel> self(this);
        next->SetPen(engine::ExpectAlive(_pen, "PaintingPictureLevel._pen"), [self] {
            // the picture may be gone when the pen arrives
            if (PaintingPictureLevel* l = self.Get()) l->_isStepReady = true;
        });
        next->StartStep();
    }
}

// step is a count of finished layers, not the index of one. A picture without layers counts as
// complete at step 0.
bool PaintingPictureLevel::IsCompletedLevel(int step) const {
    return step >= LayerCount();
}

// Shows the layers below indexStep as already painted and leaves the one at indexStep alone. An
// indexStep beyond the list fills the whole picture.
void PaintingPictureLevel::FillColorBeforeStep(int indexStep) {
    for (int i = 0; i < indexStep && i < LayerCount(); ++i) {
        // layers go only with the picture itself
        if (SpriteRendererContent* layer = _listPaintContents[i].Get()) {
            layer->SetActiveTemplate();
            layer->SetActive(true);
        }
    }
}

void PaintingPictureLevel::ShowPen(bool isShowing, std::function<void()> onCompleted) {
    if (!isShowing)
        if (PenControl* pen = engine::ExpectAlive(_pen, "PaintingPictureLevel._pen"))
            pen->HidePen();
    // Unscaled time lets the callback arrive even while the game's time scale is 0. The callback
    // does not depend on the picture or the pen still existing, so one that uses the picture has
    // to check for it itself.
    engine::Tweens::DelayedCall(
        0.5f,
        [onCompleted] {
            if (onCompleted) onCompleted();
        },
        /*ignoreTimeScale=*/true);
}

void PaintingPictureLevel::ZoomFit(std::function<void()> onCompleted) {
    engine::SpriteRenderer* outline =
        engine::ExpectAlive(_outline, "PaintingPictureLevel._outline");
    engine::Camera* cam = engine::Camera::main();
    CameraManager* cameras = CameraManager::Instance();
    if (!outline || !cam || !cameras) {
        // Nothing can be framed, but the callback still runs, at once, so a caller waiting for the
        // zoom is not left hanging.
        if (onCompleted) onCompleted();
        return;
    }
    const engine::Rect b = outline->bounds();
    const float size =
        PaintContent::FramingSize(b.width, b.height, cam->pixelWidth(), cam->pixelHeight());
    // Size and position move together over the same second. The callback goes to the position move
    // alone so that it is not called twice.
    cameras->SetOrthographicSizeTwoCam(size, 1.f, nullptr);
    cameras->SetPositionTwoCam({0, 0, -10.f}, 1.f, std::move(onCompleted));
}

void PaintingPictureLevel::UpdateSkinPen() {
    PenControl* pen = engine::ExpectAlive(_pen, "PaintingPictureLevel._pen");
    if (!pen) return;
    pen->UpdatePen();
    // Set after UpdatePen so that half size is the scale that stands, whatever skin was just
    // applied.
    pen->transform()->set_localScale({0.5f, 0.5f, 0.5f});
}

void PaintingPictureLevel::EnableSoundPainting(bool isEnable) {
    engine::AudioSource* source = _paintingSource.Get();
    if (!source) {
        engine::Log::Error("Error roi ne");
        return;
    }
    const DataUser* user = Profile();
    if (user && !user->HasSound()) return;
    if (isEnable)
        source->Play();
    else
        source->Stop();
}

void PaintingPictureLevel::Update() {
    if (_isBlocked || !_isStepReady) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press that begins over the interface is dropped before _isDown is set, so the frames
        // that follow do not count as a drag either.
        if (InputExtension::IsPointerOverUIElement()) return;
        OnPress();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        // Not tested against the interface: a stroke begun on the picture has to end wherever the
        // pointer is lifted.
        OnRelease();
    } else if (_isDown) {
        OnDrag();
    }
}

// The layer hears of the press wherever it lands. _isMouseDownlevel records whether the collider
// under the pointer belongs to the object that carries this component, and OnDrag uses that to
// decide whether holding paints.
void PaintingPictureLevel::OnPress() {
    _isDown = true;
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
        if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint(p.xy()))
            _isMouseDownlevel = hit->GetComponent<PaintingPictureLevel>() != nullptr;
    }
    if (SpriteRendererContent* layer = CurrentLayer()) layer->OnMouseButtonDown();
    EnableSoundPainting(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->StopMusic();
}

void PaintingPictureLevel::OnDrag() {
    // The pen is moved for a drag that began outside the paintable area too; only the layer's hold
    // call depends on where the press began.
    if (PenControl* pen = engine::ExpectAlive(_pen, "PaintingPictureLevel._pen")) pen->DragPaint();
    if (_isMouseDownlevel)
        if (SpriteRendererContent* layer = CurrentLayer()) layer->OnMouseButtonHold();
}

// Must work without a preceding press, since NextStep calls it whenever a layer completes.
// Clearing _isMouseDownlevel makes the next press prove again that it began on the picture.
void PaintingPictureLevel::OnRelease() {
    _isDown = false;
    if (SpriteRendererContent* layer = CurrentLayer()) layer->OnMouseButtonUp();
    _isMouseDownlevel = false;
    EnableSoundPainting(false);
}

// Reads the sprite from the renderer, so it works although the icon object is kept inactive.
engine::SpritePtr PaintingPictureLevel::GetIcon() const {
    const engine::SpriteRenderer* icon = engine::ExpectAlive(_icon, "PaintingPictureLevel._icon");
    return icon ? icon->sprite() : nullptr;
}

engine::SpritePtr PaintingPictureLevel::GetOutline() const {
    const engine::SpriteRenderer* outline =
        engine::ExpectAlive(_outline, "PaintingPictureLevel._outline");
    return outline ? outline->sprite() : nullptr;
}

// The order of the calls is the painting order, because _step indexes this list. AddColor has to
// be called in the same order to keep the colours paired.
void PaintingPictureLevel::AddSpriteRendererContent(SpriteRendererContent* content) {
    _listPaintContents.emplace_back(content);
}

// Both lists are emptied together, since an entry in one belongs to the entry at the same index in
// the other.
void PaintingPictureLevel::ClearListData() {
    _listPaintContents = {};
    _listColors = {};
}

// Copies the layers' present colours back into the list that Initialized applies. It overwrites
// entries but adds none: with 5 layers and 3 colours, the first 3 are updated.
void PaintingPictureLevel::UpdateColor() {
    for (size_t i = 0; i < _listPaintContents.size() && i < _listColors.size(); ++i)
        // layers go only with the picture itself
        if (SpriteRendererContent* layer = _listPaintContents[i].Get())
            _listColors[i] = layer->GetColor();
}

void PaintingPictureLevel::DestroyLevel() {
    // the audio manager may already have ended the source
    if (engine::AudioSource* source = _paintingSource.Get()) source->Stop();
    // The strokes go back before the object is destroyed, while the layers that hold them can
    // still be reached.
    for (auto& ref : _listPaintContents)
        // layers go only with the picture itself
        if (SpriteRendererContent* layer = ref.Get()) layer->ReturnStrokes();
    engine::Destroy(gameObject());
}

void PaintingPictureLevel::OnDestroy() {
    // The source was lent by the audio manager; a source moved elsewhere is ended here.
    // the audio manager may already have ended the source
    if (engine::AudioSource* source = _paintingSource.Get())
        if (!source->transform()->IsChildOf(transform())) engine::Destroy(source->gameObject());
}

}  // namespace game
