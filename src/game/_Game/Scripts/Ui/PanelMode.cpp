/*
 * Chooses which of three mode entries is lit and paints their images and titles to match. Sliding
 * in through SetActivePanelMode runs OnShow, which resets the choice to the alphabet entry and
 * then calls Refesh. The three flags are the shared state: changing one shows nothing until Refesh
 * turns it into sprites and coloured text.
 */
#include "game/_Game/Scripts/Ui/PanelMode.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/Framework/Manager/LanguageManager.h"

namespace game {

void PanelMode::OnShow() {
    // The equality holds on one call only, so later shows do not switch the points on again.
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
    // Letter by letter, a UTF-8 sequence kept whole, so words of any script colour the same way.
    for (size_t i = 0; i < word.size();) {
        // Continuation bytes look like 10xxxxxx: for C3 A9, A9 & C0 gives 80, so both bytes share
        // one tag.
        size_t end = i + 1;
        while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) ++end;
        out += "<color=#" + asset->GetHexActiveColor() + ">" + word.substr(i, end - i) + "</color>";
        i = end;
    }
    return out;
}

void PanelMode::Refesh() {
    struct Row {
        bool on;
        engine::UIImage* image;
        engine::Text* text;
        engine::SpritePtr onSprite, offSprite;
        const char* wordKey;
    };
    // Without an asset both sprites are null, so live images lose their picture and titles stay
    // untagged.
    const Row rows[] = {
        {isAlphabetOn, imgAlphaMode.Get(), tmpAlphaMode.Get(), asset ? asset->alphabetOn : nullptr,
         asset ? asset->alphabetOff : nullptr, "mode.alphabet"},
        {isNumberOn, imgNumberMode.Get(), tmpNumberMode.Get(), asset ? asset->numberOn : nullptr,
         asset ? asset->numberOff : nullptr, "mode.number"},
        {isCollectionOn, imgCollection.Get(), tmpCollection.Get(),
         asset ? asset->collectionOn : nullptr, asset ? asset->collectionOff : nullptr,
         "mode.collection"},
    };
    for (const Row& row : rows) {
        if (row.image) row.image->sprite = row.on ? row.onSprite : row.offSprite;
        if (row.text) row.text->set_text(Title(Tr(row.wordKey), row.on));
    }
}

void PanelMode::SetActivePanelMode(bool IsActive, float duration) {
    if (IsActive) OnShow();
    const float y = IsActive ? 0.f : -500.f;
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    // A slide still running would keep pulling y towards its old target.
    engine::Tweens::Kill(rect);
    engine::Tweens::DOAnchorPosY(rect, y, duration);
}

}  // namespace game
