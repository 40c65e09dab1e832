#pragma once
// Desktop analytics: every event and user property becomes one JSON line in
// "<dataDir>/analytics.jsonl" and is kept in memory for tests:
//   {"seq":1,"time":12.5,"event":"ad_impression","params":{"ad_platform":"...","value":0.01}}
//   {"seq":2,"time":12.5,"user_property":"mode","value":"animals"}
// "time" is engine real time; parameters keep their order. Names that the real service
// would reject (not 1-40 letters, digits and underscores starting with a letter) are
// logged once per name as a warning and still recorded.
#include <set>
#include <string>
#include <vector>

#include "engine/platform/IAnalytics.h"
#include "engine/platform/JsonLinesWriter.h"

namespace engine {

struct AnalyticsRecord {
    std::string name;  // event name, or the property name
    std::vector<AnalyticsParam> params;
    bool isUserProperty = false;
    std::string propertyValue;
};

class AnalyticsSimulator : public IAnalytics {
  public:
    // An empty `dataDir` keeps events in memory only.
    explicit AnalyticsSimulator(const std::string& dataDir);

    using IAnalytics::LogEvent;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    // Events named `name`, in order (user properties excluded).
    std::vector<AnalyticsRecord> EventsNamed(const std::string& name) const;
    const std::string& path() const { return writer_.path(); }

    static bool IsValidName(const std::string& name);

  private:
    void CheckName(const std::string& name);

    JsonLinesWriter writer_;
    std::vector<AnalyticsRecord> records_;
    std::set<std::string> warnedNames_;
    long long seq_ = 0;
};

}  // namespace engine
