#pragma once
// The on-screen part of a simulated full-screen ad: one overlay at a time, with a close
// button that starts working after a countdown and, for rewarded ads, a reward that is
// earned when the video has played long enough. Owned by a simulator, which turns the
// presenter's hooks into SDK events. Time is real time (engine::Time).
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/AdTypes.h"

namespace engine {

class FullScreenAdPresenter {
  public:
    struct Spec {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        std::string networkName;
        std::string title;
        double closeAfterSeconds = 0;
        bool rewarded = false;
        double rewardAfterSeconds = 0;
        // Closes by itself this long after the close button started working; < 0: never.
        double autoCloseAfterSeconds = -1;
    };
    struct Hooks {
        std::function<void()> onRewardEarned;
        std::function<void()> onClicked;
        std::function<void(bool rewardEarned)> onClosed;
    };

    // False (and nothing changes) while another overlay is shown.
    bool Start(Spec spec, Hooks hooks);
    void Update();
    // The player's actions. Close works once the countdown is over; both return whether
    // they did something.
    bool Close();
    bool Click();

    bool IsShowing() const { return showing_; }
    std::optional<AdOverlayState> State() const;

    // Canvas geometry of the overlay's controls (see AdTypes.h for the space).
    static Rect CloseButtonRect();
    static Rect ClickAreaRect();

  private:
    double Elapsed() const;

    bool showing_ = false;
    bool rewardEarned_ = false;
    double startedAt_ = 0;
    Spec spec_;
    Hooks hooks_;
};

}  // namespace engine
