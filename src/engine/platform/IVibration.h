#pragma once
// The haptic vibration service. Devices without a vibrator or without amplitude control
// are the back end's concern; calls never fail for the caller.
#include <cstdint>

#include "engine/platform/IPlatformService.h"

namespace engine {

class IVibration : public IPlatformService {
  public:
    static constexpr int kDefaultAmplitude = -1;
    static constexpr int64_t kTickMilliseconds = 20;

    // One vibration of `milliseconds`; amplitude 1..255 or kDefaultAmplitude. With
    // `cancelRunning` false a vibration that is already running goes on.
    virtual void Vibrate(int64_t milliseconds, int amplitude = kDefaultAmplitude,
                         bool cancelRunning = false) = 0;
    // A short haptic tick.
    void HapticTick() { Vibrate(kTickMilliseconds); }
};

}  // namespace engine
