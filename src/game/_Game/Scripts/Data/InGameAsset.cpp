/*
 * Turns the panel's colours into hex text and draws random ones for the letters of an active
 * title. The drawing methods build on each other and end in ToHex, so their results share one
 * format.
 */
#include "game/_Game/Scripts/Data/InGameAsset.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {
bool SameHex(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::string InGameAsset::ToHex(const engine::Color& color) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    out.reserve(6);
    for (float channel : {color.r, color.g, color.b}) {
        // Clamping first keeps the value within two hex digits: 0.5 gives 127.5, rounded to 128,
        // written "80".
        const long v = std::lround(std::clamp(channel, 0.f, 1.f) * 255.f);
        out.push_back(kDigits[(v >> 4) & 0xF]);
        out.push_back(kDigits[v & 0xF]);
    }
    return out;
}

std::string InGameAsset::GetHexActiveColor() const {
    if (colorActive.empty()) {
        engine::Log::Error("InGameAsset has no active colours: add some to the catalogue");
        return GetHexInactiveColor();
    }
    // The index is used unchecked, so the upper bound must be exclusive.
    const int i = engine::Random::Range(0, static_cast<int>(colorActive.size()));
    return ToHex(colorActive[static_cast<size_t>(i)]);
}

std::string InGameAsset::GetHexActiveColorWithoutColor(const std::string& hexColor) const {
    std::string hex = GetHexActiveColor();
    // At most 1000 redraws follow the first draw, which ends the loop when all entries equal
    // hexColor.
    for (int tries = 0; tries < 1000 && SameHex(hex, hexColor); ++tries) hex = GetHexActiveColor();
    return hex;
}

std::string InGameAsset::GetHexInactiveColor() const {
    return ToHex(colorInactive);
}

}  // namespace game
