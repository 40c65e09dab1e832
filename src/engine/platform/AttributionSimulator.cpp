/*
 * Records attribution events and ad revenue reports, each as a JSON line for the writer and as an
 * in-memory record. The two kinds share one sequence counter and one record list, where a flag
 * tells them apart.
 */
#include "engine/platform/AttributionSimulator.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
// If a key repeats, the last value wins. Empty pairs give {} and not null, because the value
// starts as an object.
nlohmann::ordered_json PairsObject(const StringPairs& pairs) {
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (const auto& [k, v] : pairs) o[k] = v;
    return o;
}
}  // namespace

// The empty case is kept apart so that no file path in the root directory is formed.
AttributionSimulator::AttributionSimulator(const std::string& dataDir)
    : writer_(dataDir.empty() ? std::string{} : dataDir + "/attribution.jsonl") {}

void AttributionSimulator::SendEvent(const std::string& name, const StringPairs& values) {
    nlohmann::ordered_json line;
    line["seq"] = ++seq_;
    line["time"] = Time::realtimeSinceStartupAsDouble();
    line["event"] = name;
    line["values"] = PairsObject(values);
    AttributionRecord r;
    r.event = name;
    r.values = values;
    records_.push_back(std::move(r));
    writer_.Append(line);
}

void AttributionSimulator::ReportAdRevenue(const AdRevenueReport& report) {
    // Built separately so that the report's fields nest under one key, after the sequence number
    // and time.
    nlohmann::ordered_json rev;
    rev["monetization_network"] = report.monetizationNetwork;
    rev["mediation_network"] = report.mediationNetwork;
    rev["revenue"] = report.revenue;
    rev["currency"] = report.currency;
    rev["params"] = PairsObject(report.additionalParameters);
    nlohmann::ordered_json line;
    line["seq"] = ++seq_;
    line["time"] = Time::realtimeSinceStartupAsDouble();
    line["ad_revenue"] = std::move(rev);
    AttributionRecord r;
    r.isAdRevenue = true;
    r.revenue = report;
    records_.push_back(std::move(r));
    writer_.Append(line);
}

// Revenue records have an empty event name, so without the flag test a count for an empty name
// would include them.
int AttributionSimulator::CountEvent(const std::string& name) const {
    int n = 0;
    for (const auto& r : records_)
        if (!r.isAdRevenue && r.event == name) ++n;
    return n;
}

}  // namespace engine
