/*
 * Converts between sound types, their names and their numbers by searching one table, kNames, from
 * the start. A new AudioType needs an entry here, or its name and value will not be recognised.
 */
#include "game/Framework/Audio/AudioType.h"

#include <array>
#include <utility>

namespace game {
namespace {
// The size must equal the number of entries. A larger size would compile and pad the table with
// value 0 and an empty name, and AudioTypeFromString("") would then find a match.
constexpr std::array<std::pair<AudioType, std::string_view>, 20> kNames = {{
    {AudioType::BG_MUSIC, "BG_MUSIC"},
    {AudioType::CLICK, "CLICK"},
    {AudioType::Praise, "Praise"},
    {AudioType::Complete, "Complete"},
    {AudioType::DrawPaint, "DrawPaint"},
    {AudioType::ChooseColor, "ChooseColor"},
    {AudioType::ChoosePen, "ChoosePen"},
    {AudioType::ClickButtonDone, "ClickButtonDone"},
    {AudioType::ClickUi, "ClickUi"},
    {AudioType::CompletedLevel, "CompletedLevel"},
    {AudioType::ConfettiEndLevel, "ConfettiEndLevel"},
    {AudioType::DrawingSound, "DrawingSound"},
    {AudioType::EndLine, "EndLine"},
    {AudioType::LoadingProgressReward, "LoadingProgressReward"},
    {AudioType::PaintingSound, "PaintingSound"},
    {AudioType::RewardPen, "RewardPen"},
    {AudioType::ShowButtonStickDone, "ShowButtonStickDone"},
    {AudioType::Stick, "Stick"},
    {AudioType::UiIntro, "UiIntro"},
    {AudioType::UnlockItem, "UnlockItem"},
}};
}  // namespace

std::string ToString(AudioType type) {
    for (const auto& [t, name] : kNames)
        if (t == type) return std::string(name);
    // A value such as 99 gives "99", which AudioTypeFromString does not turn back into a type.
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<AudioType> AudioTypeFromString(std::string_view name) {
    for (const auto& [t, n] : kNames)
        if (n == name) return t;
    return std::nullopt;
}

// Searching the table instead of casting keeps out numbers that have no enumerator, such as 0 or
// 21.
std::optional<AudioType> AudioTypeFromValue(int value) {
    for (const auto& [t, n] : kNames)
        if (static_cast<int>(t) == value) return t;
    return std::nullopt;
}

}  // namespace game
