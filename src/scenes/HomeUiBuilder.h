#pragma once
// The interface of the home scene "Home_New", laid out for a portrait phone (a 1080 x 1920
// reference canvas): the UI manager with every screen and popup that exists so far, the game
// manager and the level controller with its level container, and the ad managers when none
// survives from an earlier scene.
//
// Call it while the home scene is being built (after the data manager). Everything it makes
// belongs to the active scene, except the ad managers, which survive scene loads.
#include <memory>

namespace game {
class ContentCatalogue;
class GameManager;
class LevelController;
class ScreenInGame;
class ScreenMenuMode;
class UIManager;
}  // namespace game

namespace scenes {

// The in-game screen's bands, in reference canvas units from the bottom (and the header from
// the top). The bottom band belongs to the banner ad: nothing of the level or its controls
// uses it. The picture area between the palette band and the header is all the cameras draw.
struct InGameLayout {
    static constexpr float kBannerBand = 160;
    static constexpr float kToolbarHeight = 190;
    static constexpr float kToolbarButton = 150;
    static constexpr float kPaletteBottom = kBannerBand + kToolbarHeight;  // 350
    static constexpr float kPaletteHeight = 240;
    static constexpr float kPictureBottom = kPaletteBottom + kPaletteHeight;  // 590
    static constexpr float kHeaderHeight = 280;
};

struct HomeUi {
    game::UIManager* ui = nullptr;
    game::ScreenInGame* inGame = nullptr;
    game::ScreenMenuMode* menu = nullptr;
    game::GameManager* gameManager = nullptr;
    game::LevelController* levels = nullptr;
};

// `catalogue` may be null: the level controller then has no level catalogues (every load is
// logged and skipped) and the interface still builds.
HomeUi BuildHomeUi(const std::shared_ptr<game::ContentCatalogue>& catalogue);

}  // namespace scenes
