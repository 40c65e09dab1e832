#pragma once
// The list of themed modes in menu order.
#include <string>
#include <vector>

#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

struct ModeContent {
    engine::SpritePtr spriteIcon;  // the mode's card in the mode menu
    ModeType modeType = ModeType::RAINTBOW;
    AudioClipPtr musicMode;  // started when the mode is played

    // Where the sprite and the clip come from (kept so they can be loaded late or checked).
    std::string iconPath;
    std::string musicPath;
};

class ModeAsset : public GameAsset {
  public:
    std::vector<ModeContent> ListModes;

    std::vector<ModeContent>& GetModes() { return ListModes; }
    const std::vector<ModeContent>& GetModes() const { return ListModes; }
    // The first entry with that mode; nullptr when there is none.
    const ModeContent* GetModeContentByMode(ModeType modeType) const;
};

}  // namespace game
