/*
 * Runs the regions of a level one after another, with index naming the current one and isBlock
 * gating all pointer input. ShowColorPanel prepares the region and opens the palette; its
 * callback, SetColor, hands over colour and pen and lifts the block. From then on Update refreshes
 * zoom and pen limits each frame before turning the pointer into press, drag and release. A
 * finished region calls NextStep, which blocks again and either opens the next palette or ends the
 * phase. Undo and ResumeAt enter the same cycle at another index.
 */
#include "game/_Game/Scripts/Gameplay/PaintController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Gameplay/InputExtension.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelResume.h"
#include "game/_Game/Scripts/Level/PaintCommand.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

namespace {
constexpr const char* kTutorialKey = "TutorialShowed";
}

PaintContent* PaintController::Current() const {
    // After the last confirm index equals the region count, so callers must expect null here.
    if (index < 0 || index >= static_cast<int>(paintContents.size())) return nullptr;
    return paintContents[index].Get();
}

void PaintController::OnInit(Level* owner) {
    SetLevel(owner);
    OnInit();
}

void PaintController::OnInit() {
    isBlock = true;
    for (auto& ref : paintContents)
        if (PaintContent* region = ref.Get()) region->OnInit(this);

    // A repeated set-up replaces the earlier source, so looping sources do not pile up.
    if (engine::AudioSource* old = _paintingSource.Get()) engine::Destroy(old->gameObject());
    AudioManager* audio = AudioManager::Instance();
    engine::AudioSource* source = audio ? audio->GetAudioSource() : nullptr;
    if (source) {
        source->transform()->SetParent(transform(), true);
        source->playOnAwake = false;
        source->set_loop(true);
        source->set_clip(audio->GetClip(AudioType::PaintingSound));
    }
    _paintingSource = source;
}

void PaintController::StartGame() {
    // ShowColorPanel picks region, palette record and highlight by index, so it has to be set
    // first.
    index = 0;
    ShowColorPanel();
    CalcucaltedMinMaxRange();
}

// Does not raise isBlock itself: OnInit, NextStep, Undo and ResumeAt have done so by the time they
// lead here, and SetColor lowers it again.
void PaintController::ShowColorPanel() {
    // The player's own zoom has to be dropped before the region sets its framing.
    ResetZoom();
    PaintContent* region = Current();
    if (region) region->ZoomIn();
    isCommandAdded = false;
    if (auto* popup = UIManager::Instance()->GetPopup<PopupColor>()) {
        const ColorContent record =
            index < static_cast<int>(levelColor.size()) ? levelColor[index] : ColorContent{};
        // The popup may hold the callback longer than the controller lives, so it captures a weak
        // reference and checks it on use.
        engine::Ref<PaintController> self(this);
        popup
            ->SetDataColors(record,
                            [self](engine::Color c) {
                                if (PaintController* p = self.Get()) p->SetColor(c);
                            })
            ->OnShow();
    }
    if (PenControl* p = pen.Get()) p->HidePen();
    if (Level* l = level.Get()) l->HighlightColorArea(index, true);
    // Forgets a press still in progress, so a finger that is already down cannot go on drawing in
    // the next region without a new press.
    isDown = false;
    isMouseDownlevel = false;
}

// May run several times for one region as the player tries colours. Each time the pen returns to
// the outline's centre, and segments laid from then on take the new colour.
void PaintController::SetColor(engine::Color color) {
    CheckShowTutorialPaint();
    PaintContent* region = Current();
    if (region) region->currentColor = color;
    if (PenControl* p = pen.Get()) p->SetColorPen(color);
    if (region) {
        // SetPen places the move point and StartGame reads it as the start of the first segment.
        // Swapped, the first segment would start from the move point's previous place.
        region->SetPen(pen.Get());
        region->StartGame();
    }
    currentColor = color;
    isBlock = false;
    // ShowColorPanel lowers this flag once per visit, so trying three colours on region 2 still
    // pushes a single command for it.
    if (!isCommandAdded) {
        if (Level* l = level.Get()) l->AddCommand(std::make_unique<PaintCommand>(index, this));
        isCommandAdded = true;
    }
    if (Level* l = level.Get()) LevelResume::ColourPicked(*l);
}

