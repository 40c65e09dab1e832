#pragma once
// Named sounds of the game. The values are fixed (the catalogue writes them beside the names);
// there is no value 0. Never renumber.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class AudioType : int32_t {
    BG_MUSIC = 1,
    CLICK = 2,
    Praise = 3,
    Complete = 4,
    DrawPaint = 5,
    ChooseColor = 6,
    ChoosePen = 7,
    ClickButtonDone = 8,
    ClickUi = 9,
    CompletedLevel = 10,
    ConfettiEndLevel = 11,
    DrawingSound = 12,
    EndLine = 13,
    LoadingProgressReward = 14,
    PaintingSound = 15,
    RewardPen = 16,
    ShowButtonStickDone = 17,
    Stick = 18,
    UiIntro = 19,
    UnlockItem = 20,
};

// "BG_MUSIC" for AudioType::BG_MUSIC; the number as text for a value outside the enum.
std::string ToString(AudioType type);
// Exact, case-sensitive name match; nullopt for an unknown name.
std::optional<AudioType> AudioTypeFromString(std::string_view name);
std::optional<AudioType> AudioTypeFromValue(int value);

}  // namespace game
