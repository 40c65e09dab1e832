/*
 * Switches a tab's canvas group on and off at once, with no fade.
 */
#include "game/Framework/UI/TabBase.h"

#include "game/Framework/Utility/FrameWorkUtility.h"

namespace game {

void TabBase::OnShowTab() {
    FrameWorkUtility::SetActive(groupTab.Get(), true, 0);
}

void TabBase::OnHideTab() {
    FrameWorkUtility::SetActive(groupTab.Get(), false, 0);
}

}  // namespace game
