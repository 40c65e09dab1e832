#include "game/Framework/Data/StoredFormat.h"

#include "engine/prefs/Base64.h"
#include "engine/prefs/Utf8.h"

namespace game {

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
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
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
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
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        r.reason = "the record nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return r;
    }
    r.text = engine::Base64::Encode(std::string_view(text));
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
    if (bytes->empty()) {
        r.ok = true;
        r.empty = true;
        return r;
    }
    if (JsonNestingDepth(*bytes) > kMaxJsonDepth) {
        r.reason = "its JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return r;
    }
    StoredJson j = StoredJson::parse(*bytes, nullptr, /*allow_exceptions=*/false);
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
    return r;
}

}  // namespace game
