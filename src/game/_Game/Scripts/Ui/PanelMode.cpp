#include "game/_Game/Scripts/Ui/PanelMode.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace game {

void PanelMode::OnShow() {
    if (++showCount == 2) {
        for (auto* t : {tfCollectionPoint.Get(), tfNumberRedPoint.Get()})
            if (t) t->gameObject()->SetActive(true);
    }
    DisableAllFlag();
    isAlphabetOn = true;
    Refesh();
}

void PanelMode::DisableAllFlag() {
    isAlphabetOn = isNumberOn = isCollectionOn = false;
}

std::string PanelMode::Title(const std::string& word, bool active) const {
    if (!asset) return word;
    if (!active) return "<color=#" + asset->GetHexInactiveColor() + ">" + word + "</color>";
    std::string out;
    for (char letter : word)
        out += "<color=#" + asset->GetHexActiveColor() + ">" + letter + "</color>";
    return out;
}

void PanelMode::Refesh() {
    struct Row {
        bool on;
        engine::UIImage* image;
        engine::Text* text;
        engine::SpritePtr onSprite, offSprite;
        const char* word;
    };
    const Row rows[] = {
        {isAlphabetOn, imgAlphaMode.Get(), tmpAlphaMode.Get(), asset ? asset->alphabetOn : nullptr,
         asset ? asset->alphabetOff : nullptr, "Alphabet"},
        {isNumberOn, imgNumberMode.Get(), tmpNumberMode.Get(), asset ? asset->numberOn : nullptr,
         asset ? asset->numberOff : nullptr, "Number"},
        {isCollectionOn, imgCollection.Get(), tmpCollection.Get(),
         asset ? asset->collectionOn : nullptr, asset ? asset->collectionOff : nullptr,
         "Collection"},
    };
    for (const Row& row : rows) {
        if (row.image) row.image->sprite = row.on ? row.onSprite : row.offSprite;
        if (row.text) row.text->set_text(Title(row.word, row.on));
    }
}

void PanelMode::SetActivePanelMode(bool IsActive, float duration) {
    if (IsActive) OnShow();
    const float y = IsActive ? 0.f : -500.f;
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    engine::Tweens::Kill(rect);
    engine::Tweens::DOAnchorPosY(rect, y, duration);
}

}  // namespace game
