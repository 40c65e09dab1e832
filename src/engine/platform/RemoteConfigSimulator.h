#pragma once
// Desktop remote configuration: a fetch reads a flat JSON object from a file, e.g.
//   {"ads_interval_android": 40, "collap_capping": 12.9, "native_ad_on_off": 0}
// and serves its scalar members (numbers, booleans, strings) over the defaults.
// - No file (or an empty path): the fetch succeeds with no remote values, so the defaults
//   are served; one information line says so.
// - A file that is not a JSON object (broken, too large, nested too deep): the fetch
//   fails, an error line names the file and the reason, and the values in force stay.
// - Members of other types are skipped with a warning.
// The file is read at every fetch, so editing it between runs changes the next start.
// Fetch delay, failure (error or throttled) and the services check are configurable;
// time is real time and everything happens in Update().
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/IRemoteConfig.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

struct RemoteConfigSimulatorConfig {
    std::string filePath;
    double fetchDelaySeconds = 0.5;
    double activateDelaySeconds = 0.0;
    double checkDelaySeconds = 0.1;
    enum class FetchOutcome { FromFile, Error, Throttled };
    FetchOutcome fetchOutcome = FetchOutcome::FromFile;
    double throttleSeconds = 3600;  // how long a throttled fetch blocks further fetches
    PlatformServicesStatus servicesStatus = PlatformServicesStatus::Available;
    int unavailableChecks = 0;  // the first N checks report UnavailableOther
    DeliveryScript delivery;
    // UTC epoch milliseconds for the fetch info; empty uses the system clock.
    std::function<int64_t()> nowMillis;
};

class RemoteConfigSimulator : public IRemoteConfig {
  public:
    explicit RemoteConfigSimulator(RemoteConfigSimulatorConfig config = {});

    void Update() override { queue_.Update(); }
    void CheckPlatformServices(std::function<void(PlatformServicesStatus)> onDone) override;
    void SetDefaults(const RemoteDefaults& defaults) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskResult)> onDone) override;
    void Activate(std::function<void(bool activated)> onDone) override;
    void FetchAndActivate(std::function<void(bool activated)> onDone) override;
    RemoteConfigInfo GetInfo() const override { return info_; }
    int64_t GetLong(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;

    RemoteConfigSimulatorConfig& config() { return config_; }
    int CheckCount() const { return checks_; }

  private:
    using Json = nlohmann::json;
    // Reads the file now; nullopt when it is broken (already logged).
    std::optional<std::map<std::string, Json>> ReadFile() const;
    const Json* Find(const std::string& key) const;
    int64_t NowMillis() const;
    void RunFetch(bool activate, std::function<void(FetchTaskResult, bool activated)> onDone);
    bool ActivateNow();

    RemoteConfigSimulatorConfig config_;
    SimCallbackQueue queue_;
    std::map<std::string, Json> defaults_;
    std::map<std::string, Json> active_;
    std::optional<std::map<std::string, Json>> fetched_;  // not yet activated
    RemoteConfigInfo info_;
    double lastFetchRealtime_ = -1;
    int checks_ = 0;
};

}  // namespace engine
