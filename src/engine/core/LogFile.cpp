/*
 * Mirrors log entries into a file by registering a sink with Log. The constructor rotates the old
 * file, opens a new one, writes the header and registers the sink last, so no entry can precede
 * the header. From then on Append runs for each entry until a failure or the size limit closes the
 * file; a null file_ marks that closed state.
 */
#include "engine/core/LogFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {
// "HH:MM:SS.mmm" in local time: what the player's own clock said.
std::string TimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms));
    return buf;
}
}  // namespace

LogFile::LogFile(const std::string& path, const std::string& header, size_t maxBytes)
    : path_(path), maxBytes_(maxBytes) {
    // These error_code overloads report failure without throwing; an unusable folder shows up when
    // fopen fails below.
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // A missing previous file is the normal first run.
    std::filesystem::rename(path, path + ".1", ec);
    file_ = std::fopen(path.c_str(), "we");
    if (!file_) {
        Log::Warning("Cannot write the log file " + path);
        return;
    }
    std::string text = header;
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        CloseLocked();
        return;
    }
    // The header counts towards maxBytes_ too.
    written_ = text.size();
    sink_ = Log::AddSink([this](const LogEntry& e) { Append(e); });
}

LogFile::~LogFile() {
    if (sink_) Log::RemoveSink(sink_);
    std::lock_guard lock(mutex_);
    CloseLocked();
}

bool LogFile::IsOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void LogFile::Append(const LogEntry& entry) {
    const std::string line =
        TimeOfDay() + " [" + LogLevelName(entry.level) + "] " + entry.text + "\n";
    // No Log call may be made while this is held: the entry would come back to Append and block on
    // the same mutex.
    std::lock_guard lock(mutex_);
    if (!file_) return;
    // With a limit of 100 and 90 bytes written, a 20-byte line is replaced by the notice and the
    // file closes for good, even to shorter lines.
    if (written_ + line.size() > maxBytes_) {
        std::fputs("(log file full: later lines are not kept)\n", file_);
        CloseLocked();
        return;
    }
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        CloseLocked();
        return;
    }
    written_ += line.size();
}

// Callers hold mutex_, except the constructor, which has not yet registered the sink.
void LogFile::CloseLocked() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace engine