void PaintController::NextStep() {
    isBlock = true;
    ResetZoom();
    Level* l = level.Get();
    // Uses index while it still names the confirmed region, so it must stay above the increment.
    if (l) l->SetColorBlueprint(index, currentColor);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundRandom(AudioType::EndLine);
    EnableSoundPainting(false);
    if (l) l->Haptic();
    index = index + 1;
    // The cast makes the size signed before 1 is taken off, so an empty list gives -1 instead of
    // wrapping round. With 3 regions, confirming region 2 makes index 3 and falls through to the
    // ending.
    if (index <= static_cast<int>(paintContents.size()) - 1) {
        ShowColorPanel();
        if (l) LevelResume::RegionConfirmed(*l);
        return;
    }
    // In both branches the resume record is told after index has moved on; here it also comes
    // before the level's own ending starts.
    if (l) LevelResume::RegionConfirmed(*l);
    if (PenControl* p = pen.Get()) {
        p->HidePen();
        p->gameObject()->SetActive(false);
    }
    if (l) l->OnDonePaint();
}

void PaintController::Undo(int commandIndex) {
    isBlock = true;
    Level* l = level.Get();
    const int count = static_cast<int>(paintContents.size());
    // After the last confirm index is one past the end, so it is limited to the last region: with
    // 3 regions, 3 becomes 2. The highlight is cleared before index changes, as it belongs to the
    // region being left.
    if (l) l->HighlightColorArea(std::min(index, count - 1), false);
    index = commandIndex;
    if (l) {
        l->SetColorBlueprint(index, engine::Color::White());
        l->DisableTemplateColor(index);
    }
    // Current depends on index, so the region reset here is the one named by the command, not the
    // one the player was on.
    if (PaintContent* region = Current()) region->Undo();
    ShowColorPanel();
    if (auto* screen = UIManager::Instance()->GetScreen<ScreenInGame>())
        screen->ResetButtonConfirmPaint();
}

void PaintController::SetActiveHightlight(bool isActice) {
    if (Level* l = level.Get()) l->HighlightColorArea(index, isActice);
}

namespace {

// The markers are interface objects. Under a screen-space canvas their positions are canvas
// units; the game world sees them where the main camera shows that screen point now (the
// whole picture, when colouring starts).
engine::Vec3 MarkerWorldPosition(engine::RectTransform* marker, engine::Vec3 reported) {
    engine::Canvas* canvas = marker ? marker->GetComponentInParent<engine::Canvas>() : nullptr;
    engine::Camera* cam = engine::Camera::main();
    // Without a canvas or camera there is nothing to convert with, so the position the UI manager
    // reported is used unchanged.
    if (!canvas || !cam) return reported;
    const engine::Vec2 screen = canvas->CanvasToScreen(marker->position().xy());
    const engine::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y, 0};
}

}  // namespace

engine::Rect PaintController::PictureBounds() const {
    bool any = false;
    engine::Vec2 min, max;
    for (const auto& ref : paintContents) {
        const PaintContent* region = ref.Get();
        const PolygonControl* pc = region ? region->polygonControl.Get() : nullptr;
        const engine::Collider2D* outline = pc ? pc->parentPolygonCollider.Get() : nullptr;
        if (!outline) continue;
        const engine::Rect b = outline->bounds();
        // The first outline replaces the starting values instead of being merged with them, so the
        // result is shaped by outlines alone. Outlines spanning x 2 to 4 and 3 to 7 give 2 to 7.
        min = any ? engine::Vec2{std::min(min.x, b.x), std::min(min.y, b.y)} : b.Min();
        max = any ? engine::Vec2{std::max(max.x, b.Max().x), std::max(max.y, b.Max().y)} : b.Max();
        any = true;
    }
    return any ? engine::Rect::MinMax(min, max) : engine::Rect{};
}

void PaintController::WidenToRegions(engine::Vec3& min, engine::Vec3& max) const {
    // The markers bound the pen to the screen area between the side buttons as the whole
    // picture shows. A picture drawn out to its edges has regions beyond that area; clamped
    // to it, the pen could never cover them and their region could never be finished. So the
    // range also takes in every region's outline.
    if (min.x > max.x || min.y > max.y) return;  // a layout fault: left as it is
    const engine::Rect b = PictureBounds();
    // An empty rectangle means no outline was found; merging it would drag the range towards the
    // origin. An outline that is flat in just one direction still counts.
    if (b.width <= 0 && b.height <= 0) return;
    // Markers at x -2 to 2 and a picture at x -3 to 1.5 give -3 to 2: the range grows, it does not
    // shrink.
    min.x = std::min(min.x, b.x);
    min.y = std::min(min.y, b.y);
    max.x = std::max(max.x, b.Max().x);
    max.y = std::max(max.y, b.Max().y);
}

std::optional<std::pair<engine::Vec3, engine::Vec3>> PaintController::PaintAreaInWorld() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->minPos.IsValid() || !ui->maxPos.IsValid()) return std::nullopt;
    auto [min, max] = ui->GetMinMaxPositionPaint();
    return std::make_pair(MarkerWorldPosition(ui->minPos.Get(), min),
                          MarkerWorldPosition(ui->maxPos.Get(), max));
}

