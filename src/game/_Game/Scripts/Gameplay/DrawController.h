#pragma once
// DrawController: plays the tracing phase of a level. It owns the ordered strokes, makes them
// current one after the other, turns presses, holds and releases of the pointer into stroke
// progress, frames both cameras on each stroke, plays the drawing sounds, pushes one undo
// command per stroke (at the first press on the picture) and undoes strokes. After the last
// stroke it blocks itself for good and tells the level (Level::OnDoneDraw).
//
// A press counts as on the picture when the first 2D collider under it belongs to an object
// with a Level component; a press over an interface element is ignored entirely.
// Lifetime: a component of the level; the level calls OnInit, then StartGame one frame later.
#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/_Game/Scripts/Gameplay/PathContent.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Level/IDrawHandle.h"

namespace game {

class Level;

class DrawController : public engine::Component, public IDrawHandle {
  public:
    engine::Ref<Level> level;
    int index = 0;
    bool IsUndoClicked = false;
    bool isBlock = true;
    bool isDown = false;
    bool isMouseDownlevel = false;
    bool isCommandHasAddedAtThisSession = false;
    engine::Ref<PenControl> pen;
    std::vector<engine::Ref<PathContent>> pathContents;
    engine::Ref<engine::AudioSource> _drawSource;
    engine::Ref<engine::AudioSource> CompletedPathSource;

    void OnInit();
    void StartGame();
    void Undo(int index) override;
    void NextPoint();
    void ZoomInOneStep(int index, std::function<void()> zoomInCompleted);
    // Frames the whole picture; returns the orthographic size it zooms to (10.5 .. 12).
    float ZoomOutWhenDone(std::function<void()> zoomInCompleted);
    void PlaySoundCompleted();
    void EnableSoundDrawing(bool isEnable);
    void DisableDraw();
    void Clear();
    void UpdatePen();
    void ActiveLinerenderPath(int index, bool isActive);
    // Resuming a level: the first `traced` strokes stand traced (line, blueprint, one undo
    // command each) and the next one is current and framed; with every stroke traced the
    // phase stays blocked for good, as after the last stroke. Called once, after StartGame.
    void ResumeAt(int traced);

    void Update() override;

    // The orthographic size that shows a box of `width` x `height` with the camera's aspect
    // (pixel width / height) and a margin of 2 units above and below.
    static float FrameSize(float width, float height, int pixelWidth, int pixelHeight);

  private:
    void OnPress();
    void OnRelease();
    void CheckTriggerCommand();
    void MakeCurrent(int pathIndex);
};

}  // namespace game
