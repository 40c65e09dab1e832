#pragma once
// The painting-picture album of the home scene "Home_New": ScreenPaintingAlbum with its item
// template (a two-column list of picture cards; native ad slots as full-width rows), the
// painting screen ScreenInGamePaintingPicture, the done popup PopupDonePictureLevel, the
// picture detail popup PopupPictureDetail, and the picture level controller with the container
// the picture levels are created under. Laid out for the 1080 x 1920 portrait canvas; the
// bottom 160 units stay free for the banner.
//
// Call it while the home interface is built, before the UI manager starts: the screens and
// popups are appended to its lists. Everything belongs to the active scene.
namespace engine {
class Transform;
}
namespace game {
class LevelPictureController;
class UIManager;
}  // namespace game

namespace scenes {

game::LevelPictureController* AddAlbumUi(game::UIManager* ui, engine::Transform* canvas);

}  // namespace scenes
