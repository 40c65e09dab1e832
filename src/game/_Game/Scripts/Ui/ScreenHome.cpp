/*
 * Swaps this screen for ScreenInGame on play, hiding itself before showing the other.
 */
#include "game/_Game/Scripts/Ui/ScreenHome.h"

#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

void ScreenHome::OnBtnPlayClick() {
    OnHide();
    UIManager::Instance()->ShowScreen<ScreenInGame>();
}

}  // namespace game
