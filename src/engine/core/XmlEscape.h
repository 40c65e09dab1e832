#pragma once
// Escaping of text placed into XML-like markup built as strings: SVG documents made in code
// and Pango markup. & < > and " become entities, so the text is safe both between tags and
// inside a double-quoted attribute value; every other byte (UTF-8 included) is kept.
#include <string>
#include <string_view>

namespace engine {

// Appends `c` to `out`, as its entity when it has one.
void AppendXmlEscaped(std::string& out, char c);
// `text` with & < > and " replaced by their entities.
std::string XmlEscape(std::string_view text);

}  // namespace engine
