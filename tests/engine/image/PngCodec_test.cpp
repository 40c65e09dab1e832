/*
 * Checks the PNG codec by encoding generated pictures, decoding the bytes and comparing pixels.
 * Opaque pixels must match exactly, while translucent ones may shift by an amount that depends on
 * their alpha. Other tests pass in an empty view, foreign bytes and damaged files, and read the
 * captured log to see that a refusal names its source and reason. LogCapture objects are created
 * just before the failing calls, so their line counts cover those calls alone.
 */
#include "engine/image/PngCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/image/JpegCodec.h"
#include "support/TestPictures.h"

namespace engine {
namespace {

using namespace testing_support;

// Noise makes a swapped channel or a shifted row show up in a comparison, which a flat picture
// could hide. The fixed seed restarts the sequence at each call, so equal sizes give equal
// pictures.
Image NoisyOpaque(int w, int h) {
    Image img(w, h);
    std::srand(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, Color32(std::rand() & 255, std::rand() & 255, std::rand() & 255));
    return img;
}

class PngFormats : public ::testing::TestWithParam<PixelFormat> {};

// PNG is lossless: opaque pixels come back bit for bit from every source layout.
TEST_P(PngFormats, OpaqueRoundTripIsExact) {
    const Image source = NoisyOpaque(37, 23);
    // Five extra bytes per row make the stride differ from the pixel data: 37 * 3 + 5 = 116 for
    // RGB8 and 37 * 4 + 5 = 153 for the others. An encoder that assumed packed rows would go wrong
    // from the second row on.
    Buffer buffer = ToFormat(source, GetParam(), /*padding=*/5);
    auto bytes = PngCodec::Encode(buffer.view);
    ASSERT_TRUE(bytes.has_value());
    auto decoded = PngCodec::Decode(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, source);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngFormats,
                         ::testing::Values(PixelFormat::RGB8, PixelFormat::RGBA8,
                                           PixelFormat::BGRX8, PixelFormat::BGRA8),
                         [](const auto& info) { return FormatName(info.param); });

TEST(PngCodec, TranslucentPixelsKeepAlphaAndApproximateColour) {
    const uint8_t alphas[] = {0, 1, 64, 128, 200, 254, 255};
    Image source(7, 2);
    for (int x = 0; x < 7; ++x) {
        source.SetPixel(x, 0, Color32(200, 100, 7, alphas[x]));
        source.SetPixel(x, 1, Color32(255, 0, 128, alphas[x]));
    }
    // BGRA8 too: both straight-alpha layouts go through the same premultiplication.
    for (PixelFormat format : {PixelFormat::RGBA8, PixelFormat::BGRA8}) {
        Buffer buffer = ToFormat(source, format, 0);
        auto bytes = PngCodec::Encode(buffer.view);
        ASSERT_TRUE(bytes.has_value());
        auto decoded = PngCodec::Decode(*bytes);
        ASSERT_TRUE(decoded.has_value());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 7; ++x) {
                Color32 want = source.At(x, y), got = decoded->At(x, y);
                ASSERT_EQ(got.a, want.a);
                // Premultiplying by zero wipes the colour, so the decoded pixel is fully zero
                // whatever the source held.
                if (want.a == 0) {
                    EXPECT_EQ(got, Color32(0, 0, 0, 0));
                    continue;
                }
                // Rounding a premultiplied channel can lose half a step, and dividing by alpha
                // magnifies that by 255 / alpha; 1 is added for further rounding. Alpha 64 allows
                // about 3 and alpha 255 allows 1.5, but alpha 1 allows 128.5.
                const double tolerance = 255.0 / (2.0 * want.a) + 1;
                EXPECT_NEAR(got.r, want.r, tolerance) << x << "," << y;
                EXPECT_NEAR(got.g, want.g, tolerance) << x << "," << y;
                EXPECT_NEAR(got.b, want.b, tolerance) << x << "," << y;
            }
    }
}

TEST(PngCodec, OpaqueLayoutsAreWrittenWithoutAlpha) {
    // The fourth byte of BGRX8 is junk (0x5A in the helper) and must not become alpha.
    Buffer buffer = ToFormat(NoisyOpaque(8, 8), PixelFormat::BGRX8, 0);
    auto bytes = PngCodec::Encode(buffer.view);
    ASSERT_TRUE(bytes.has_value());
    // The 8-byte signature, chunk length, chunk type, width, height and bit depth fill offsets 0
    // to 24, which puts the colour type at 25.
    ASSERT_GT(bytes->size(), 26u);
    EXPECT_EQ((*bytes)[25], 2) << "IHDR colour type should be truecolour without alpha";
    auto decoded = PngCodec::Decode(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->At(3, 3).a, 255);
}

TEST(PngCodec, FileRoundTripAndFailedWriteKeepsOldFile) {
    TempDir dir;
    const std::string path = dir.File("screenshot.png");
    const Image source = NoisyOpaque(16, 9);
    ASSERT_TRUE(PngCodec::EncodeToFile(path, source.View()));
    auto decoded = PngCodec::DecodeFile(path);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, source);

