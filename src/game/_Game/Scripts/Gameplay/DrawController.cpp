/*
 * Runs tracing as a loop between the pointer and the stroke at `index`. Update passes presses,
 * holds and releases on; when the stroke ends, its action calls NextPoint, which advances `index`
 * and sets up the next stroke through MakeCurrent. Undo and ResumeAt move `index` directly and
 * then take the same MakeCurrent step. `index` equals the number of strokes once all are traced,
 * so code that reads the list must check or clamp it. `isBlock` shuts out pointer input during
 * set-up, stroke changes and after the last stroke.
 */
#include "game/_Game/Scripts/Gameplay/DrawController.h"

#include <algorithm>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/InputExtension.h"
#include "game/_Game/Scripts/Level/DrawCommmand.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelResume.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

namespace {

// Sound counts as on when there is no data manager or no user data to say otherwise.
bool SoundOn() {
    if (!DataManager::HasInstance()) return true;
    DataUser* user = DataManager::Instance()->GetData<DataUser>();
    return !user || user->HasSound();
}

// Both game cameras glide together over 1 s; `completed` runs when the move ends.
void CamerasTo(float size, engine::Vec3 position, std::function<void()> completed) {
    // Both moves take 1 s, and only the position move carries the callback, so it is handed over
    // once.
    CameraManager::Instance()->SetOrthographicSizeTwoCam(size, 1.f, nullptr);
    CameraManager::Instance()->SetPositionTwoCam(position, 1.f, std::move(completed));
}

engine::AudioSource* NewSource(engine::Transform* parent, bool loop) {
    engine::AudioSource* src = AudioManager::Instance()->GetAudioSource();
    if (!src) return nullptr;
    src->transform()->SetParent(parent, false);
    src->playOnAwake = false;
    src->set_loop(loop);
    return src;
}

}  // namespace

// The size is half the visible height, so a box too wide for the screen is first turned into the
// height that fits its width. At 1080 x 1920, a 10 x 8 box exceeds 8 * 0.5625 = 4.5, so h becomes
// 10 / 1080 * 1920 = 17.78 and the result is 10.89. A 4 x 10 box fits within 5.625 and gives 5 + 2
// = 7.
float DrawController::FrameSize(float width, float height, int pixelWidth, int pixelHeight) {
    float h = height;
    const float aspect = pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.f;
    if (width > h * aspect && pixelWidth > 0) h = width / pixelWidth * pixelHeight;
    return h * 0.5f + 2.f;
}

void DrawController::OnInit() {
    for (auto& p : pathContents)
        if (p) p->OnInit(this);
    // the first set-up has no source yet
    if (engine::AudioSource* old = _drawSource.Get()) engine::Destroy(old->gameObject());
    _drawSource = NewSource(transform(), true);
    if (_drawSource)
        _drawSource->set_clip(AudioManager::Instance()->GetClip(AudioType::DrawingSound));
    CompletedPathSource = NewSource(transform(), false);
    // Input stays shut until StartGame or a later step opens it.
    isBlock = true;
}

// `pathIndex` must be within the list, as it is not checked here. The action is set before the
// path is shown, so a shown stroke can already report its end.
void DrawController::MakeCurrent(int pathIndex) {
    PathContent* path =
        engine::ExpectAlive(pathContents[pathIndex], "DrawController.pathContents entry");
    if (!path) return;
    path->SetPen(pen.Get());
    engine::Ref<DrawController> self(this);
    path->action = [self] {
        // the controller may be gone when the path reports its end
        if (DrawController* c = self.Get()) c->NextPoint();
    };
    path->ShowPath(true);
}

void DrawController::StartGame() {
    index = 0;
    isCommandHasAddedAtThisSession = false;
    if (!pathContents.empty()) MakeCurrent(0);
    ZoomInOneStep(0, nullptr);
    isBlock = false;
}

void DrawController::Update() {
    if (isBlock) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        // Leaving before OnPress keeps `isDown` false, so the frames in which this press is held
        // do not move the stroke either.
        if (InputExtension::IsPointerOverUIElement()) return;
        OnPress();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        OnRelease();
    } else if (isDown && isMouseDownlevel) {
        if (index < static_cast<int>(pathContents.size()))
            if (PathContent* path =
                    engine::ExpectAlive(pathContents[index], "DrawController.pathContents entry");
                path && path->isShowing)
                path->UpdatePosition();
    }
}

