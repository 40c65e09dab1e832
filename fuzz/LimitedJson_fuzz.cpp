// Fuzzes the reader of outside JSON (ParseLimitedJson) with the catalogue's limits.
//
// Besides "no crash, no stack exhaustion": a document that is accepted is within the limits
// (its real nesting, measured on the parsed value, is at most the limit the raw-text scan
// enforced), and what is accepted dumps to text that parses back to the same value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/LimitedJson.h"
#include "fuzz/FuzzCheck.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("json", what);
}

int Depth(const Json& j) {
    if (!j.is_structured()) return 0;
    int deepest = 0;
    for (const auto& child : j) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::JsonLimits& limits = game::kCatalogueJsonLimits;
    std::string why;
    auto doc = engine::ParseLimitedJson<Json>(text, limits, &why);
    if (!doc) {
        if (why.empty()) Fail("rejected without a reason");
        return 0;
    }
    if (size > limits.maxBytes) Fail("oversized text accepted");
    if (Depth(*doc) > limits.maxDepth) Fail("accepted a document nested beyond the limit");
    const std::string dumped = doc->dump();
    auto again = engine::ParseLimitedJson<Json>(dumped, limits, &why);
    if (!again) Fail("a dumped document does not read back: " + why);
    if (*again != *doc) Fail("a dumped document reads back different");
    return 0;
}
