/*
 * Turns a record's JSON into Base64 text and back, and reports what a read lost. Encoding dumps
 * the JSON, checks its depth, encodes it and checks the size; decoding runs the checks from the
 * outside in, so each step sees only input the previous one accepted. Failures come back as a
 * reason with ok left false, not as exceptions. The loss check is separate: it needs the parsed
 * JSON and the same record written out again.
 */
#include "game/Framework/Data/StoredFormat.h"

#include <set>
#include <vector>

#include "engine/core/LimitedJson.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/Utf8.h"

namespace game {
namespace {

// The path of the first declared member whose stored value did not survive reading.
bool FindLoss(const StoredJson& stored, const StoredJson& reread, std::string& path) {
    // Walks the reread side, so undeclared stored members are never visited. The path is put
    // together as the recursion returns: a bad third entry of colors gives "colors"[2].
    if (stored.is_object() && reread.is_object()) {
        for (auto it = reread.begin(); it != reread.end(); ++it) {
            auto s = stored.find(it.key());
            // An absent or null member leaves the field at its default by design, so it is no
            // loss.
            if (s == stored.end() || s->is_null()) continue;
            std::string inner;
            if (FindLoss(*s, it.value(), inner)) {
                path = "\"" + it.key() + "\"" + inner;
                return true;
            }
        }
        return false;
    }
    if (stored.is_array() && reread.is_array()) {
        // Must precede the element loop, which indexes both arrays by the stored size.
        if (stored.size() != reread.size()) {
            path = " (only " + std::to_string(reread.size()) + " of its " +
                   std::to_string(stored.size()) + " list elements are readable)";
            return true;
        }
        for (size_t i = 0; i < stored.size(); ++i) {
            std::string inner;
            if (FindLoss(stored[i], reread[i], inner)) {
                path = "[" + std::to_string(i) + "]" + inner;
                return true;
            }
        }
        return false;
    }
    // Scalars and mismatched kinds, such as an object against an array, end here; the path stays
    // empty and the callers prepend theirs.
    return !(stored == reread);
}

}  // namespace

std::string DescribeReadLoss(const StoredJson& stored, const StoredJson& reread) {
    std::string path;
    if (!FindLoss(stored, reread, path)) return {};
    return "what was read differs from the stored text at member " + path;
}

int JsonNestingDepth(std::string_view text, int limit) {
    return engine::JsonNestingDepth(text, limit);
}

EncodeResult EncodeStoredJson(const StoredJson& json) {
    EncodeResult r;
    std::string text;
    try {
        // Compact (no indent), UTF-8 as is; invalid UTF-8 in a string throws here.
        text = json.dump();
    } catch (const nlohmann::json::exception& e) {
        r.reason = std::string("the record cannot be written as JSON: ") + e.what();
        return r;
    }
    // The scan stops just past the limit, so the result proves the excess but may not be the full
    // depth.
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        r.reason = "the record nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return r;
    }
    r.text = engine::Base64::Encode(std::string_view(text));
    // Base64 makes 4 characters of every 3 bytes, so the limit of 1048576 admits at most 786432
    // bytes of JSON.
    if (r.text.size() > kMaxStoredTextSize) {
        r.reason = "the stored text would be " + std::to_string(r.text.size()) +
                   " bytes, more than the limit of " + std::to_string(kMaxStoredTextSize);
        r.text.clear();
        return r;
    }
    r.ok = true;
    return r;
}

DecodeResult DecodeStoredText(std::string_view storedText) {
    DecodeResult r;
    if (storedText.size() > kMaxStoredTextSize) {
        r.reason = "it is " + std::to_string(storedText.size()) +
                   " bytes, more than the limit of " + std::to_string(kMaxStoredTextSize);
        return r;
    }
    auto bytes = engine::Base64::DecodeToString(storedText);
    if (!bytes) {
        r.reason = "it is not valid Base64";
        return r;
    }
    if (!engine::IsValidUtf8(*bytes)) {
        r.reason = "its bytes are not valid UTF-8";
        return r;
    }
    // Empty text counts as success, but json stays null: callers must look at empty before
    // treating it as an object.
    if (bytes->empty()) {
        r.ok = true;
        r.empty = true;
        return r;
    }
    if (JsonNestingDepth(*bytes) > kMaxJsonDepth) {
        r.reason = "its JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return r;
    }
    // Member names seen so far in each open object, to notice a member written twice.
    std::vector<std::set<std::string>> open;
    std::string duplicate;
    // The parser itself silently keeps the last of two equal names, so repeats can only be caught
    // while it runs. Returning true keeps every value.
    auto watch = [&](int, nlohmann::json::parse_event_t event, StoredJson& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) {
            // One set per open object: {"a":{"a":1}} is fine, while {"a":1,"a":2} is a repeat.
            // Only the first repeat found is kept.
            open.emplace_back();
        } else if (event == E::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == E::key && !open.empty() && parsed.is_string()) {
            if (!open.back().insert(parsed.get<std::string>()).second && duplicate.empty())
                duplicate = parsed.get<std::string>();
        }
        return true;
    };
    StoredJson j = StoredJson::parse(*bytes, watch, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error shows up as a discarded value.
    if (j.is_discarded()) {
        r.reason = "it is not valid JSON";
        return r;
    }
    if (!j.is_object()) {
        r.reason = "its JSON is not an object";
        return r;
    }
    r.ok = true;
    r.json = std::move(j);
    // A repeated member does not fail the decode; it is only reported beside the usable JSON.
    if (!duplicate.empty()) r.loss = "member \"" + duplicate + "\" is written twice in one object";
    return r;
}

}  // namespace game