void DrawController::OnPress() {
    isDown = true;
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 world = cam->ScreenToWorldPoint(engine::Input::mousePosition());
        // Must run before CheckTriggerCommand, which reads `isMouseDownlevel` to decide whether
        // this press earns an undo command.
        if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy()))
            isMouseDownlevel = hit->GetComponent<Level>() != nullptr;
    }
    CheckTriggerCommand();
    if (PenControl* p = engine::ExpectAlive(pen, "DrawController.pen")) p->StartMove(true);
    if (index < static_cast<int>(pathContents.size()))
        if (PathContent* path =
                engine::ExpectAlive(pathContents[index], "DrawController.pathContents entry"))
            path->OnMouseButtonDown();
    if (UIManager::HasInstance())
        if (auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>()) screen->OnDrawStart();
    EnableSoundDrawing(true);
}

// Adds one command per stroke however often the player lifts and presses again: three presses on
// the picture during stroke 2 add a single command for 2. The flag is cleared whenever another
// stroke becomes current.
void DrawController::CheckTriggerCommand() {
    if (!isMouseDownlevel || isCommandHasAddedAtThisSession) return;
    if (Level* l = engine::ExpectAlive(level, "DrawController.level"))
        l->AddCommand(std::make_unique<DrawCommmand>(index, this));
    IsUndoClicked = false;
    isCommandHasAddedAtThisSession = true;
}

void DrawController::OnRelease() {
    isDown = false;
    if (PenControl* p = engine::ExpectAlive(pen, "DrawController.pen")) p->EndMove();
    isMouseDownlevel = false;
    EnableSoundDrawing(false);
}

void DrawController::NextPoint() {
    isBlock = true;
    Level* l = engine::ExpectAlive(level, "DrawController.level");
    // Uses `index` before it is advanced, because the blueprint belongs to the stroke just
    // finished.
    if (l) l->SetEnableBlueprint(index, true);
    if (l) l->Haptic();
    index += 1;
    EnableSoundDrawing(false);
    // With 3 strokes, finishing stroke 2 makes `index` 3, which is greater than 2. The early
    // return then leaves `isBlock` true.
    if (index > static_cast<int>(pathContents.size()) - 1) {
        AudioManager::Instance()->PlaySoundRandom(AudioType::Praise);
        if (l) {
            LevelResume::StrokeFinished(*l);
            l->OnDoneDraw();
        }
        return;
    }
    MakeCurrent(index);
    ZoomInOneStep(index, nullptr);
    isBlock = false;
    isCommandHasAddedAtThisSession = false;
    if (l) LevelResume::StrokeFinished(*l);
}

void DrawController::Undo(int undoIndex) {
    isBlock = true;
    const int count = static_cast<int>(pathContents.size());
    // After the last stroke `index` is one past the end, so it is clamped: with 5 strokes, 5
    // becomes 4. The stroke being left must be hidden before `index` is overwritten.
    if (count > 0)
        if (PathContent* current = engine::ExpectAlive(pathContents[std::min(index, count - 1)],
                                                       "DrawController.pathContents entry"))
            current->ShowPath(false);
    index = undoIndex;
    if (index >= 0 && index < count) {
        if (PathContent* path =
                engine::ExpectAlive(pathContents[index], "DrawController.pathContents entry"))
            path->ClearPath();
        if (Level* l = engine::ExpectAlive(level, "DrawController.level"))
            l->SetEnableBlueprint(index, false);
        if (PenControl* p = engine::ExpectAlive(pen, "DrawController.pen"))
            p->SetColorPen({0, 0, 0, 1});
        MakeCurrent(index);
    }
    ZoomInOneStep(index, nullptr);
    isCommandHasAddedAtThisSession = false;
    IsUndoClicked = true;
    // Also reopens input when the phase had already ended and blocked itself.
    isBlock = false;
    // Takes down what the colouring phase may be showing: the highlight of region 0 here and the
    // colour panel below.
    if (Level* l = engine::ExpectAlive(level, "DrawController.level"))
        l->HighlightColorArea(0, false);
    if (UIManager::HasInstance())
        if (auto* popup = UIManager::Instance()->GetPopup<PopupColor>()) popup->DisablePanel();
}

// Rebuilds the state that play would have left. With `traced` 2 of 5, strokes 0 and 1 stand
// finished and stroke 2 becomes current; a value of 9 is clamped to 5 and ends in the blocked
// state. Neither StrokeFinished nor OnDoneDraw is called from here.
void DrawController::ResumeAt(int traced) {
    const int count = static_cast<int>(pathContents.size());
    traced = std::clamp(traced, 0, count);
    // StartGame has already made a stroke current, so it is hidden before the traced ones are
    // drawn.
    if (count > 0)
        if (PathContent* current = engine::ExpectAlive(pathContents[std::min(index, count - 1)],
                                                       "DrawController.pathContents entry"))
            current->ShowPath(false);
    Level* l = engine::ExpectAlive(level, "DrawController.level");
    for (int i = 0; i < traced; ++i) {
        if (PathContent* path =
                engine::ExpectAlive(pathContents[i], "DrawController.pathContents entry"))
            path->ShowTraced();
        if (l) {
            l->SetEnableBlueprint(i, true);
            // Commands are added in stroke order, as they would be in play, and cover finished
            // strokes only; the current one gets its command at its first press.
            l->AddCommand(std::make_unique<DrawCommmand>(i, this));
        }
    }
    index = traced;
    isCommandHasAddedAtThisSession = false;
    IsUndoClicked = false;
    if (traced >= count) {
        isBlock = true;
        return;
    }
    MakeCurrent(index);
    ZoomInOneStep(index, nullptr);
    isBlock = false;
}

