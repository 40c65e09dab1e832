#pragma once
// The stored format of the persisted data blocks: a record is written as compact JSON with its
// members in declaration order, the JSON text is UTF-8 and the bytes are kept as padded
// standard Base64 (RFC 4648) in one string value of the preference store.
//
// Record owners write two free functions next to the record, in namespace game:
//   void to_json(nlohmann::ordered_json& j, const Record& v);    // WriteMember per field
//   void from_json(const nlohmann::ordered_json& j, Record& v);  // ReadMember per field
// Reading is tolerant by design (it is the whole upgrade path): a member that the text lacks,
// that is null or that has another JSON type leaves the field at its default, and a member the
// record does not declare is ignored. Enums are stored as their integer values.
//
// Decoding is strict about everything below the record: a text that is not Base64, not UTF-8,
// not JSON, not a JSON object, larger than kMaxStoredTextSize or nested deeper than
// kMaxJsonDepth is refused with a reason, and size and depth are checked before parsing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

using StoredJson = nlohmann::ordered_json;

// Largest stored (Base64) text that is read or written: payloads are a few hundred ints, so
// anything near this is damage, and parsing it would only cost memory.
inline constexpr size_t kMaxStoredTextSize = 1u << 20;
// Deepest nesting of arrays and objects accepted; records nest two or three levels.
inline constexpr int kMaxJsonDepth = 64;

// Writes `value` as member `name` (appended, so calling in declaration order keeps the order).
template <class T>
void WriteMember(StoredJson& j, const char* name, const T& value) {
    if (!j.is_object()) j = StoredJson::object();
    if constexpr (std::is_enum_v<T>) {
        j[name] = static_cast<std::underlying_type_t<T>>(value);
    } else {
        j[name] = value;
    }
}

// Reads member `name` into `field`. False, with `field` untouched, when `j` is not an object or
// the member is missing, null or of another type. Never throws.
template <class T>
bool ReadMember(const StoredJson& j, const char* name, T& field) {
    return json_read::Member(j, name, field);
}

// The stored text of a record: compact JSON -> UTF-8 -> Base64.
struct EncodeResult {
    bool ok = false;
    std::string text;    // the Base64 text when ok
    std::string reason;  // why not, when !ok
};
EncodeResult EncodeStoredJson(const StoredJson& json);

// The JSON object inside a stored text. `empty` marks a text that decodes to nothing.
struct DecodeResult {
    bool ok = false;
    bool empty = false;
    StoredJson json;
    std::string reason;  // why the text is unreadable, when !ok
    // When ok: why `json` does not hold everything the text does ("" when it does). A member
    // written twice in one object is read with its last value; the earlier one is lost.
    std::string loss;
};
DecodeResult DecodeStoredText(std::string_view storedText);

// Deepest nesting of arrays/objects in a JSON text (strings are skipped), scanning stops
// once `limit` is exceeded. Works on any text, valid JSON or not.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// Why reading `stored` into a record dropped part of it, or "" when nothing was dropped.
// `reread` is the record written back (to_json). Only members the record declares are
// compared (present in both, not null in `stored`): one whose stored value differs was of
// another type or out of range, or lost list elements. Members the record does not declare
// are ignored, as reading does.
std::string DescribeReadLoss(const StoredJson& stored, const StoredJson& reread);

template <class T>
EncodeResult EncodeRecord(const T& record) {
    StoredJson j;
    to_json(j, record);
    return EncodeStoredJson(j);
}

}  // namespace game
