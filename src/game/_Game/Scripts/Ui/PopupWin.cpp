#include "game/_Game/Scripts/Ui/PopupWin.h"

#include "game/Framework/UI/UIManager.h"

namespace game {

void PopupWin::OnBtnNextClick() {
    UIManager* ui = UIManager::Instance();
    OnHide();
    ui->HideScreen("ScreenInGame");
    ui->ShowScreen("ScreenHome");
}

}  // namespace game
