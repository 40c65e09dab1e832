#pragma once
// The menus and small popups of the home scene "Home_New", laid out for the 1080 x 1920
// portrait canvas: the mode menu (a horizontally scrolling row of mode cards with a centre
// marker, the mode panel), ScreenHome, ScreenIngameAlphabet, the collection with its
// thumbnail template, the settings popup (one row per switch, rows stack in a vertical
// layout so more can follow), the detail popup and the no-connection panel.
//
// BuildMenuScreen is called where the screens are built (it is the second screen); AddMenusUi
// after the other screens and popups, so its popups draw on top. Both before the UI manager
// starts. Everything belongs to the active scene.
#include <memory>
#include <string>

namespace engine {
class Transform;
}
namespace game {
class ContentCatalogue;
class LevelController;
class PopupDetail;
class PopupNointernet;
class PopupSetting;
class ScreenCollection;
class ScreenMenuMode;
class UIManager;
}  // namespace game

namespace scenes {

struct MenusUi {
    game::PopupSetting* settings = nullptr;
    game::PopupDetail* detail = nullptr;
    game::ScreenCollection* collection = nullptr;
    game::PopupNointernet* noInternet = nullptr;
};

game::ScreenMenuMode* BuildMenuScreen(engine::Transform* canvas,
                                      const std::shared_ptr<game::ContentCatalogue>& catalogue);

// `levels` gets the loader of the collection's thumbnails (may be null).
MenusUi AddMenusUi(game::UIManager* ui, engine::Transform* canvas,
                   const std::shared_ptr<game::ContentCatalogue>& catalogue,
                   game::LevelController* levels);

}  // namespace scenes
