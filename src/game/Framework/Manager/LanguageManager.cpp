/*
 * Settles which language the texts are shown in and looks texts up in it. Initiate loads the table
 * and the stored choice, and SetChoice replaces that choice; both then go through Settle, which
 * resolves the language and raises the revision. The table must be loaded before the other methods
 * run, since they use it without a test.
 */
#include "game/Framework/Manager/LanguageManager.h"

#include "engine/core/FileSystem.h"
#include "engine/platform/SystemLanguage.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Data/LanguageSave.h"

namespace game {

void LanguageManager::Initiate() {
    if (!table_) table_ = TextTable::Load(engine::FileSystem::AssetPath(TextTable::kFileName));
    // Without an open store (tests that build no run) there is no stored choice to read.
    if (GamePrefs::IsOpen())
        choice_ = DataManager::LoadData<LanguageSave>(kKey).value_or(LanguageSave{}).language;
    Settle();
}

std::string LanguageManager::Resolve(const TextTable& table, const std::string& choice,
                                     const std::string& system) {
    if (!choice.empty() && table.HasLanguage(choice)) return choice;
    if (!system.empty() && table.HasLanguage(system)) return system;
    return table.DefaultLanguage();
}

void LanguageManager::SetChoice(const std::string& language) {
    // An empty choice skips the table test because it stands for following the system.
    if (!language.empty() && !table_->HasLanguage(language)) {
        engine::Log::Warning("LanguageManager: no texts in \"" + language + "\"; choice kept");
        return;
    }
    choice_ = language;
    DataManager::SaveData(kKey, LanguageSave{choice_});
    Settle();
}

void LanguageManager::Settle() {
    const std::string language = Resolve(*table_, choice_, engine::SystemLanguage());
    // A new choice can resolve to the language already in force: going from "" to "en" on an "en"
    // system stores the choice but leaves the revision alone.
    if (language == language_) return;
    language_ = language;
    ++revision_;
    engine::Log::Info("LanguageManager: texts in \"" + language_ + "\"");
}

std::string LanguageManager::Text(const std::string& key,
                                  const std::vector<std::string>& args) const {
    return TextTable::Fill(table_->Get(language_, key), args);
}

// Without a manager the key itself is returned, and args go unused.
std::string Tr(const std::string& key, const std::vector<std::string>& args) {
    LanguageManager* manager = LanguageManager::Instance();
    return manager ? manager->Text(key, args) : key;
}

}  // namespace game
