/*
 * Limits missing-object warnings to one per call site: the site is recorded in a mutex-guarded set
 * shared by all callers, and the message is logged after the lock is released.
 */
#include "engine/core/ExpectAlive.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Part of the log's process-wide state: which call sites have already reported.
struct ReportedSites {
    std::mutex mutex;
    std::set<std::pair<std::string, unsigned>> sites;
};
ReportedSites& Reported() {
    static ReportedSites r;
    return r;
}
std::string_view BaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

void ReportMissingObject(ObjectId id, std::string_view what, CallSite where) {
    const std::string_view file = BaseName(where.file);
    {
        auto& r = Reported();
        std::lock_guard lock(r.mutex);
        // The key is file and line alone, so a second miss at the same place returns here even for
        // a different object or name.
        if (!r.sites.emplace(where.file, where.line).second) return;
    }
    Log::Warning(std::string(what) + " is missing (" + (id.IsNull() ? "never set" : "destroyed") +
                 ", needed at " + std::string(file) + ":" + std::to_string(where.line) + ")");
}

}  // namespace engine
