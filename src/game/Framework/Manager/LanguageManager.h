#pragma once
// LanguageManager: which language the game speaks, and every shown text in it.
//
// The texts come from the text table (assets/texts.json, TextTable). The language in force is
// the player's choice from the settings popup when the table has it, else the system's
// language (engine::SystemLanguage) when the table has it, else the table's default language,
// so a run on a system that names no listed language shows the default texts.
// The choice is stored under its own key "DataLanguage" (stored format as every block, see
// StoredFormat.h); nothing is stored until the player picks a language. A change raises
// Revision(), which the LocalizedText components on screen follow.
//
// Lifetime: created by the loading scene's services and kept across scene loads; code that
// runs without it (tests) gets the singleton base's temporary instance, which loads the same
// table.
#include <memory>
#include <string>
#include <vector>

#include "game/Framework/Utility/MonoSingleton.h"
#include "game/_Game/Scripts/Data/TextTable.h"

namespace game {

class LanguageManager : public MonoSingleton<LanguageManager> {
  public:
    static constexpr const char* kKey = "DataLanguage";

    // Loads the table the first time, then settles the language in force.
    void Initiate() override;

    // The language for `choice` on a system speaking `system` (see the header comment).
    static std::string Resolve(const TextTable& table, const std::string& choice,
                               const std::string& system);

    const TextTable& Table() const { return *table_; }
    // The language in force, a code of the table.
    const std::string& Language() const { return language_; }
    // The player's choice: a language code, or "" to follow the system.
    const std::string& Choice() const { return choice_; }
    // Stores the choice ("" = follow the system) and switches the shown texts to it.
    void SetChoice(const std::string& language);
    // Goes up by one each time the language in force may have changed.
    int Revision() const { return revision_; }

    // The text of `key` in the language in force, with {0}, {1}... filled from `args`.
    std::string Text(const std::string& key, const std::vector<std::string>& args = {}) const;

  private:
    void Settle();

    std::shared_ptr<const TextTable> table_;
    std::string choice_;
    std::string language_;
    int revision_ = 0;
};

// Shorthand for LanguageManager::Instance()->Text(key, args).
std::string Tr(const std::string& key, const std::vector<std::string>& args = {});

}  // namespace game
