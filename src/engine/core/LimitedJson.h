#pragma once
// The one way to parse JSON that comes from outside the program (content files, the data
// directory, stored values): the size and the nesting depth of the raw text are checked before
// the parser sees it. The parser, and every copy or destruction of its result, recurses once per
// nesting level, so a few hundred kilobytes of "[[[[..." would exhaust the stack long before any
// size limit is reached.
//
// Usage: auto doc = engine::ReadLimitedJsonFile<nlohmann::ordered_json>(path, limits, &why);
// On failure the result is empty and `why` says, in words fit for a log line, what is wrong
// ("nests deeper than 64 levels", "is 5000000 bytes, more than the limit of 4194304", ...).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    size_t maxBytes = 4u << 20;
    // Arrays and objects; content and stored records nest a handful of levels.
    int maxDepth = 64;
};

// Deepest nesting of arrays/objects in `text` (strings are skipped); the scan stops once
// `limit` is exceeded. Works on any text, valid JSON or not.
int JsonNestingDepth(std::string_view text, int limit);

// Why `text` breaks `limits`, or "" when it does not.
std::string JsonLimitProblem(std::string_view text, const JsonLimits& limits);

template <class Json = nlohmann::json>
std::optional<Json> ParseLimitedJson(std::string_view text, const JsonLimits& limits,
                                     std::string* why = nullptr) {
    std::string problem = JsonLimitProblem(text, limits);
    if (problem.empty()) {
        Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!doc.is_discarded()) return doc;
        problem = "is not valid JSON (syntax error?)";
    }
    if (why) *why = std::move(problem);
    return std::nullopt;
}

// Reads `path` (a regular file no larger than limits.maxBytes, see FileSystem::ReadFile) and
// parses it as above.
std::optional<std::string> ReadLimitedJsonText(const std::string& path, const JsonLimits& limits,
                                               std::string* why);
template <class Json = nlohmann::json>
std::optional<Json> ReadLimitedJsonFile(const std::string& path, const JsonLimits& limits,
                                        std::string* why = nullptr) {
    auto text = ReadLimitedJsonText(path, limits, why);
    if (!text) return std::nullopt;
    return ParseLimitedJson<Json>(*text, limits, why);
}

}  // namespace engine
