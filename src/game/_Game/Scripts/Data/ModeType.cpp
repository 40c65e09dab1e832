/*
 * Converts modes to and from their names through one table, so both directions agree.
 */
#include "game/_Game/Scripts/Data/ModeType.h"

#include <array>

namespace game {
namespace {
// The position is the enum value: SPACE is 15, so it stands sixteenth. A new mode needs its name
// at the matching place and a higher kModeTypeCount.
constexpr std::array<std::string_view, kModeTypeCount> kNames = {
    "RAINTBOW",  "HUGGY",          "SUPERHERO",     "IMPOSTER",     "ROBLOX",
    "WEDNESDAY", "BANBAN",         "BANBANFRIENDS", "SKIBIDI",      "GRIMACE",
    "ANIMAL",    "BEACH",          "CHRISTMAS",     "FOODANDDRINK", "HALLOWEEN",
    "SPACE",     "DIGITAL_CIRCUS", "CIRCUS",        "SMILING",      "COMINGSOON",
    "KAIJU",     "SKIBIDI_NEW",    "INSIDEOUT",     "MINION",       "SPRUNKI",
};
}  // namespace

std::string ToString(ModeType mode) {
    const int v = static_cast<int>(mode);
    // Keeps the table index in range; 25 comes back as "25".
    if (v < 0 || v >= kModeTypeCount) return std::to_string(v);
    return std::string(kNames[static_cast<size_t>(v)]);
}

std::optional<ModeType> ModeTypeFromString(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<ModeType>(i);
    }
    return std::nullopt;
}

}  // namespace game
