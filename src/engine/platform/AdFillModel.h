#pragma once
// The chance part of the simulated ad networks: whether a load fills, how long it takes,
// which network serves it, what an impression pays, and the per-unit scripts that tests
// put over those draws. One seeded generator per simulator keeps runs repeatable; every
// load draws the same numbers whether or not its unit is scripted, so scripting one unit
// does not shift the others' outcomes.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AdTypes.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

// The events a simulated ad raises (direct-network names in brackets).
enum class AdEvent {
    Loaded,
    LoadFailed,
    Displayed,      // (full-screen content opened, impression)
    DisplayFailed,  // (failed to show)
    Clicked,
    Hidden,  // (closed)
    RevenuePaid,
    RewardReceived,
};
std::string_view AdEventName(AdEvent event);  // "loaded", "load_failed", ...

// Scripted behaviour of one ad unit, overriding the simulator's draws.
struct AdUnitScript {
    enum class Fill { ByFillRate, Always, Never };
    Fill fill = Fill::ByFillRate;
    AdErrorCode failCode = AdErrorCode::NoFill;  // the error of a scripted failed load
    std::optional<double> loadDelaySeconds;
    bool failDisplay = false;                         // showing reports a display failure
    DeliveryScript delivery;                          // every event of the unit ...
    std::map<AdEvent, DeliveryScript> eventDelivery;  // ... unless overridden per event
};

struct AdFillConfig {
    uint64_t seed = 1;
    double loadDelaySeconds = 1.5;  // plus a seeded jitter in [0, loadJitterSeconds]
    double loadJitterSeconds = 1.0;
    double fillRate = 0.9;  // share of loads that succeed, 0..1
    std::vector<std::string> networkNames{"SimNetwork Alpha", "SimNetwork Beta",
                                          "SimNetwork Gamma"};
    // Loads fail with NetworkError while this says false; empty means always reachable.
    std::function<bool()> networkReachable;
    DeliveryScript delivery;  // default for every unit
};

class AdFillModel {
  public:
    explicit AdFillModel(AdFillConfig config) : config_(std::move(config)), rng_(config_.seed) {}

    AdFillConfig& config() { return config_; }
    const AdFillConfig& config() const { return config_; }

    void ScriptAdUnit(const std::string& adUnitId, AdUnitScript script);
    const AdUnitScript* UnitScript(const std::string& adUnitId) const;
    const DeliveryScript& DeliveryFor(const std::string& adUnitId, AdEvent event) const;

    // The outcome of a load that completes now; nullopt means it filled.
    std::optional<AdError> DrawLoadOutcome(const std::string& adUnitId, bool sdkInitialized);
    double DrawLoadDelay(const std::string& adUnitId);
    std::string DrawNetwork();
    double DrawRevenue(AdFormat format);  // US dollars per impression
    double DrawUniform(double lo, double hi);

    static AdError MakeError(AdErrorCode code);

  private:
    AdFillConfig config_;
    std::mt19937_64 rng_;
    std::map<std::string, AdUnitScript> scripts_;
};

}  // namespace engine
