// Fuzzes the loader of stored data blocks: stored text -> Base64 -> UTF-8 -> JSON -> record,
// the same steps DataManager::LoadData takes, for each payload record.
//
// Input: the first byte picks the record (bits 0-1: DataSaveUser, LevelSave, CurrencySave,
// or all of them; bit 3 set: LevelResumeSave instead) and what the rest is (bit 2 clear: the stored
// text itself; set: the JSON bytes, which are Base64-encoded first so that the fuzzer reaches the
// JSON reader quickly).
//
// Besides "no crash, no sanitizer report", every value the loader accepts must survive a
// round trip: the record it reads encodes successfully, that text decodes again, and reading
// and encoding it once more gives the same text (a loaded profile can always be saved, and a
// saved profile reads back unchanged).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/Base64.h"
#include "fuzz/FuzzCheck.h"
#include "game/Framework/Data/CurrencySave.h"
#include "game/Framework/Data/DataSaveUser.h"
#include "game/Framework/Data/LevelResumeSave.h"
#include "game/Framework/Data/LevelSave.h"
#include "game/Framework/Data/StoredFormat.h"

namespace {

[[noreturn]] void Fail(const char* record, const std::string& what) {
    fuzz::Fail("stored-value", std::string(record) + ": " + what);
}

template <class T>
void LoadAndRoundTrip(const char* record, std::string_view stored) {
    game::DecodeResult decoded = game::DecodeStoredText(stored);
    if (stored.size() > game::kMaxStoredTextSize && decoded.ok) Fail(record, "oversized accepted");
    if (!decoded.ok || decoded.empty) return;
    if (!decoded.json.is_object()) Fail(record, "accepted JSON that is not an object");

    T value{};
    from_json(decoded.json, value);  // the tolerant readers promise never to throw

    game::EncodeResult once = game::EncodeRecord(value);
    if (!once.ok) Fail(record, "a loaded record cannot be saved: " + once.reason);
    game::DecodeResult again = game::DecodeStoredText(once.text);
    if (!again.ok || again.empty) Fail(record, "a saved record cannot be read: " + again.reason);
    T reread{};
    from_json(again.json, reread);
    game::EncodeResult twice = game::EncodeRecord(reread);
    if (!twice.ok || twice.text != once.text) {
        Fail(record, "round trip changed the record:\n  " +
                         engine::Base64::DecodeToString(once.text).value_or("?") + "\n  " +
                         engine::Base64::DecodeToString(twice.text).value_or("?"));
    }
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string encoded;
    if (selector & 4) {
        encoded = engine::Base64::Encode(rest);
        rest = encoded;
    }
    if (selector & 8) {
        LoadAndRoundTrip<game::LevelResumeSave>("LevelResumeSave", rest);
        return 0;
    }
    switch (selector & 3) {
        case 0:
            LoadAndRoundTrip<game::DataSaveUser>("DataSaveUser", rest);
            break;
        case 1:
            LoadAndRoundTrip<game::LevelSave>("LevelSave", rest);
            break;
        case 2:
            LoadAndRoundTrip<game::CurrencySave>("CurrencySave", rest);
            break;
        default:
            LoadAndRoundTrip<game::DataSaveUser>("DataSaveUser", rest);
            LoadAndRoundTrip<game::LevelSave>("LevelSave", rest);
            LoadAndRoundTrip<game::CurrencySave>("CurrencySave", rest);
            LoadAndRoundTrip<game::LevelResumeSave>("LevelResumeSave", rest);
            break;
    }
    return 0;
}
