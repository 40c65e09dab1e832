/*
 * Guards JSON parsing by judging the raw text first. JsonLimitProblem checks the byte count, then
 * lets JsonNestingDepth scan the characters, and words whichever limit is broken.
 * ReadLimitedJsonText applies only the size limit while reading; depth is checked when the text
 * goes on to ParseLimitedJson.
 */
#include "engine/core/LimitedJson.h"

#include "engine/core/FileSystem.h"

namespace engine {

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    // Brackets count only outside strings: {"a":"[["} has depth 1. A backslash shields the
    // character after it, so \" does not end the string.
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // Stops early, so the result is at most one above a non-negative limit: "[[[["
                    // with limit 2 returns 3.
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                // Stray closing brackets must not push the depth below zero and hide later
                // nesting.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::string JsonLimitProblem(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "is " + std::to_string(text.size()) + " bytes, more than the limit of " +
               std::to_string(limits.maxBytes);
    if (JsonNestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return "nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    return {};
}

std::optional<std::string> ReadLimitedJsonText(const std::string& path, const JsonLimits& limits,
                                               std::string* why) {
    auto text = FileSystem::ReadText(path, limits.maxBytes);
    if (!text && why)
        *why = "cannot be read (missing, not a regular file, unreadable or larger than " +
               std::to_string(limits.maxBytes) + " bytes)";
    return text;
}

}  // namespace engine
