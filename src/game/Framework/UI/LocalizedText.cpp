/*
 * Keeps a key and its arguments and writes the matching string to the Text on the same object.
 * OnEnable and LateUpdate compare the stored revision with the language manager's, and look the
 * text up again only when the two differ.
 */
#include "game/Framework/UI/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/Framework/Manager/LanguageManager.h"

namespace game {

void LocalizedText::Show(const std::string& key, const std::vector<std::string>& args) {
    key_ = key;
    args_ = args;
    Apply();
}

void LocalizedText::OnEnable() {
    if (LanguageManager::HasInstance() && revision_ != LanguageManager::Instance()->Revision())
        Apply();
}

void LocalizedText::LateUpdate() {
    if (LanguageManager::HasInstance() && revision_ != LanguageManager::Instance()->Revision())
        Apply();
}

void LocalizedText::Apply() {
    if (key_.empty()) return;
    LanguageManager* manager = LanguageManager::Instance();
    // Returning before revision_ is stored leaves the difference in place, so a later poll can
    // still write the text.
    if (!manager) return;
    revision_ = manager->Revision();
    if (auto* text = gameObject()->GetComponent<engine::Text>())
        text->set_text(manager->Text(key_, args_));
}

engine::Text* ShowText(engine::Text* text, const std::string& key,
                       const std::vector<std::string>& args) {
    if (!text) return nullptr;
    auto* localized = text->gameObject()->GetComponent<LocalizedText>();
    if (!localized) localized = text->gameObject()->AddComponent<LocalizedText>();
    localized->Show(key, args);
    return text;
}

}  // namespace game
