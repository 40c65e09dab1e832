/*
 * Serialises each JSON value to one line and appends it to a file that the first Append opens and
 * later calls keep open. Append returns false when opening or writing fails, and the next call
 * then starts again from opening.
 */
#include "engine/platform/JsonLinesWriter.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

JsonLinesWriter::JsonLinesWriter(std::string path) : path_(std::move(path)) {}

void JsonLinesWriter::ReportOnce(const std::string& why) {
    if (reported_) return;
    reported_ = true;
    Log::Error("Cannot write " + path_ + " (" + why + "); further events are kept in memory only");
}

bool JsonLinesWriter::Append(const nlohmann::ordered_json& value) {
    if (path_.empty()) return false;
    if (!out_.is_open()) {
        std::error_code ec;
        auto parent = std::filesystem::path(path_).parent_path();
        // The error code only keeps create_directories from throwing; whether the path is usable
        // is decided by the open below.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        out_.clear();
        out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_.is_open()) {
            ReportOnce("cannot open the file");
            return false;
        }
    }
    // Invalid UTF-8 in an event name must not throw out of a logging call.
    std::string line = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line.push_back('\n');
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.flush();
    if (!out_) {
        ReportOnce("write failed");
        // Once closed, the stream is reopened by the next Append, in append mode so earlier lines
        // stay.
        out_.close();
        return false;
    }
    return true;
}

}  // namespace engine