    const auto before = ReadBytes(path);
    LogCapture log;
    EXPECT_FALSE(PngCodec::EncodeToFile(path, PixelView{}));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(log.Entries().empty());
}

TEST(PngCodec, BrokenOrForeignDataIsRefusedWithItsName) {
    const Image source = NoisyOpaque(40, 40);
    const auto good = *PngCodec::Encode(source.View());
    const auto jpeg = *JpegCodec::Encode(source.View());
    auto huge = good;  // IHDR width and height are big-endian at offsets 16 and 20
    // Both sides become 0xFFDC = 65500.
    huge[16] = 0, huge[17] = 0, huge[18] = 0xFF, huge[19] = 0xDC;
    huge[20] = 0, huge[21] = 0, huge[22] = 0xFF, huge[23] = 0xDC;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Null where only the message's prefix is checked.
        const char* reason;
    };
    // The last cut removes exactly 12 bytes, an IEND chunk with its length, type and checksum but
    // no data, so the pixel data itself is whole.
    const Case cases[] = {
        {"empty", {}, "the file is empty"},
        {"jpeg", jpeg, "not PNG data (no PNG signature)"},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8),
         "not PNG data (no PNG signature)"},
        {"huge header", huge, "header size 65500x65500 exceeds the limit of 8192x8192"},
        {"cut in pixel data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
         nullptr},
        {"cut before the end chunk",
         std::vector<uint8_t>(good.begin(), good.begin() + good.size() - 12), nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(PngCodec::Decode(c.bytes, "art.png").has_value()) << c.what;
        ASSERT_EQ(log.Entries().size(), 1u) << c.what;
        const std::string text = log.Entries()[0].text;
        if (c.reason) {
            EXPECT_EQ(text, std::string("Cannot decode PNG art.png: ") + c.reason);
        } else {
            EXPECT_EQ(text.rfind("Cannot decode PNG art.png: ", 0), 0u) << text;
        }
    }
    EXPECT_TRUE(PngCodec::Decode(good).has_value());

    // Found by fuzzing: a chunk length of 2 GB in a small file made the decoder allocate 2 GB.
    auto claims = good;  // the chunk after IHDR: length at offset 33, type at 37
    // 0x7FFFFF00 is 2147483392, the number expected in the message.
    claims[33] = 0x7F, claims[34] = 0xFF, claims[35] = 0xFF, claims[36] = 0x00;
    LogCapture log;
    EXPECT_FALSE(PngCodec::Decode(claims, "art.png").has_value());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("claims 2147483392 bytes, more than the file holds"),
              std::string::npos)
        << log.Entries()[0].text;
}

}  // namespace
}  // namespace engine
