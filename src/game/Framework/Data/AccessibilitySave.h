#pragma once
// Payload of the "DataAccessibility" block: the player's help switches. Member order is the
// stored JSON order; do not reorder. Every switch is off by default, and off means the game
// behaves as it does without the block.
#include <nlohmann/json.hpp>

namespace game {

struct AccessibilitySave {
    // The in-game header, thumbnail and side buttons mirrored for the left hand.
    bool isLeftHanded = false;
    // A black-and-white symbol per palette colour, for players who cannot tell colours apart.
    bool isColorSymbols = false;
    // Pinch / wheel zoom and two-finger / right-button pan while a region is coloured.
    // Appended: a stored block without it reads as off.
    bool isZoom = false;
};

void to_json(nlohmann::ordered_json& j, const AccessibilitySave& v);
void from_json(const nlohmann::ordered_json& j, AccessibilitySave& v);

}  // namespace game
