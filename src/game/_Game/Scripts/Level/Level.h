#pragma once
// Level: one playable drawing level. A pooled scene object (spawned inactive by the level
// controller, destroyed by it before the next load) that carries the picture (`Icon`) and the
// three controllers that play it: tracing (`draw`), colouring (`paint`) and the blueprint of
// finished sprites (`blueprint`), all in its own object tree. It runs the two phases in
// order, keeps the shared undo stack of both, gives a haptic tick per finished step, grades
// the finished picture and hands the end of the level to the in-game screen.
//
// Life: OnInit (when the preview ends) -> one frame later the tracing phase -> OnDoneDraw
// (zoom-out 1 s) -> colouring -> OnDonePaint (zoom to size 10, buttons off, after 1 s real
// time the level moves to (40, 0, 0) and the completion popup is asked for).
// While the level's object is enabled, Undo is subscribed to ScreenInGame::OnUndoButtonClicked,
// so a hidden level ignores the undo button.
#include <memory>
#include <stack>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/ModeType.h"
#include "game/_Game/Scripts/Level/ICommand.h"
#include "game/_Game/Scripts/Level/LevelPoint.h"

namespace game {

class DrawController;
class PaintController;
class BlueprintController;

class Level : public PoolElement {
  public:
    // The level's picture; its sprite is the in-game screen's preview. Not drawn in play.
    engine::Ref<engine::SpriteRenderer> Icon;
    engine::Ref<DrawController> draw;
    engine::Ref<PaintController> paint;
    engine::Ref<BlueprintController> blueprint;
    ModeType currentMode = ModeType::RAINTBOW;
    int indexLevel = 0;
    AudioClipPtr soundEnding;
    // Undo stack of both phases; the last pushed is undone first.
    std::stack<std::unique_ptr<ICommand>> commands;

    // Stores the three values, initialises draw, paint and blueprint (in that order), empties
    // the undo stack and starts tracing at the end of this frame.
    void OnInit(ModeType modeType, int indexLevel, AudioClipPtr soundEnding);
    // The last path is traced: zoom out; colouring starts unless an undo came in meanwhile.
    void OnDoneDraw();
    // The last region is coloured: final zoom, buttons off, completion popup after 1 s.
    void OnDonePaint();
    void AddCommand(std::unique_ptr<ICommand> command);
    // Pops and executes one command; nothing when the stack is empty.
    void Undo();
    // Starts on the engine's worker what OnInit would otherwise compute on the main thread
    // (the regions' coverage pieces); OnInit takes it. Call after building, before OnInit.
    void PrepareInBackground();
    // Every path and region gives its pooled objects back; the undo stack stays.
    void Clear();
    // A 40 ms vibration at the device's default strength (the platform's vibration service)
    // when the sound setting is on; the separate vibration setting is not consulted.
    void Haptic();
    void DisableLevel();
    // On false: both phases stop their sound and forget a held finger. On true: nothing.
    void DisableCurrentAction(bool isEnable);
    void UpdatePen();
    LevelPoint GetLevelPoint();
    int IndexLevel() const { return indexLevel; }

    void HighlightColorArea(int index, bool isOn);
    void SetEnableBlueprint(int index, bool isEnable);
    void SetColorBlueprint(int index, engine::Color currentColor);
    void DisableTemplateColor(int index);
    void ActiveLinerenderPath(int index, bool isEnable);
    void ClosePannelColor();

    // The grade of `given` colours against `correct` ones (same region order): the share of
    // regions whose colour is within 0.1 in RGB (alpha ignored); >= 0.71 A (>= 0.9 APlus),
    // >= 0.51 B, else C. Lists of different length: the error
    // "So luong mau dang khong bang nhau , check lai nha" and B.
    static LevelPoint GradeColors(const std::vector<engine::Color>& correct,
                                  const std::vector<engine::Color>& given);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine StartGameAtEndOfFrame();
    void Subscribe();
    void Unsubscribe();

    engine::Subscription undoListener_;
};

}  // namespace game
