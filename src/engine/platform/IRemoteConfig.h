#pragma once
// The remote configuration service and the check that the platform services it needs are
// available.
//
// Values: registered defaults, overridden by the last activated fetch. Fetch() only
// downloads; Activate() makes the downloaded values the ones Get* return;
// FetchAndActivate() does both. Getters never fail: a missing key or a value of another
// type gives the static value (0, 0.0, false, "") — numbers read as longs are truncated
// toward zero, strings holding numbers or booleans convert.
// Completions may arrive on another thread (queue them through the MainThreadDispatcher).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/IPlatformService.h"

namespace engine {

enum class PlatformServicesStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};
std::string_view PlatformServicesStatusName(PlatformServicesStatus status);

using RemoteDefault = std::variant<bool, int64_t, double, std::string>;
using RemoteDefaults = std::vector<std::pair<std::string, RemoteDefault>>;

// How a fetch task ended.
enum class FetchTaskResult { Completed, Failed, Cancelled };

enum class RemoteFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class RemoteFetchFailureReason { None, Throttled, Error };

struct RemoteConfigInfo {
    RemoteFetchStatus lastFetchStatus = RemoteFetchStatus::NoFetchYet;
    RemoteFetchFailureReason lastFailureReason = RemoteFetchFailureReason::None;
    int64_t fetchTimeMillis = 0;         // UTC epoch of the last successful fetch; 0: never
    int64_t throttledEndTimeMillis = 0;  // UTC epoch until which fetches are throttled
};

class IRemoteConfig : public IPlatformService {
  public:
    virtual void CheckPlatformServices(std::function<void(PlatformServicesStatus)> onDone) = 0;

    // Replaces the defaults; takes effect at once.
    virtual void SetDefaults(const RemoteDefaults& defaults) = 0;
    // A cache lifetime of 0 always fetches afresh.
    virtual void Fetch(double cacheExpirationSeconds,
                       std::function<void(FetchTaskResult)> onDone) = 0;
    // `onDone(true)` when fetched values were activated.
    virtual void Activate(std::function<void(bool activated)> onDone) = 0;
    // `onDone(true)` when the fetch succeeded and its values are now active.
    virtual void FetchAndActivate(std::function<void(bool activated)> onDone) = 0;
    virtual RemoteConfigInfo GetInfo() const = 0;

    virtual int64_t GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
};

}  // namespace engine
