#pragma once
// The level list of the home scene "Home_New": ScreenSelectLevel with its cell and ad-cell
// templates (a three-column list of picture cells, a full-width ad slot after every third
// cell) and PopupUnlockLevel, laid out for the 1080 x 1920 portrait canvas.
//
// Call it while the home interface is built, after the screens that should draw below it and
// before the UI manager starts: the screen and the popup are appended to its lists (the
// manager initialises them at its start, which makes the cells). Everything belongs to the
// active scene.
namespace engine {
class Transform;
}
namespace game {
class PopupUnlockLevel;
class ScreenSelectLevel;
class UIManager;
}  // namespace game

namespace scenes {

struct LevelListUi {
    game::ScreenSelectLevel* screen = nullptr;
    game::PopupUnlockLevel* unlockPopup = nullptr;
};

LevelListUi AddLevelListUi(game::UIManager* ui, engine::Transform* canvas);

}  // namespace scenes