void DrawController::ZoomInOneStep(int pathIndex, std::function<void()> zoomInCompleted) {
    if (pathIndex < 0 || pathIndex >= static_cast<int>(pathContents.size()) ||
        !pathContents[pathIndex]) {
        // With no stroke to frame the callback runs at once, so a caller waiting for it is not
        // left hanging.
        if (zoomInCompleted) zoomInCompleted();
        return;
    }
    const PathContent::Data& d = pathContents[pathIndex]->GetData();
    engine::Camera* cam = engine::Camera::main();
    const int pw = cam ? cam->pixelWidth() : 1080, ph = cam ? cam->pixelHeight() : 1920;
    const float size = FrameSize(d.Size.x, d.Size.y, pw, ph);
    // The camera sits 1 unit above the stroke's centre, so the stroke appears lower on screen.
    // Where height decides the size, the margins of 2 and 2 become 3 above and 1 below.
    CamerasTo(size, {d.Center.x, d.Center.y + 1.f, -10.f}, std::move(zoomInCompleted));
}

float DrawController::ZoomOutWhenDone(std::function<void()> zoomInCompleted) {
    float w = 0, h = 0;
    for (auto& p : pathContents) {
        if (!p) continue;
        // Width and height are maximised separately and may come from different strokes.
        w = std::max(w, p->GetData().Size.x);
        h = std::max(h, p->GetData().Size.y);
    }
    engine::Camera* cam = engine::Camera::main();
    const int pw = cam ? cam->pixelWidth() : 1080, ph = cam ? cam->pixelHeight() : 1920;
    // Small pictures are held at 10.5, so a 4 x 10 maximum, which gives 7 at 1080 x 1920, still
    // zooms to 10.5. The camera goes to the origin, not to the centre of the strokes.
    const float size = std::clamp(FrameSize(w, h, pw, ph), 10.5f, 12.f);
    CamerasTo(size, {0, 0, -10.f}, std::move(zoomInCompleted));
    return size;
}

void DrawController::PlaySoundCompleted() {
    if (engine::AudioSource* src =
            engine::ExpectAlive(CompletedPathSource, "DrawController.CompletedPathSource")) {
        src->set_clip(AudioManager::Instance()->GetRandomClip(AudioType::EndLine));
        src->Play();
    }
}

// Needs the looping source that OnInit creates; without it the call logs and returns.
void DrawController::EnableSoundDrawing(bool isEnable) {
    engine::AudioSource* src = _drawSource.Get();
    if (!src) {
        engine::Log::Error("Error roi ne");
        return;
    }
    if (!SoundOn()) return;
    if (isEnable)
        src->Play();
    else
        src->Stop();
}

void DrawController::DisableDraw() {
    if (engine::AudioSource* src =
            engine::ExpectAlive(CompletedPathSource, "DrawController.CompletedPathSource"))
        src->Stop();
    // Ends a press in progress as if the pointer had been lifted: the pen stops, the press flags
    // clear and the loop is told to stop. When blocked after a stroke, NextPoint has already made
    // that sound call.
    if (!isBlock) OnRelease();
}

void DrawController::Clear() {
    for (auto& p : pathContents)
        if (p) p->Clear();
}

void DrawController::UpdatePen() {
    if (PenControl* p = engine::ExpectAlive(pen, "DrawController.pen")) p->UpdatePen();
}

// Switches only the object of the stroke's second line; `index` and the current stroke stay as
// they are.
void DrawController::ActiveLinerenderPath(int pathIndex, bool isActive) {
    if (pathIndex < 0 || pathIndex >= static_cast<int>(pathContents.size())) return;
    if (PathContent* p =
            engine::ExpectAlive(pathContents[pathIndex], "DrawController.pathContents entry"))
        if (engine::LineRenderer* line =
                engine::ExpectAlive(p->lineRenderer2, "PathContent.lineRenderer2"))
            line->gameObject()->SetActive(isActive);
}

}  // namespace game
