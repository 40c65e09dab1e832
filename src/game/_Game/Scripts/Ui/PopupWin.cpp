/*
 * Next closes the popup, then hides the in-game screen before it shows the home screen.
 */
#include "game/_Game/Scripts/Ui/PopupWin.h"

#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/ScreenHome.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

void PopupWin::OnBtnNextClick() {
    UIManager* ui = UIManager::Instance();
    OnHide();
    ui->HideScreen<ScreenInGame>();
    ui->ShowScreen<ScreenHome>();
}

}  // namespace game
