/*
 * Shows and hides a popup by switching its canvas group at once, starting hidden.
 */
#include "game/Framework/UI/PopupBase.h"

#include <typeinfo>

#include "engine/core/TypeName.h"
#include "game/Framework/Utility/FrameWorkUtility.h"

namespace game {

void PopupBase::OnInit() {
    OnHide();
}

void PopupBase::OnShow() {
    FrameWorkUtility::SetActive(canvasGroup.Get(), true, 0);
}

void PopupBase::OnHide() {
    FrameWorkUtility::SetActive(canvasGroup.Get(), false, 0);
}

std::string PopupBase::GetName() {
    // typeid of *this gives the run-time class, so subclasses need no override.
    return engine::DemangledName(typeid(*this));
}

}  // namespace game