void PaintController::CalcucaltedMinMaxRange() {
    engine::Vec3 min, max;
    if (auto area = PaintAreaInWorld()) {
        std::tie(min, max) = *area;
        WidenToRegions(min, max);
    } else {
        // Without the layout's markers the rectangle would collapse onto the origin and pin the
        // pen there; an unbounded one keeps the region paintable.
        if (!warnedNoMarkers_)
            engine::Log::Warning(
                "PaintController: the paint area markers (UIManager minPos/maxPos) are not set; "
                "the pen is not kept inside a rectangle");
        warnedNoMarkers_ = true;
        min = {-1e6f, -1e6f, 0};
        max = {1e6f, 1e6f, 0};
    }
    // Zoomed in by the player, the pen stays in the part of that range the view shows.
    if (CameraManager::HasInstance())
        if (const UserZoom& zoom = CameraManager::Instance()->userZoom(); zoom.IsActive()) {
            const engine::Rect view = zoom.ViewRect();
            // Intersects the range with the view: -5 to 5 seen through 1 to 4 becomes 1 to 4. If
            // they do not meet, as with 0 to 3 and a view of 4 to 6, the minimum 4 exceeds the
            // maximum 3, and the region's clamp settles on the minimum.
            min = {std::max(min.x, view.x), std::max(min.y, view.y), 0};
            max = {std::min(max.x, view.Max().x), std::min(max.y, view.Max().y), 0};
        }
    // Every region gets the limits, not just the current one, so the next region already has a
    // range when its turn comes.
    for (auto& ref : paintContents)
        if (PaintContent* region = ref.Get()) region->SetMinMaxPositionPen(min, max);
}

void PaintController::CheckShowTutorialPaint() {
    // The popup is shown on each pick until the stored value is 1; this method only reads it.
    if (GamePrefs::Store().GetInt(kTutorialKey, 0) != 1)
        UIManager::Instance()->ShowPopup<TutorialPaintPopup>();
}

void PaintController::EnableSoundPainting(bool isEnable) {
    engine::AudioSource* source = _paintingSource.Get();
    // OnInit leaves the reference null when no audio manager or source was available, so each
    // press and release then logs and returns.
    if (!source) {
        engine::Log::Error("Error roi ne");
        return;
    }
    const DataUser* user = DataManager::Instance()->GetData<DataUser>();
    if (user && !user->HasSound()) return;
    if (isEnable)
        source->Play();
    else
        source->Stop();
}

void PaintController::Update() {
    // While blocked, the zoom gesture and the pen limits are not updated either.
    if (isBlock) return;
    // The zoom area is handed over before the gesture is read, so this frame's zooming works with
    // the current outlines.
    if (CameraManager::HasInstance() || PaintZoomGesture::Enabled())
        CameraManager::Instance()->SetUserZoomArea(PictureBounds());
    const bool gesture = zoomGesture_.Update(PaintZoomGesture::Enabled());
    FitPenToZoom();
    // The cameras zoom on each region: the pen's rectangle is the area seen now, not the one
    // seen when colouring began.
    CalcucaltedMinMaxRange();
    if (gesture) {
        // Two fingers zoom: the first one's painting ends where the second one landed.
        if (isDown) OnRelease();
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on the interface leaves isDown false, so dragging on from a button onto the
        // picture paints nothing.
        if (InputExtension::IsPointerOverUIElement()) return;
        OnPress();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        OnRelease();
    } else if (isDown) {
        // Being the last branch, a drag is handled from the frame after the press, never in the
        // same one.
        OnDrag();
    }
}

void PaintController::OnPress() {
    isDown = true;
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 p = cam->ScreenToWorldPoint(engine::Input::mousePosition());
        // Two tests guard a drag. Any collider under the press lets the region move the pen, but
        // strokes are laid only if the collider's object carries the Level. With no hit the flag
        // keeps the false that the last release or ShowColorPanel gave it.
        if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint(p.xy()))
            isMouseDownlevel = hit->GetComponent<Level>() != nullptr;
    }
    if (PenControl* p = pen.Get()) p->StartMove(false);
    if (PaintContent* region = Current()) region->OnMouseButtonDown();
    EnableSoundPainting(true);
}

void PaintController::OnDrag() {
    if (PenControl* p = pen.Get()) p->DragPaint();
    if (isMouseDownlevel)
        if (PaintContent* region = Current()) region->OnMouseButtonHold();
}

