/*
 * Escapes text for markup in one pass over the input, so the ampersands of the entities it writes
 * are not escaped again.
 */
#include "engine/core/XmlEscape.h"

namespace engine {

void AppendXmlEscaped(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
    }
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    // The unescaped length is a lower bound; text without special characters then needs no
    // regrowth.
    out.reserve(text.size());
    for (char c : text) AppendXmlEscaped(out, c);
    return out;
}

}  // namespace engine
