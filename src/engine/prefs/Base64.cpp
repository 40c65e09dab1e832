/*
 * Converts bytes to padded Base64 text and back, three bytes to four characters at a time. Both
 * decoders share one template that fills a vector or a string; when it reports failure they return
 * nullopt and drop the partial output. The reverse table is computed from the alphabet at compile
 * time, so the two directions cannot drift apart.
 */
#include "engine/prefs/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    // Stops at 64 to leave out the literal's terminating zero, which stays invalid.
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

template <typename Out>
bool DecodeInto(std::string_view text, Out& out) {
    if (text.size() % 4 != 0) return false;
    size_t padding = 0;
    // Only the last two characters can count as padding: "TQ==" has 2, which leaves 2 data
    // characters.
    if (!text.empty() && text.back() == '=') {
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    }
    out.reserve(text.size() / 4 * 3 - padding);
    const size_t dataChars = text.size() - padding;
    uint32_t acc = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        int8_t v = kReverse[static_cast<uint8_t>(text[i])];
        // '=' inside the text lands here too, since it is not in the alphabet.
        if (v == kInvalid) return false;
        // Each character adds six bits. "TWFu" has the values 19, 22, 5 and 46, which together
        // give the bytes 77, 97 and 110, "Man".
        acc = (acc << 6) | static_cast<uint32_t>(v);
        if (i % 4 == 3) {
            out.push_back(static_cast<typename Out::value_type>((acc >> 16) & 0xFF));
            out.push_back(static_cast<typename Out::value_type>((acc >> 8) & 0xFF));
            out.push_back(static_cast<typename Out::value_type>(acc & 0xFF));
            acc = 0;
        }
    }
    if (padding == 2) {
        // Two characters carry 12 bits: one byte plus 4 bits that must be zero.
        if (acc & 0x0F) return false;
        // "TQ==" leaves acc = 19 * 64 + 16 = 1232; the low four bits are zero and 1232 >> 4 is 77,
        // "M".
        out.push_back(static_cast<typename Out::value_type>((acc >> 4) & 0xFF));
    } else if (padding == 1) {
        // Three characters carry 18 bits: two bytes plus 2 bits that must be zero.
        if (acc & 0x03) return false;
        // "TWE=" leaves acc = 79236, whose top eight bits are 77 and the next eight 97, "Ma".
        out.push_back(static_cast<typename Out::value_type>((acc >> 10) & 0xFF));
        out.push_back(static_cast<typename Out::value_type>((acc >> 2) & 0xFF));
    }
    return true;
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The byte sits at the top of a 24-bit group, so the second character ends in the four
        // zero bits that the decoder insists on.
        uint32_t v = uint32_t{bytes[i]} << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<uint8_t> out;
    if (!DecodeInto(text, out)) return std::nullopt;
    return out;
}

std::optional<std::string> Base64::DecodeToString(std::string_view text) {
    std::string out;
    if (!DecodeInto(text, out)) return std::nullopt;
    return out;
}

}  // namespace engine
