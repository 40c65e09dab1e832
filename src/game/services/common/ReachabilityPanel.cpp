/*
 * Polls the platform's network state each frame and switches the panel object to match. Update
 * calls the virtual OnShow and OnHide, whose base versions both go through Apply; without a
 * platform the panel keeps its state.
 */
#include "game/services/common/ReachabilityPanel.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace game {

void ReachabilityPanel::Start() {
    if (auto* button = engine::ExpectAlive(btnOk, "ReachabilityPanel.btnOk")) {
        engine::Ref<ReachabilityPanel> self(this);
        okListener_ = button->onClick.Subscribe([self] {
            // the panel may be gone by the time the tap arrives
            if (auto* panel = self.Get()) panel->OnBtnOkClicked();
        });
    }
}

void ReachabilityPanel::Update() {
    if (!engine::Platform::Exists()) return;
    const bool reachable = engine::Platform::Get().reachability().IsReachable();
    if (isShow && reachable) OnHide();
    if (!reachable && !isShow) OnShow();
}

void ReachabilityPanel::Apply(bool shown) {
    // Recorded even when there is no panel object, so Update sees the state as reached and does
    // not call OnShow or OnHide again each frame.
    isShow = shown;
    if (engine::GameObject* panel = Panel()) panel->SetActive(shown);
}

void ReachabilityPanel::OnShow() {
    Apply(true);
}

void ReachabilityPanel::OnHide() {
    Apply(false);
}

void ReachabilityPanel::OnBtnOkClicked() {
    if (!engine::Platform::Exists() || !engine::Platform::Get().systemSettings().OpenWifiSettings())
        engine::Log::Error("Exception: the Wi-Fi settings could not be opened");
}

}  // namespace game
