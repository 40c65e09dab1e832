#pragma once
// A copy of the log in a file, so that a player can send what went wrong. Opening moves the
// previous run's file to "<name>.1" (the one before that is dropped), so the folder keeps the
// last two runs. Every entry of every level is written, whatever reaches the console, one
// line each with the time of day, flushed at once so a crash keeps what led to it. The
// console output does not change.
//
// Lifetime: the file receives entries while the object lives. A write that fails (disk full)
// or a file grown past `maxBytes` closes it quietly: the log must never be what stops a game.
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

class LogFile {
  public:
    static constexpr size_t kDefaultMaxBytes = 4u << 20;

    // `header` (may hold several lines) opens the file, before any entry. Check IsOpen():
    // a folder that cannot be written leaves the game running without a file.
    LogFile(const std::string& path, const std::string& header, size_t maxBytes = kDefaultMaxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const;
    const std::string& path() const { return path_; }

  private:
    void Append(const LogEntry& entry);
    void CloseLocked();

    std::string path_;
    size_t maxBytes_;
    size_t written_ = 0;
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    Log::SinkId sink_ = 0;
};

}  // namespace engine
