#pragma once
// How a locked catalogue item is unlocked. Only `PlayGame` has rules of its own in the
// profile's progress; `Native` marks a pen-shop slot that shows a native ad instead of a pen.
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class GameUnlockMethod : int {
    Ads = 0,
    PlayGame = 1,
    Native = 2,
};

std::string ToString(GameUnlockMethod method);
// "Ads", "PlayGame" or "Native" (exact match); nullopt otherwise.
std::optional<GameUnlockMethod> GameUnlockMethodFromString(std::string_view name);

}  // namespace game
