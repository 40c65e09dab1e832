/*
 * Runs one level from start to finished picture: it initialises the controllers, starts tracing at
 * the end of the frame, opens colouring after the zoom-out and asks for the completion popup after
 * the last region. The controllers do the drawing; the level passes control between them and holds
 * the shared undo stack. Undo pops a command, lets it act on its controller, then reports it to
 * LevelResume so that the kept place follows. Callbacks that run later hold a Ref to the level and
 * test it first, because the level can be destroyed while they wait. OnInit has to come before
 * play, since it links the controllers to the level and empties the stack.
 */
#include "game/_Game/Scripts/Level/Level.h"

#include <cmath>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/LevelResume.h"
#include "game/_Game/Scripts/Lib/Color32Extensions.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

namespace {
constexpr float kColorTolerance = 0.1f;
constexpr int64_t kHapticMilliseconds = 40;
// Where the level camera shows the finished picture for the completion popup.
constexpr engine::Vec3 kLevelCameraSpot{40, 0, 0};

// Null when there is no UIManager, so callers test the result and the level also plays without a
// screen.
ScreenInGame* InGameScreen() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetScreen<ScreenInGame>() : nullptr;
}
}  // namespace

void Level::OnInit(ModeType modeType, int index, AudioClipPtr sound) {
    currentMode = modeType;
    indexLevel = index;
    soundEnding = std::move(sound);
    if (DrawController* d = engine::ExpectAlive(draw, "Level.draw")) {
        // The back pointer is set before OnInit runs, so the controller can already reach its
        // level there; the blueprint below is handled the same way.
        d->level = this;
        d->OnInit();
    }
    if (PaintController* p = engine::ExpectAlive(paint, "Level.paint")) p->OnInit(this);
    if (BlueprintController* b = engine::ExpectAlive(blueprint, "Level.blueprint")) {
        b->level = this;
        b->OnInit();
    }
    // Emptied after the controllers are initialised, so no command from before this point can be
    // undone in the new game.
    commands = {};
    StartRoutine(StartGameAtEndOfFrame());
}

// StartGame comes before Restore, because a kept place is put on top of a tracing phase that has
// already begun. Restore also attaches the recorder, so recording starts here even when there is
// no place to resume.
engine::Routine Level::StartGameAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    if (DrawController* d = engine::ExpectAlive(draw, "Level.draw")) d->StartGame();
    LevelResume::Restore(*this);
}

void Level::OnDoneDraw() {
    DrawController* d = engine::ExpectAlive(draw, "Level.draw");
    if (!d) return;
    engine::Ref<Level> self(this);
    d->ZoomOutWhenDone([self] {
        // the level may be gone when the zoom ends
        Level* l = self.Get();
        if (!l) return;
        DrawController* dc = engine::ExpectAlive(l->draw, "Level.draw");
        // Read when the zoom ends, not when it starts, so an undo pressed during the zoom still
        // keeps colouring from opening. A missing controller counts as no undo.
        const bool undone = dc && dc->IsUndoClicked;
        if (l->gameObject()->activeInHierarchy() && !undone) {
            if (PaintController* p = engine::ExpectAlive(l->paint, "Level.paint")) {
                // Colouring starts at the first region, so the index is set before the panel is
                // shown.
                p->index = 0;
                p->ShowColorPanel();
                p->CalcucaltedMinMaxRange();
            }
        }
        // Cleared whether or not colouring opened; a flag left set would block colouring after the
        // next completed tracing.
        if (dc) dc->IsUndoClicked = false;
    });
}

void Level::OnDonePaint() {
    CameraManager::Instance()->SetOrthographicSizeTwoCam(10.f, 1.f, nullptr);
    if (ScreenInGame* screen = InGameScreen()) screen->SetActiveFullButton(false);
    engine::Ref<Level> self(this);
    engine::Tweens::DelayedCall(
        1.f,
        [self] {
            // the level may be gone (the player left) when the delay ends
            Level* l = self.Get();
            if (!l) return;
            CameraManager::Instance()->ActiveLevelCamera(true);
            // Moving the level does not disturb its recording, whose positions are relative to the
            // level's origin.
            l->transform()->set_position(kLevelCameraSpot);
            if (ScreenInGame* screen = InGameScreen())
                screen->ShowPopupLevelComplete(l->soundEnding);
        },
        true)
        ->SetTarget(Id());
}

// A null command is dropped here, because Undo calls Execute on the top entry without testing it.
void Level::AddCommand(std::unique_ptr<ICommand> command) {
    if (command) commands.push(std::move(command));
}

void Level::Undo() {
    if (commands.empty()) return;
    // The command is taken off the stack before it executes, so the stack already shows the state
    // after the undo while the controllers react. The local pointer keeps it alive for Undone,
    // which runs last because it saves the controllers' state as Execute left it.
    std::unique_ptr<ICommand> top = std::move(commands.top());
    commands.pop();
    top->Execute();
    LevelResume::Undone(*this, *top);
}

// Regions or outlines that are missing are passed over; a level without a paint controller
// prepares nothing.
void Level::PrepareInBackground() {
    PaintController* p = paint.Get();
    if (!p) return;
    for (auto& ref : p->paintContents)
        if (PaintContent* content = ref.Get())
            if (PolygonControl* control = content->polygonControl.Get()) control->PrepareShapes();
}

