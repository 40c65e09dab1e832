/*
 * Records analytics events and user properties twice: as a JSON line handed to the writer and as
 * an in-memory record that tests can query. Both kinds of entry draw on one sequence counter, so
 * their order can be rebuilt from the file. Name checks only warn and never stop an entry.
 */
#include "engine/platform/AnalyticsSimulator.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// An empty directory must stay an empty path; joining it anyway would give a file in the root
// directory.
std::string PathIn(const std::string& dir, const char* file) {
    return dir.empty() ? std::string{} : dir + "/" + file;
}
}  // namespace

AnalyticsSimulator::AnalyticsSimulator(const std::string& dataDir)
    : writer_(PathIn(dataDir, "analytics.jsonl")) {}

bool AnalyticsSimulator::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    // The cast matters because the character functions are undefined for negative char values,
    // which non-ASCII bytes can be.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

void AnalyticsSimulator::CheckName(const std::string& name) {
    // The insert runs only for invalid names, and its result is false when the name has been
    // warned about before.
    if (IsValidName(name) || !warnedNames_.insert(name).second) return;
    Log::Warning("Analytics: \"" + name +
                 "\" is not a valid name for the analytics service (1-40 letters, digits or "
                 "underscores, starting with a letter)");
}

void AnalyticsSimulator::LogEvent(const std::string& name,
                                  const std::vector<AnalyticsParam>& params) {
    CheckName(name);
    nlohmann::ordered_json line;
    line["seq"] = ++seq_;
    line["time"] = Time::realtimeSinceStartupAsDouble();
    line["event"] = name;
    // Starting from an empty object makes an event without parameters write {} instead of null.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& param : params) {
        CheckName(param.name);
        // A repeated parameter name keeps only its last value in the JSON, while the record below
        // keeps the full list.
        if (const auto* s = std::get_if<std::string>(&param.value))
            p[param.name] = *s;
        else
            p[param.name] = std::get<double>(param.value);
    }
    line["params"] = std::move(p);
    records_.push_back({name, params, false, {}});
    writer_.Append(line);
}

void AnalyticsSimulator::SetUserProperty(const std::string& name, const std::string& value) {
    CheckName(name);
    nlohmann::ordered_json line;
    line["seq"] = ++seq_;
    line["time"] = Time::realtimeSinceStartupAsDouble();
    line["user_property"] = name;
    line["value"] = value;
    records_.push_back({name, {}, true, value});
    writer_.Append(line);
}

std::vector<AnalyticsRecord> AnalyticsSimulator::EventsNamed(const std::string& name) const {
    std::vector<AnalyticsRecord> out;
    for (const auto& r : records_)
        if (!r.isUserProperty && r.name == name) out.push_back(r);
    return out;
}

}  // namespace engine
