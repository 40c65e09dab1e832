/*
 * Decides how simulated ad loads turn out, using one seeded generator whose results per-unit
 * scripts can override. DrawLoadOutcome and DrawLoadDelay take their random number before any
 * early return, so the generator advances equally whichever branch follows. Revenue and network
 * draws come from the same generator, so the order of calls affects later results.
 */
#include "engine/platform/AdFillModel.h"

#include <algorithm>

namespace engine {

std::string_view AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::LoadFailed:
            return "load_failed";
        case AdEvent::Displayed:
            return "displayed";
        case AdEvent::DisplayFailed:
            return "display_failed";
        case AdEvent::Clicked:
            return "clicked";
        case AdEvent::Hidden:
            return "hidden";
        case AdEvent::RevenuePaid:
            return "revenue_paid";
        case AdEvent::RewardReceived:
            return "reward_received";
    }
    return "unknown";
}

AdError AdFillModel::MakeError(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return {code, "No fill"};
        case AdErrorCode::NetworkError:
            return {code, "No network connection"};
        case AdErrorCode::NetworkTimeout:
            return {code, "Network timeout"};
        case AdErrorCode::NotInitialized:
            return {code, "SDK not initialized"};
        case AdErrorCode::InvalidAdUnit:
            return {code, "Invalid ad unit id"};
        case AdErrorCode::AdNotReady:
            return {code, "Ad not ready"};
        case AdErrorCode::FullscreenAlreadyShowing:
            return {code, "Another full-screen ad is showing"};
        case AdErrorCode::DisplayFailed:
            return {code, "Ad failed to display"};
        case AdErrorCode::Unspecified:
            break;
    }
    return {code, "Unspecified error"};
}

void AdFillModel::ScriptAdUnit(const std::string& adUnitId, AdUnitScript script) {
    // Replaces the unit's earlier script as a whole; fields are not merged.
    scripts_[adUnitId] = std::move(script);
}

const AdUnitScript* AdFillModel::UnitScript(const std::string& adUnitId) const {
    auto it = scripts_.find(adUnitId);
    return it == scripts_.end() ? nullptr : &it->second;
}

const DeliveryScript& AdFillModel::DeliveryFor(const std::string& adUnitId, AdEvent event) const {
    const AdUnitScript* s = UnitScript(adUnitId);
    if (!s) return config_.delivery;
    auto it = s->eventDelivery.find(event);
    // A scripted unit does not fall back to config_.delivery: without an override for the event,
    // the script's own delivery applies, even if left at its default.
    return it != s->eventDelivery.end() ? it->second : s->delivery;
}

double AdFillModel::DrawUniform(double lo, double hi) {
    // An empty or reversed range returns lo without advancing rng_.
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

std::optional<AdError> AdFillModel::DrawLoadOutcome(const std::string& adUnitId,
                                                    bool sdkInitialized) {
    double roll = DrawUniform(0.0, 1.0);
    // These checks come before the script, so even a unit scripted Always fails while the SDK is
    // uninitialised or the network is unreachable.
    if (adUnitId.empty()) return MakeError(AdErrorCode::InvalidAdUnit);
    if (!sdkInitialized) return MakeError(AdErrorCode::NotInitialized);
    if (config_.networkReachable && !config_.networkReachable())
        return MakeError(AdErrorCode::NetworkError);
    const AdUnitScript* s = UnitScript(adUnitId);
    if (s && s->fill == AdUnitScript::Fill::Always) return std::nullopt;
    if (s && s->fill == AdUnitScript::Fill::Never) return MakeError(s->failCode);
    // The roll lies in [0, 1), so a rate of 1 fills every time and 0 never does. At 0.9, a roll of
    // 0.85 fills and 0.95 gives NoFill.
    if (roll < config_.fillRate) return std::nullopt;
    return MakeError(AdErrorCode::NoFill);
}

double AdFillModel::DrawLoadDelay(const std::string& adUnitId) {
    double jitter = DrawUniform(0.0, std::max(0.0, config_.loadJitterSeconds));
    const AdUnitScript* s = UnitScript(adUnitId);
    // A scripted delay replaces both base and jitter. Unscripted, a base of 1.5 and jitter of up
    // to 1.0 give 1.5 to 2.5 seconds.
    if (s && s->loadDelaySeconds) return std::max(0.0, *s->loadDelaySeconds);
    return std::max(0.0, config_.loadDelaySeconds) + jitter;
}

std::string AdFillModel::DrawNetwork() {
    if (config_.networkNames.empty()) return "SimNetwork";
    // Both bounds are inclusive, hence the minus one; the empty list has already returned, so it
    // cannot wrap.
    std::uniform_int_distribution<size_t> pick(0, config_.networkNames.size() - 1);
    return config_.networkNames[pick(rng_)];
}

double AdFillModel::DrawRevenue(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return DrawUniform(0.004, 0.02);
        case AdFormat::Rewarded:
            return DrawUniform(0.01, 0.04);
        case AdFormat::AppOpen:
            return DrawUniform(0.003, 0.012);
        case AdFormat::Banner:
            return DrawUniform(0.0001, 0.0008);
        case AdFormat::MRec:
            return DrawUniform(0.0005, 0.003);
        case AdFormat::Native:
            return DrawUniform(0.001, 0.006);
    }
    return 0.0;
}

}  // namespace engine
