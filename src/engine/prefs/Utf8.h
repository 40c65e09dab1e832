#pragma once
// UTF-8 validation for text that arrives as bytes (decoded preference payloads).
#include <string_view>

namespace engine {

// True when `text` is well-formed UTF-8 (RFC 3629): no overlong forms, no surrogate code
// points (U+D800..U+DFFF), nothing above U+10FFFF, no truncated or stray continuation bytes.
// The empty text is valid; NUL bytes are valid code points.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