void PaintController::OnRelease() {
    isDown = false;
    if (PenControl* p = pen.Get()) p->EndMove();
    if (PaintContent* region = Current()) region->isEnableMoving = false;
    isMouseDownlevel = false;
    EnableSoundPainting(false);
    // The pieces rubbed since the press are kept once the finger is up.
    if (Level* l = level.Get()) LevelResume::FingerLifted(*l);
}

void PaintController::ResetZoom() {
    zoomGesture_.Cancel();
    PaintZoomGesture::ResetView();
    // Must follow ResetView, because the pen's scale is computed from the zoom factor in force at
    // that moment.
    FitPenToZoom();
}

void PaintController::FitPenToZoom() {
    // Zoomed in, the pen keeps the size it has at the game's framing: three times larger it
    // would hide the small parts it is there to rub.
    PenControl* p = pen.Get();
    if (!p) return;
    const float factor =
        CameraManager::HasInstance() ? CameraManager::Instance()->userZoom().factor() : 1.f;
    // At factor 2 the pen is scaled to 0.5. Back at factor 1 penFitted_ lets one last pass write
    // scale 1; after that the scale is left alone until the next zoom.
    if (factor == 1.f && !penFitted_) return;
    const float s = 1.f / factor;
    p->transform()->set_localScale({s, s, s});
    penFitted_ = factor != 1.f;
}

void PaintController::Disable() {
    EnableSoundPainting(false);
    isDown = false;
}

void PaintController::DisablePaint() {
    if (!isBlock) OnRelease();
}

std::vector<engine::Color> PaintController::GetColors() const {
    std::vector<engine::Color> colors;
    colors.reserve(paintContents.size());
    for (auto& ref : paintContents) {
        const PaintContent* region = ref.Get();
        // A missing region still adds an entry, white, so that position i in the result keeps
        // matching region i.
        colors.push_back(region ? region->GetCurrentColor() : engine::Color::White());
    }
    return colors;
}

engine::Routine PaintController::WaitToShow() {
    co_await engine::EndOfFrame{};
    ShowColorPanel();
}

void PaintController::Clear() {
    ResetZoom();
    for (auto& ref : paintContents)
        if (PaintContent* region = ref.Get()) region->Clear();
}

void PaintController::ResumeAt(const std::vector<engine::Color>& done, const engine::Color* picked,
                               const std::vector<int>& covered) {
    Level* l = level.Get();
    const int count = static_cast<int>(paintContents.size());
    // Surplus colours are ignored: 5 saved colours for 3 regions confirm 3 and go straight to the
    // ending.
    const int confirmed = std::min(static_cast<int>(done.size()), count);
    for (int j = 0; j < confirmed; ++j) {
        if (PaintContent* region = paintContents[j].Get()) region->currentColor = done[j];
        currentColor = done[j];
        if (l) {
            l->SetColorBlueprint(j, done[j]);
            // The commands are pushed in region order, as they would have been had the player
            // coloured the regions one by one.
            l->AddCommand(std::make_unique<PaintCommand>(j, this));
        }
    }
    isBlock = true;
    index = confirmed;
    // StartGame is not part of this path, so the pen limits have to be worked out here.
    CalcucaltedMinMaxRange();
    if (index >= count) {
        if (PenControl* p = pen.Get()) {
            p->HidePen();
            p->gameObject()->SetActive(false);
        }
        if (l) l->OnDonePaint();
        return;
    }
    ShowColorPanel();
    if (!picked) return;
    UIManager::Instance()->HidePopup<PopupColor>();
    // Runs the normal pick, including the undo command, which ShowColorPanel has just made
    // possible by lowering isCommandAdded. It must precede the loop below because it opens the
    // region.
    SetColor(*picked);
    PaintContent* region = Current();
    PolygonControl* pc = region ? region->polygonControl.Get() : nullptr;
    if (!pc) return;
    // Saved numbers that no longer fit are skipped: with 10 pieces only 0 to 9 count.
    for (int piece : covered)
        if (piece >= 0 && piece < static_cast<int>(pc->polygonColliders.size()))
            pc->DisableCollider(pc->polygonColliders[piece].Get());
    // Otherwise the check runs only while the player is drawing, so a region restored above the
    // limit would show no confirm button until rubbed again.
    region->CheckCompletePaint();
}

void PaintController::OnDestroy() {
    PaintZoomGesture::ResetView();
    // The source was handed to this controller by the audio manager; nobody else ends it.
    if (engine::AudioSource* source = _paintingSource.Get()) {
        // A source still below this object goes down with it; one that has been moved elsewhere
        // must be destroyed explicitly.
        if (!source->transform()->IsChildOf(transform())) engine::Destroy(source->gameObject());
    }
}

}  // namespace game
