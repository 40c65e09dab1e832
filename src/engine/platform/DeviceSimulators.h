#pragma once
// Desktop stand-ins for the small device services. None of them reaches outside the
// process: each logs what it would do, records it for tests, and where the player would
// see something keeps a state with an expiry for the scene to draw (times are engine real
// time, engine::Time::realtimeSinceStartup).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/IReachability.h"
#include "engine/platform/IStorePage.h"
#include "engine/platform/ISystemSettings.h"
#include "engine/platform/IToast.h"
#include "engine/platform/IVibration.h"

namespace engine {

// Records the addresses it would open ("Store page: would open <url>").
class StorePageSimulator : public IStorePage {
  public:
    [[nodiscard]] bool Open(const std::string& url) override;
    const std::vector<std::string>& OpenedUrls() const { return opened_; }
    bool failOpen = false;  // scripted: nothing can open addresses

  private:
    std::vector<std::string> opened_;
};

// Records each request to open the Wi-Fi settings.
class SystemSettingsSimulator : public ISystemSettings {
  public:
    [[nodiscard]] bool OpenWifiSettings() override;
    int WifiSettingsOpenCount() const { return wifiOpens_; }
    bool failOpen = false;

  private:
    int wifiOpens_ = 0;
};

struct ToastState {
    std::string text;
    double secondsLeft = 0;
};

// A toast replaces the one on screen, like the platform's short toasts.
class ToastSimulator : public IToast {
  public:
    static constexpr double kShortSeconds = 2.0;

    void Show(const std::string& text) override;
    std::optional<ToastState> Current() const;
    const std::vector<std::string>& History() const { return history_; }

  private:
    std::string text_;
    double expiresAt_ = -1;
    std::vector<std::string> history_;
};

// Reachability set by tests or by a timeline (SetAfter), e.g. "offline from 5 s to 9 s".
class ReachabilitySimulator : public IReachability {
  public:
    void Update() override;
    NetworkReachability Reachability() const override { return state_; }
    void Set(NetworkReachability state) { state_ = state; }
    // Switches to `state` once `seconds` of real time have passed from now.
    void SetAfter(double seconds, NetworkReachability state);

  private:
    NetworkReachability state_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::pair<double, NetworkReachability>> timeline_;
};

struct VibrationPulse {
    int64_t milliseconds = 0;
    int amplitude = IVibration::kDefaultAmplitude;
    double secondsLeft = 0;
};

class VibrationSimulator : public IVibration {
  public:
    void Vibrate(int64_t milliseconds, int amplitude = kDefaultAmplitude,
                 bool cancelRunning = false) override;
    // The pulse that is "running" now; none when it has ended.
    std::optional<VibrationPulse> CurrentPulse() const;
    struct Request {
        int64_t milliseconds;
        int amplitude;
        bool cancelRunning;
    };
    const std::vector<Request>& Requests() const { return requests_; }

  private:
    VibrationPulse pulse_;
    double endsAt_ = -1;
    std::vector<Request> requests_;
};

}  // namespace engine
