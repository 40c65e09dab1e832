#pragma once
// Sprites and colours of the mode panel (referenced directly by the panel, not by type).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/_Game/Scripts/Data/GameAsset.h"

namespace game {

class InGameAsset : public GameAsset {
  public:
    engine::SpritePtr soundOn, soundOff;
    engine::SpritePtr alphabetOn, alphabetOff;
    engine::SpritePtr numberOn, numberOff;
    engine::SpritePtr collectionOn, collectionOff;
    engine::Color colorInactive = engine::Color::White();  // text colour of an inactive title
    std::vector<engine::Color> colorActive;  // letters of an active title are picked from these

    // One entry of `colorActive` chosen uniformly at random, as hex text ("FF0000").
    // An empty list is a content fault: logged, answered with the inactive colour.
    std::string GetHexActiveColor() const;
    // Like GetHexActiveColor, drawing again until the result differs from `hexColor`
    // (compared case-insensitively). When no entry differs, gives up after a bounded number
    // of draws and returns the last one rather than spinning for ever.
    std::string GetHexActiveColorWithoutColor(const std::string& hexColor) const;
    std::string GetHexInactiveColor() const;

    // Six upper-case hex digits of the red, green and blue channels (0..1, rounded to
    // 0..255), no "#", no alpha.
    static std::string ToHex(const engine::Color& color);
};

}  // namespace game