void Level::Clear() {
    if (DrawController* d = engine::ExpectAlive(draw, "Level.draw")) d->Clear();
    if (PaintController* p = engine::ExpectAlive(paint, "Level.paint")) p->Clear();
}

void Level::Haptic() {
    // Without a DataManager or user data there is no setting to read, and the sound counts as on.
    if (DataManager::HasInstance())
        if (DataUser* user = DataManager::Instance()->GetData<DataUser>();
            user && !user->HasSound())
            return;
    if (!engine::Platform::Exists()) return;
    engine::Platform::Get().vibration().Vibrate(kHapticMilliseconds,
                                                engine::IVibration::kDefaultAmplitude, false);
}

void Level::DisableLevel() {
    if (DrawController* d = engine::ExpectAlive(draw, "Level.draw")) d->DisableDraw();
    if (PaintController* p = engine::ExpectAlive(paint, "Level.paint"); p && !p->isBlock)
        p->OnRelease();
}

void Level::DisableCurrentAction(bool isEnable) {
    if (isEnable) return;
    if (DrawController* d = engine::ExpectAlive(draw, "Level.draw")) {
        d->EnableSoundDrawing(false);
        d->isDown = false;
    }
    if (PaintController* p = engine::ExpectAlive(paint, "Level.paint")) {
        p->EnableSoundPainting(false);
        p->isDown = false;
    }
}

void Level::UpdatePen() {
    if (DrawController* d = engine::ExpectAlive(draw, "Level.draw")) d->UpdatePen();
}

// With 10 regions, 9 matches give 0.9 and APlus, 8 give 0.8 and A, 7 give 0.7, which is below
// 0.71, and so B, and 5 give 0.5 and C.
LevelPoint Level::GradeColors(const std::vector<engine::Color>& correct,
                              const std::vector<engine::Color>& given) {
    if (correct.size() != given.size()) {
        engine::Log::Error("So luong mau dang khong bang nhau , check lai nha");
        return LevelPoint::B;
    }
    int matches = 0;
    for (size_t i = 0; i < correct.size(); ++i)
        if (Color32Extensions::IsColorSimilar(correct[i], given[i], kColorTolerance)) ++matches;
    // No regions: 0 / 0 is not a number, and every comparison below is false: C.
    const float ratio = static_cast<float>(matches) / static_cast<float>(correct.size());
    if (ratio >= 0.71f) return ratio < 0.9f ? LevelPoint::A : LevelPoint::APlus;
    return ratio >= 0.51f ? LevelPoint::B : LevelPoint::C;
}

LevelPoint Level::GetLevelPoint() {
    PaintController* p = engine::ExpectAlive(paint, "Level.paint");
    // Two empty lists have equal length and a ratio that is not a number, so a level without a
    // paint controller is graded C.
    if (!p) return GradeColors({}, {});
    std::vector<engine::Color> correct;
    correct.reserve(p->levelColor.size());
    // Taken in region order, since GradeColors compares entry by entry with the colours the paint
    // controller reports.
    for (const auto& c : p->levelColor) correct.push_back(c.CorrectColor);
    return GradeColors(correct, p->GetColors());
}

// The forwards from here to ActiveLinerenderPath pass the index on unchecked and do nothing when
// their controller is gone.
void Level::HighlightColorArea(int index, bool isOn) {
    if (BlueprintController* b = engine::ExpectAlive(blueprint, "Level.blueprint"))
        b->HighlightColorArea(index, isOn);
}
void Level::SetEnableBlueprint(int index, bool isEnable) {
    if (BlueprintController* b = engine::ExpectAlive(blueprint, "Level.blueprint"))
        b->SetEnableBlueprint(index, isEnable);
}
void Level::SetColorBlueprint(int index, engine::Color currentColor) {
    if (BlueprintController* b = engine::ExpectAlive(blueprint, "Level.blueprint"))
        b->SetColorBlueprint(index, currentColor);
}
void Level::DisableTemplateColor(int index) {
    if (BlueprintController* b = engine::ExpectAlive(blueprint, "Level.blueprint"))
        b->DisableTemplateColor(index);
}
void Level::ActiveLinerenderPath(int index, bool isEnable) {
    if (DrawController* d = engine::ExpectAlive(draw, "Level.draw"))
        d->ActiveLinerenderPath(index, isEnable);
}
void Level::ClosePannelColor() {
    if (UIManager::HasInstance())
        if (auto* popup = UIManager::Instance()->GetPopup<PopupColor>()) popup->DisablePanel();
}

void Level::Subscribe() {
    // Enabling twice must not add a second listener, or one press of the button would undo two
    // steps.
    if (undoListener_.Active()) return;
    engine::Ref<Level> self(this);
    undoListener_ = ScreenInGame::OnUndoButtonClicked.Subscribe([self] {
        // the level may be gone when the undo button is pressed
        if (Level* l = self.Get()) l->Undo();
    });
}

void Level::Unsubscribe() {
    undoListener_.Reset();
}

void Level::OnEnable() {
    Subscribe();
}
void Level::OnDisable() {
    Unsubscribe();
}
// Covers a level that is destroyed without being disabled first.
void Level::OnDestroy() {
    Unsubscribe();
}

}  // namespace game
