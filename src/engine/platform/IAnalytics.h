#pragma once
// The analytics service: named events with ordered parameters, and user properties.
// Fire and forget: nothing is returned and nothing reaches the caller if the service fails.
// Main thread.
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/IPlatformService.h"

namespace engine {

// One event parameter: a name and a string or a number.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;

    AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParam(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParam(std::string n, int v) : name(std::move(n)), value(static_cast<double>(v)) {}
    AnalyticsParam(std::string n, long long v)
        : name(std::move(n)), value(static_cast<double>(v)) {}
    bool operator==(const AnalyticsParam&) const = default;
};

class IAnalytics : public IPlatformService {
  public:
    void LogEvent(const std::string& name) { LogEvent(name, {}); }
    // Parameters keep their order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace engine
