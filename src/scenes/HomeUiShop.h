#pragma once
// The pen shop and the new-pen screen of the home scene "Home_New": ScreenSkin with its
// pooled entry templates (a three-column grid of pen tiles; native ad slots as tiles of the
// same size) and ScreenNewPen (the pen growing and filling, the percent counter and bar, the
// unlock celebration and its buttons), laid out for the 1080 x 1920 portrait canvas.
//
// Call it while the home interface is built, before the UI manager starts: both screens are
// appended to its screen list (the manager initialises them at its start, which builds the
// shop's grid). Everything belongs to the active scene.
namespace engine {
class Transform;
}
namespace game {
class ScreenNewPen;
class ScreenSkin;
class UIManager;
}  // namespace game

namespace scenes {

struct ShopUi {
    game::ScreenSkin* shop = nullptr;
    game::ScreenNewPen* newPen = nullptr;
};

ShopUi AddShopUi(game::UIManager* ui, engine::Transform* canvas);

}  // namespace scenes
