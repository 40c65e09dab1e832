#include "engine/prefs/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct Vector {
    std::string plain;
    std::string encoded;
};

// RFC 4648, section 10, plus the two characters that differ from the URL-safe alphabet.
const Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xfb\xff", "+/8="},
    {"\xfb\xef\xbe", "++++"},
    {"\xff\xff\xff", "////"},
    {std::string("\0\0\0", 3), "AAAA"},
};

class Base64Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodesAndDecodes) {
    const Vector& v = GetParam();
    EXPECT_EQ(Base64::Encode(v.plain), v.encoded);
    auto decoded = Base64::DecodeToString(v.encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, v.plain);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors, ::testing::ValuesIn(kVectors));

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    // Lengths 0..258 cover all three tail shapes with every byte value in every position.
    for (size_t len = 0; len <= all.size() + 2; ++len) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < len; ++i) bytes.push_back(all[(i * 7 + len) % 256]);
        std::string text = Base64::Encode(bytes);
        EXPECT_EQ(text.size(), (len + 2) / 3 * 4);
        auto back = Base64::Decode(text);
        ASSERT_TRUE(back.has_value()) << "length " << len;
        EXPECT_EQ(*back, bytes) << "length " << len;
    }
}

class Base64Rejects : public ::testing::TestWithParam<std::string> {};

TEST_P(Base64Rejects, MalformedText) {
    EXPECT_FALSE(Base64::Decode(GetParam()).has_value()) << '"' << GetParam() << '"';
    EXPECT_FALSE(Base64::DecodeToString(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(BadInputs, Base64Rejects,
                         ::testing::Values(
                             // wrong length
                             "Z", "Zg", "Zg=", "Zm9vY", "Zm9vYg=",
                             // padding in the wrong place or too much of it
                             "====", "Z===", "Zg=a", "Z=g=", "Zm9v====", "Zg==Zg==", "=Zm9",
                             // pad bits that a correct encoder leaves at zero
                             "Zh==", "Zm9=",
                             // characters outside the standard alphabet (URL-safe ones included)
                             "Zm-_", "Zm9.", "Zm9v!A==", std::string("Zm9\0", 4), "Zm9\xc3",
                             // white space and line breaks, anywhere
                             "Zm 9", " Zm9", "Zm9v\n", "Zm9v\r\nYmFy", "Zm\t9", "Zm9vYmFy "));

}  // namespace
}  // namespace engine
