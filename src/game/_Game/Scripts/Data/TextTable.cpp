/*
 * Turns a JSON document into one key-to-text map per language and answers lookups from those maps.
 * Load reads the file and passes the parsed document to FromJson, which returns either a complete
 * table or an empty one with the reason in `error`, so no half-filled table gets out. Get builds
 * on Find and adds the fallbacks, while Fill uses no table and works on the pattern it is given.
 */
#include "game/_Game/Scripts/Data/TextTable.h"

#include <set>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace game {

std::shared_ptr<TextTable> TextTable::Load(const std::string& path) {
    auto table = std::make_shared<TextTable>();
    const std::optional<std::string> text = engine::FileSystem::ReadText(path, 4u << 20);
    if (!text) {
        engine::Log::Error("TextTable: " + path + " cannot be read; texts show their keys");
        return table;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value; that is not an
    // object, so FromJson reports it like any other wrong document.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    std::string error;
    *table = FromJson(json, error);
    if (!error.empty()) engine::Log::Error("TextTable: " + path + ": " + error);
    return table;
}

TextTable TextTable::FromJson(const nlohmann::json& json, std::string& error) {
    TextTable table;
    error.clear();
    // The `contains` tests must come before the `[]` reads, because `[]` on a const object needs
    // the key to exist.
    if (!json.is_object() || !json.contains("languages") || !json["languages"].is_array() ||
        !json.contains("texts") || !json["texts"].is_object()) {
        error = "not a text table (an object with \"languages\" and \"texts\")";
        return {};
    }
    std::set<std::string> seen;
    for (const auto& language : json["languages"]) {
        // `is_string` comes first because `get` throws on another type. A repeated code, as in
        // ["en", "en"], fails at its second `insert`.
        if (!language.is_string() || language.get<std::string>().empty() ||
            !seen.insert(language.get<std::string>()).second) {
            error = "\"languages\" must list distinct language codes";
            return {};
        }
        const std::string code = language.get<std::string>();
        const auto texts = json["texts"].find(code);
        if (texts == json["texts"].end() || !texts->is_object()) {
            error = "no table of texts for \"" + code + "\"";
            return {};
        }
        // Creates the map even when the language has no texts, so HasLanguage still knows it.
        // Tables under "texts" for unlisted languages are ignored.
        auto& entries = table.texts_[code];
        for (const auto& [key, value] : texts->items()) {
            if (!value.is_string()) {
                error = "\"" + code + "\" text \"" + key + "\" is not a string";
                return {};
            }
            entries[key] = value.get<std::string>();
        }
        table.languages_.push_back(code);
    }
    if (table.languages_.empty()) {
        error = "\"languages\" is empty";
        return {};
    }
    return table;
}

bool TextTable::HasLanguage(const std::string& language) const {
    return texts_.count(language) != 0;
}

std::vector<std::string> TextTable::Keys(const std::string& language) const {
    std::vector<std::string> keys;
    if (const auto it = texts_.find(language); it != texts_.end())
        for (const auto& entry : it->second) keys.push_back(entry.first);
    return keys;
}

// The pointer leads into the table's own map, so it must not outlive the table or be kept across
// an assignment to it.
const std::string* TextTable::Find(const std::string& language, const std::string& key) const {
    const auto table = texts_.find(language);
    if (table == texts_.end()) return nullptr;
    const auto it = table->second.find(key);
    return it == table->second.end() ? nullptr : &it->second;
}

std::string TextTable::Get(const std::string& language, const std::string& key) const {
    if (const std::string* text = Find(language, key)) return *text;
    if (const std::string* text = Find(DefaultLanguage(), key)) {
        engine::Log::Warning("TextTable: \"" + key + "\" has no \"" + language +
                             "\" text; the default language's is shown");
        return *text;
    }
    engine::Log::Warning("TextTable: no text for \"" + key + "\"");
    return key;
}

std::string TextTable::Fill(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i + 1);
            // Accepts one to three digits, which also keeps `stoul` far from overflow: "{999}" has
            // close - i = 4 and passes, while "{}" and "{1000}" are copied as they stand.
            if (close != std::string::npos && close > i + 1 && close - i <= 4) {
                const std::string digits = pattern.substr(i + 1, close - i - 1);
                if (digits.find_first_not_of("0123456789") == std::string::npos) {
                    const size_t index = std::stoul(digits);
                    if (index < args.size()) {
                        out += args[index];
                        // Jumps past the placeholder without scanning the inserted argument, so an
                        // argument that itself contains "{1}" appears literally.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace game
