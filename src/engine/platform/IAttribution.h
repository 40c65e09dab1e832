#pragma once
// The attribution service: named in-app events with string values, and ad revenue reports.
// Fire and forget; main thread.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/IPlatformService.h"

namespace engine {

using StringPairs = std::vector<std::pair<std::string, std::string>>;

struct AdRevenueReport {
    std::string monetizationNetwork;  // the network that served the ad
    std::string mediationNetwork;     // the mediation platform's code
    double revenue = 0;               // in `currency`
    std::string currency = "USD";
    StringPairs additionalParameters;  // kept in order
};

class IAttribution : public IPlatformService {
  public:
    void SendEvent(const std::string& name) { SendEvent(name, {}); }
    virtual void SendEvent(const std::string& name, const StringPairs& values) = 0;
    virtual void ReportAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace engine
