/*
 * Runs IsValidUtf8 over a table of byte strings, each paired with the expected verdict. The table
 * is the place to extend: the one test body below runs once per row.
 */
#include "engine/prefs/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    bool valid;
};

// Accepted rows sit right beside rejected ones: F4 8F BF BF is U+10FFFF, the last code point, and
// F4 90 80 80 is one past it. One literal is split because "\x85a" would be read as a single hex
// escape.
const Case kCases[] = {
    {"empty", "", true},
    {"ascii", "{\"a\":1}", true},
    {"nul", std::string("a\0b", 3), true},
    {"two byte", "\xc3\xa9", true},
    {"cjk", "\xe5\x85\xb3\xe5\x8d\xa1", true},
    {"four byte", "\xf0\x9f\x8e\xa8", true},
    {"last code point", "\xf4\x8f\xbf\xbf", true},
    {"before surrogates", "\xed\x9f\xbf", true},
    {"after surrogates", "\xee\x80\x80", true},
    {"stray continuation", "\x80", false},
    {"overlong slash", "\xc0\xaf", false},
    {"overlong c1", "\xc1\xbf", false},
    {"overlong three byte", "\xe0\x80\xaf", false},
    {"overlong four byte", "\xf0\x8f\xbf\xbf", false},
    {"surrogate", "\xed\xa0\x80", false},
    {"above U+10FFFF", "\xf4\x90\x80\x80", false},
    {"f5 lead", "\xf5\x80\x80\x80", false},
    {"ff byte", "a\xff", false},
    {"truncated two byte", "a\xc3", false},
    {"truncated four byte", "\xf0\x9f\x8e", false},
    {"continuation missing mid-text",
     "\xe5\x85"
     "a",
     false},
    {"latin1 text", "caf\xe9!", false},
};

class Utf8Validation : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8Validation, Classifies) {
    EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Validation, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace engine
