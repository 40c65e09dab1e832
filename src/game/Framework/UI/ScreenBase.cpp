/*
 * Switches a screen's canvas group without a fade and keeps isShowing in step with it.
 */
#include "game/Framework/UI/ScreenBase.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/Framework/Utility/FrameWorkUtility.h"

namespace game {

void ScreenBase::OnInit() {
    // The call is virtual, so a subclass's own OnHide already runs during initialisation.
    OnHide();
}

void ScreenBase::OnShow() {
    FrameWorkUtility::SetActive(cvGroup.Get(), true, 0);
    isShowing = true;
}

void ScreenBase::OnHide() {
    FrameWorkUtility::SetActive(cvGroup.Get(), false, 0);
    isShowing = false;
}

std::string ScreenBase::GetName() {
    return engine::DemangledName(typeid(*this));
}

}  // namespace game
