#include "engine/core/XmlEscape.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlEscape, ReplacesTheMarkupCharactersAndKeepsEverythingElse) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"plain words", "plain words"},
        {"a & b", "a &amp; b"},
        {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"it's", "it's"},        // single quotes are safe inside double-quoted values
        {"&amp;", "&amp;amp;"},  // already escaped text is escaped again
        {"好 ☆", "好 ☆"},        // UTF-8 passes through byte for byte
    };
    for (const Case& c : cases) EXPECT_EQ(engine::XmlEscape(c.in), c.out) << c.in;
}

}  // namespace
