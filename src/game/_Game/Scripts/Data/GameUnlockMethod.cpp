/*
 * Maps unlock methods to names and back; both functions must keep the same spellings for a round
 * trip.
 */
#include "game/_Game/Scripts/Data/GameUnlockMethod.h"

namespace game {

std::string ToString(GameUnlockMethod method) {
    switch (method) {
        case GameUnlockMethod::Ads:
            return "Ads";
        case GameUnlockMethod::PlayGame:
            return "PlayGame";
        case GameUnlockMethod::Native:
            return "Native";
    }
    // A number outside the enum, such as 7, becomes "7", which GameUnlockMethodFromString does not
    // accept.
    return std::to_string(static_cast<int>(method));
}

std::optional<GameUnlockMethod> GameUnlockMethodFromString(std::string_view name) {
    if (name == "Ads") return GameUnlockMethod::Ads;
    if (name == "PlayGame") return GameUnlockMethod::PlayGame;
    if (name == "Native") return GameUnlockMethod::Native;
    return std::nullopt;
}

}  // namespace game
