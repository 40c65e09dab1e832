#pragma once
// TextTable: every text the game shows, in each language it ships (assets/texts.json).
//
// The file lists its languages; the first is the default language, which is shown when no
// listed language is asked for and which stands in, with a warning, for a key that another
// language's table lacks. Texts with run-time parts hold "{0}", "{1}"... (Fill). A table that
// cannot be read loads as empty: every lookup then answers with its key, so a broken file is
// visible on screen and in the log but never stops the game.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class TextTable {
  public:
    // The shipped table, in the asset folder.
    static constexpr const char* kFileName = "texts.json";

    // Reads and checks `path`; an empty table (with an error logged) when it cannot be used.
    static std::shared_ptr<TextTable> Load(const std::string& path);
    // The table in `json`; empty and `error` set when the document is not a valid table.
    static TextTable FromJson(const nlohmann::json& json, std::string& error);

    const std::vector<std::string>& Languages() const { return languages_; }
    // "" for an empty table.
    std::string DefaultLanguage() const { return languages_.empty() ? "" : languages_.front(); }
    bool HasLanguage(const std::string& language) const;
    // The keys of one language's table, sorted; empty for an unknown language.
    std::vector<std::string> Keys(const std::string& language) const;
    // The text of `key` in `language`, nullptr when that table lacks it.
    const std::string* Find(const std::string& language, const std::string& key) const;
    // The text of `key` in `language`, else in the default language, else the key itself.
    std::string Get(const std::string& language, const std::string& key) const;

    // `pattern` with each "{i}" replaced by args[i]; a placeholder without an argument stays.
    static std::string Fill(const std::string& pattern, const std::vector<std::string>& args);

  private:
    std::vector<std::string> languages_;
    std::map<std::string, std::map<std::string, std::string>> texts_;
};

}  // namespace game
