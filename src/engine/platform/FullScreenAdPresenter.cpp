/*
 * Runs one overlay against a clock: Start stores the spec, the hooks and the start time, Update
 * earns the reward and closes automatically, and Close and Click act for the player. Hooks run
 * directly inside these calls and may call back into the presenter, so state is changed before a
 * hook is called.
 */
#include "engine/platform/FullScreenAdPresenter.h"

#include <algorithm>

#include "engine/platform/SimDelivery.h"

namespace engine {

namespace {
constexpr float kCanvasW = 1080, kCanvasH = 1920;
constexpr float kCloseSize = 100, kCloseMargin = 40;
}  // namespace

Rect FullScreenAdPresenter::CloseButtonRect() {
    // Works out to x 940, y 1780, 100 wide and high.
    return {kCanvasW - kCloseMargin - kCloseSize, kCanvasH - kCloseMargin - kCloseSize, kCloseSize,
            kCloseSize};
}

Rect FullScreenAdPresenter::ClickAreaRect() {
    return {190, 300, 700, 160};
}

double FullScreenAdPresenter::Elapsed() const {
    return SimCallbackQueue::Now() - startedAt_;
}

bool FullScreenAdPresenter::Start(Spec spec, Hooks hooks) {
    if (showing_) return false;
    showing_ = true;
    rewardEarned_ = false;
    startedAt_ = SimCallbackQueue::Now();
    spec_ = std::move(spec);
    hooks_ = std::move(hooks);
    return true;
}

void FullScreenAdPresenter::Update() {
    if (!showing_) return;
    // The tiny allowance keeps a rounding error from delaying a limit that has just been reached.
    double elapsed = Elapsed() + 1e-9;
    if (spec_.rewarded && !rewardEarned_ && elapsed >= spec_.rewardAfterSeconds) {
        rewardEarned_ = true;
        if (hooks_.onRewardEarned) hooks_.onRewardEarned();
        // The reward hook may have closed the overlay.
        if (!showing_) return;
    }
    // With closeAfterSeconds 2 and autoCloseAfterSeconds 3 the overlay closes 5 seconds after
    // Start.
    if (spec_.autoCloseAfterSeconds >= 0 &&
        elapsed >= spec_.closeAfterSeconds + spec_.autoCloseAfterSeconds)
        Close();
}

bool FullScreenAdPresenter::Close() {
    if (!showing_ || Elapsed() + 1e-9 < spec_.closeAfterSeconds) return false;
    showing_ = false;
    // Hooks may start the next overlay, so take them out first.
    Hooks hooks = std::move(hooks_);
    hooks_ = {};
    if (hooks.onClosed) hooks.onClosed(rewardEarned_);
    return true;
}

bool FullScreenAdPresenter::Click() {
    if (!showing_) return false;
    if (hooks_.onClicked) hooks_.onClicked();
    return true;
}

std::optional<AdOverlayState> FullScreenAdPresenter::State() const {
    if (!showing_) return std::nullopt;
    AdOverlayState s;
    s.format = spec_.format;
    s.adUnitId = spec_.adUnitId;
    s.placement = spec_.placement;
    s.networkName = spec_.networkName;
    s.title = spec_.title;
    double elapsed = Elapsed();
    s.secondsLeft = std::max(0.0, spec_.closeAfterSeconds - elapsed);
    // Uses the same allowance as Close(), so the button's state agrees with what Close() accepts.
    s.canClose = elapsed + 1e-9 >= spec_.closeAfterSeconds;
    s.rewardEarned = rewardEarned_;
    s.rewardSecondsLeft = spec_.rewarded ? std::max(0.0, spec_.rewardAfterSeconds - elapsed) : 0;
    s.closeButton = CloseButtonRect();
    s.clickArea = ClickAreaRect();
    return s;
}

}  // namespace engine
