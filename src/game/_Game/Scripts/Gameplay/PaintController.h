#pragma once
// PaintController: the colouring phase of one Level. It walks the level's regions
// (paintContents) in order: frames the region, highlights it on the blueprint, opens the
// palette (PopupColor) with the region's ColorContent, and once the player picked a colour
// hands colour and pen to the region and turns the pointer into press / drag / release calls
// on it. NextStep (the region's confirm) tints the blueprint's template and moves on; after
// the last region the pen hides and Level::OnDonePaint runs. GetColors reports the colour
// each region got, for grading against levelColor[i].CorrectColor.
//
// Undo target of the level's PaintCommands: one command is pushed per region visit in which
// a colour was picked (however many colours are tried), and Undo(index) resets that region
// and reopens its palette.
//
// Input is ignored while isBlock: from creation, during set-up, while the palette is open and
// after each confirm, until a colour is picked. A looping painting sound plays while the
// finger is down (only when the player's sound setting is on).
//
// With the zoom switch on, the player may zoom and pan while a region is coloured
// (PaintZoomGesture); the view returns to the game's framing when the palette opens, when a
// region is confirmed and when the level is put away or taken down. The pen's rectangle follows the
// view.
//
// Lifetime: a component of the level's object tree, set up by Level::OnInit; `level`, `pen`
// and the regions are objects of that same tree. Main thread only.
#include <optional>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/_Game/Scripts/Gameplay/ColorContent.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintZoomGesture.h"
#include "game/_Game/Scripts/Level/IPaintHandle.h"

namespace game {

class Level;
class PenControl;

class PaintController : public engine::Component, public IPaintHandle {
  public:
    bool isDown = false;
    bool isMouseDownlevel = false;
    bool isBlock = true;
    bool isCommandAdded = false;
    engine::Ref<Level> level;
    int index = 0;
    engine::Color currentColor = engine::Color::White();
    engine::Ref<PenControl> pen;
    std::vector<engine::Ref<PaintContent>> paintContents;
    std::vector<ColorContent> levelColor;
    engine::Ref<engine::AudioSource> _paintingSource;

    void SetLevel(Level* owner) { level = owner; }
    // Set-up: blocked, every region initialised, the painting sound source created.
    void OnInit();
    // SetLevel(owner) then OnInit().
    void OnInit(Level* owner);
    // index 0, the palette of region 0 and the move rectangle; the level does the same three
    // steps itself when tracing ends.
    void StartGame();
    void ShowColorPanel();
    // The palette's callback: a colour was picked for the current region.
    void SetColor(engine::Color color);
    // The current region was confirmed.
    void NextStep();
    void Undo(int index) override;
    void SetActiveHightlight(bool isActice);
    // Grows [min, max] to take in every region's outline (a picture drawn to its edges).
    void WidenToRegions(engine::Vec3& min, engine::Vec3& max) const;
    // The world rectangle of every region's outline; empty without regions.
    engine::Rect PictureBounds() const;
    void CalcucaltedMinMaxRange();
    // The paint area in the world as the main camera shows it now: the UI manager's paint
    // markers (minPos, maxPos) seen through the main camera; nullopt when a marker is
    // missing. Shared by the colouring regions and the album layers.
    static std::optional<std::pair<engine::Vec3, engine::Vec3>> PaintAreaInWorld();
    void CheckShowTutorialPaint();
    void EnableSoundPainting(bool isEnable);
    void OnPress();
    void OnDrag();
    void OnRelease();
    void Disable();
    void DisablePaint();
    std::vector<engine::Color> GetColors() const;
    engine::Routine WaitToShow();
    // The level is being taken down: every region returns its strokes.
    void Clear();
    // Resuming a level whose strokes are all traced: the regions before `done.size()` stand
    // confirmed in the given colours (blueprint tinted, one undo command each); then either
    // the next region's palette opens, or, with `picked`, that colour is applied to it as if
    // picked and the `covered` pieces count as rubbed; past the last region the level ends
    // as after the last confirm.
    void ResumeAt(const std::vector<engine::Color>& done, const engine::Color* picked,
                  const std::vector<int>& covered);

    void Update() override;
    // Put away (another screen over the level): back on the game's framing.
    void OnDisable() override { ResetZoom(); }
    void OnDestroy() override;

  private:
    PaintContent* Current() const;
    // Back on the game's framing: gesture forgotten, cameras and pen size restored.
    void ResetZoom();
    void FitPenToZoom();
    bool warnedNoMarkers_ = false;
    PaintZoomGesture zoomGesture_;
    bool penFitted_ = false;
};

}  // namespace game
