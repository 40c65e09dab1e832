#pragma once
// The engine's log: three levels, a switch for console output, and sinks that tests read.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error".
const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Console output can be switched off (the boot code switches it on once audio is up).
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
    // Below this level nothing reaches the console; sinks still see everything.
    static void SetConsoleLevel(LogLevel level);

    using SinkId = int;
    static SinkId AddSink(std::function<void(const LogEntry&)> sink);
    static void RemoveSink(SinkId id);
};

// Collects every entry while alive; tests use it to check the exact log texts.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<LogEntry> Entries() const;
    bool Contains(const std::string& text) const;
    bool Contains(LogLevel level, const std::string& text) const;
    int Count(const std::string& text) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    Log::SinkId id_;
};

}  // namespace engine
