/*
 * Imitates device services by logging and remembering what the game asked for. Opening a store
 * page or the settings just succeeds or fails by a flag, while toasts, network changes and
 * vibration are timed against the callback queue's clock. Toasts and pulses store an end time and
 * are evaluated when read; network changes wait in a timeline until an update applies them.
 */
#include "engine/platform/DeviceSimulators.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

bool StorePageSimulator::Open(const std::string& url) {
    if (failOpen) {
        Log::Error("Store page: cannot open " + url + " (simulated failure)");
        return false;
    }
    opened_.push_back(url);
    Log::Info("Store page: would open " + url);
    return true;
}

bool SystemSettingsSimulator::OpenWifiSettings() {
    if (failOpen) {
        Log::Error("System settings: cannot open the Wi-Fi settings (simulated failure)");
        return false;
    }
    ++wifiOpens_;
    Log::Info("System settings: would open the Wi-Fi settings");
    return true;
}

void ToastSimulator::Show(const std::string& text) {
    // A new toast replaces the current one and restarts the full display time.
    text_ = text;
    expiresAt_ = SimCallbackQueue::Now() + kShortSeconds;
    history_.push_back(text);
    Log::Info("Toast: " + text);
}

std::optional<ToastState> ToastSimulator::Current() const {
    double left = expiresAt_ - SimCallbackQueue::Now();
    // A negative expiry means there is no toast to show.
    if (expiresAt_ < 0 || left <= 0) return std::nullopt;
    return ToastState{text_, left};
}

void ReachabilitySimulator::SetAfter(double seconds, NetworkReachability state) {
    timeline_.emplace_back(SimCallbackQueue::Now() + std::max(0.0, seconds), state);
    // The stable sort keeps changes due at the same moment in call order, so the later call
    // decides the final state.
    std::stable_sort(timeline_.begin(), timeline_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void ReachabilitySimulator::Update() {
    double now = SimCallbackQueue::Now() + 1e-9;
    // After a long frame several changes may be due; they apply in time order and the last one
    // stands.
    while (!timeline_.empty() && timeline_.front().first <= now) {
        state_ = timeline_.front().second;
        timeline_.erase(timeline_.begin());
    }
}

void VibrationSimulator::Vibrate(int64_t milliseconds, int amplitude, bool cancelRunning) {
    requests_.push_back({milliseconds, amplitude, cancelRunning});
    Log::Info("Vibration: " + std::to_string(milliseconds) + " ms");
    double now = SimCallbackQueue::Now();
    double ends = now + static_cast<double>(std::max<int64_t>(0, milliseconds)) / 1000.0;
    // Without cancelling, a running longer pulse keeps its end.
    if (!cancelRunning && endsAt_ > ends) return;
    pulse_ = {milliseconds, amplitude, 0};
    endsAt_ = ends;
}

std::optional<VibrationPulse> VibrationSimulator::CurrentPulse() const {
    double left = endsAt_ - SimCallbackQueue::Now();
    if (endsAt_ < 0 || left <= 0) return std::nullopt;
    // The time left is filled into a copy, since the stored pulse does not count down.
    VibrationPulse p = pulse_;
    p.secondsLeft = left;
    return p;
}

}  // namespace engine
