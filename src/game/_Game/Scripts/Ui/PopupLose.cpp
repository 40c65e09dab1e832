/*
 * Either button closes the popup through OnHide; home then hides the in-game screen before it
 * shows the home screen.
 */
#include "game/_Game/Scripts/Ui/PopupLose.h"

#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/ScreenHome.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"

namespace game {

void PopupLose::OnBtnHomeClick() {
    UIManager* ui = UIManager::Instance();
    OnHide();
    ui->HideScreen<ScreenInGame>();
    ui->ShowScreen<ScreenHome>();
}

void PopupLose::OnBtnReplayClick() {
    OnHide();
}

}  // namespace game
