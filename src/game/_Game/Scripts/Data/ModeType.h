#pragma once
// The themed modes. Stored as their integer value in the level progress and the collection,
// so the numbers are part of the saved format: never renumber, only append.
// The value names are also used as text (content folders, painted image file names).
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class ModeType : int {
    RAINTBOW = 0,
    HUGGY = 1,
    SUPERHERO = 2,
    IMPOSTER = 3,
    ROBLOX = 4,
    WEDNESDAY = 5,
    BANBAN = 6,
    BANBANFRIENDS = 7,
    SKIBIDI = 8,
    GRIMACE = 9,
    ANIMAL = 10,
    BEACH = 11,
    CHRISTMAS = 12,
    FOODANDDRINK = 13,
    HALLOWEEN = 14,
    SPACE = 15,
    DIGITAL_CIRCUS = 16,
    CIRCUS = 17,
    SMILING = 18,
    COMINGSOON = 19,
    KAIJU = 20,
    SKIBIDI_NEW = 21,
    INSIDEOUT = 22,
    MINION = 23,
    SPRUNKI = 24,
};

inline constexpr int kModeTypeCount = 25;

// "RAINTBOW" for ModeType::RAINTBOW; the number as text for a value outside the enum (a
// payload written by a newer build may hold one).
std::string ToString(ModeType mode);
// Exact, case-sensitive name match; nullopt for an unknown name.
std::optional<ModeType> ModeTypeFromString(std::string_view name);

}  // namespace game
