#pragma once
// Appends JSON values to a file, one compact value per line, flushed after each line so a
// killed process loses at most the line being written. A file that cannot be opened or
// written is reported by one error line; later lines are still tried (the directory may
// appear) but not reported again. Not thread-safe: one writer per file, main thread.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLinesWriter {
  public:
    // An empty path writes nothing (the simulators then only keep events in memory).
    explicit JsonLinesWriter(std::string path);
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

    // Returns whether the line reached the file.
    bool Append(const nlohmann::ordered_json& value);
    const std::string& path() const { return path_; }
    bool HasFailed() const { return reported_; }

  private:
    void ReportOnce(const std::string& why);

    std::string path_;
    std::ofstream out_;
    bool reported_ = false;
};

}  // namespace engine
