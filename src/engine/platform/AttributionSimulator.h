#pragma once
// Desktop attribution: every event and revenue report becomes one JSON line in
// "<dataDir>/attribution.jsonl" and is kept in memory for tests:
//   {"seq":1,"time":3.0,"event":"af_inters_displayed","values":{}}
//   {"seq":2,"time":3.0,"ad_revenue":{"monetization_network":"...","mediation_network":"...",
//    "revenue":0.012,"currency":"USD","params":{"ad_platform":"appLovin",...}}}
#include <string>
#include <vector>

#include "engine/platform/IAttribution.h"
#include "engine/platform/JsonLinesWriter.h"

namespace engine {

struct AttributionRecord {
    std::string event;  // empty for a revenue report
    StringPairs values;
    bool isAdRevenue = false;
    AdRevenueReport revenue;
};

class AttributionSimulator : public IAttribution {
  public:
    explicit AttributionSimulator(const std::string& dataDir);

    using IAttribution::SendEvent;
    void SendEvent(const std::string& name, const StringPairs& values) override;
    void ReportAdRevenue(const AdRevenueReport& report) override;

    const std::vector<AttributionRecord>& Records() const { return records_; }
    int CountEvent(const std::string& name) const;
    const std::string& path() const { return writer_.path(); }

  private:
    JsonLinesWriter writer_;
    std::vector<AttributionRecord> records_;
    long long seq_ = 0;
};

}  // namespace engine
