/*
 * Sends each log entry to stderr and to the registered sinks, all reached through one
 * mutex-guarded state. Write takes a snapshot of that state under the lock and does its output
 * after releasing it. LogCapture is a sink that stores entries under its own mutex for later
 * queries.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
// The log is process-wide by nature: one console, sinks registered by tests.
struct LogState {
    std::mutex mutex;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;
    // Ids start at 1 and are not reused, which leaves 0 free to mean "no sink", as LogFile uses
    // it.
    int nextId = 1;
    std::map<int, std::function<void(const LogEntry&)>> sinks;
};
LogState& State() {
    // Built on first use, so static initialisers elsewhere can already log.
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        default:
            return "error";
    }
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    // Sinks are copied and called without the lock, because a sink that adds or removes sinks
    // would otherwise deadlock on this non-recursive mutex.
    std::vector<std::function<void(const LogEntry&)>> sinks;
    bool console;
    {
        std::lock_guard lock(s.mutex);
        // Relies on the enum running from Info up to Error: with consoleLevel at Warning, Info
        // stays off the console but still reaches the sinks.
        console = s.console && level >= s.consoleLevel;
        for (auto& [id, fn] : s.sinks) sinks.push_back(fn);
    }
    if (console) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    LogEntry e{level, text};
    for (auto& fn : sinks) fn(e);
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}
bool Log::ConsoleEnabled() {
    std::lock_guard lock(State().mutex);
    return State().console;
}
void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}
Log::SinkId Log::AddSink(std::function<void(const LogEntry&)> sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(SinkId id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}
bool LogCapture::Contains(const std::string& text) const {
    // Takes no lock here, since Count locks mutex_ itself. Texts must match whole, not in part.
    return Count(text) > 0;
}
bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.level == level && e.text == text) return true;
    return false;
}
int LogCapture::Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& e : entries_)
        if (e.text == text) ++n;
    return n;
}
void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
