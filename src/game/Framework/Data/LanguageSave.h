#pragma once
// Payload of the "DataLanguage" key: the language the player picked in the settings popup.
// Member order is the stored JSON order; do not reorder.
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct LanguageSave {
    // A language code of the text table, or "" to follow the system's language.
    std::string language;
};

void to_json(nlohmann::ordered_json& j, const LanguageSave& v);
void from_json(const nlohmann::ordered_json& j, LanguageSave& v);

}  // namespace game
