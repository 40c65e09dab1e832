#pragma once
// LevelSelectUIItem: one numbered cell of the level list. It shows the player's own coloured
// picture when the level is cleared and its capture reads back cleanly, the level's outline
// sketch otherwise, and a lock overlay while the level is locked. Tapping an unlocked cell
// plays the level after an interstitial request ("click_level_item"); tapping the lock opens
// PopupUnlockLevel, whose granted reward unlocks the level and starts it at once.
//
// The list refreshes a cell with SetData on every show; the cell keeps the last picture it
// decoded (texture and sprite) until the next refresh replaces it. A missing, truncated or
// corrupt capture falls back to the sketch (CaptureHelper logs which); a level without a
// catalogue entry shows neither picture and logs "CHECK 2" plus "failed to load sketch image"
// followed by the mode name and the number.
//
// The catalogue may have been loaded without a sprite resolver (the app boots it so): the
// sketch is then rasterised here from the level file's "strokes" group, once per file.
//
// Lifetime: a component on a cell object made by ScreenSelectLevel, alive as long as the
// list. Main thread only.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"

namespace game {

class LevelSelectUIItem : public engine::Component {
  public:
    engine::Ref<engine::UIImage> _imgSketch;
    engine::Ref<engine::UIImage> _imgUserPaint;
    engine::Ref<engine::GameObject> _goLock;
    engine::Ref<engine::Button> _btnPlay;
    engine::Ref<engine::Button> _btnUnlock;
    // Plays the level's time-lapse; shown on a cleared level that keeps a recording.
    engine::Ref<engine::Button> _btnWatch;
    engine::Ref<engine::Text> _txtLevelNumber;
    int _index = 0;
    std::optional<game::ModeContent> _modeContent;
    // The picture decoded at the last refresh of a cleared level (null otherwise).
    engine::TexturePtr texture;
    engine::SpritePtr sprite;

    int Index() const { return _index; }
    // The mode the cell belongs to; nullptr before the first SetData with a mode.
    const game::ModeContent* ModeContent() const { return _modeContent ? &*_modeContent : nullptr; }

    // Binds the play and unlock buttons (again, if the scene replaced them since).
    void Awake() override;
    void OnDestroy() override;

    // Null `modeContent` or `show` false deactivates the cell. Otherwise: lock shown while
    // the level is locked, the capture for a cleared level, the sketch for the others, the
    // number as text.
    void SetData(const game::ModeContent* modeContent, int index, bool show);
    void LoadImageFromSavePath();
    void LoadSketchImage();

    void ClickPlay();
    void ClickUnlock();
    void ClickWatch();
    // The level is unlocked in the progress (memory only) and the lock disappears.
    void HandleUnlock();

  private:
    void BindButtons();
    struct Binding {
        engine::Ref<engine::Button> button;
        engine::Subscription id;
    };
    Binding play_, unlock_, watch_;
};

}  // namespace game
