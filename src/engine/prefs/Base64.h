#pragma once
// Base64 of RFC 4648 (standard alphabet with "+" and "/", padded with "="). The preference
// store keeps the game's data blocks as Base64 text, so decoding is strict: anything a correct
// encoder would not produce is refused rather than guessed at.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
  public:
    // Padded encoding; the empty input gives the empty text.
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);

    // Strict decoding: the length must be a multiple of 4, every character must be in the
    // alphabet, "=" may only end the text (at most two), the bits that padding leaves unused
    // must be zero, and no white space or line breaks are allowed. std::nullopt otherwise.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
    // The same, with the bytes returned as a string (for UTF-8 payloads).
    static std::optional<std::string> DecodeToString(std::string_view text);
};

}  // namespace engine
