#include "engine/image/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/image/PngCodec.h"
#include "support/TestPictures.h"

namespace engine {
namespace {

using namespace testing_support;

constexpr int kTolerance = 10;  // per channel, for flat blocks at quality 75

// Points well inside each colour block (the picture is split at x = 48, y = 32).
const int kSamples[][2] = {{10, 10}, {70, 12}, {12, 50}, {80, 55}, {47 - 8, 31 - 8}};

void ExpectNear(Color32 got, Color32 want, int x, int y) {
    EXPECT_NEAR(got.r, want.r, kTolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, kTolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, kTolerance) << "at " << x << "," << y;
    EXPECT_EQ(got.a, 255) << "at " << x << "," << y;
}

std::vector<uint8_t> EncodedQuadrants(int w = 100, int h = 60) {
    Image img = QuadrantPicture(w, h);
    auto bytes = JpegCodec::Encode(img.View());
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<uint8_t>{});
}

// The log holds exactly one line, an error that begins with `prefix`.
::testing::AssertionResult OneErrorStartingWith(const LogCapture& log, const std::string& prefix) {
    auto entries = log.Entries();
    if (entries.size() != 1) {
        auto r = ::testing::AssertionFailure() << entries.size() << " log lines:";
        for (auto& e : entries) r << " [" << e.text << "]";
        return r;
    }
    if (entries[0].level != LogLevel::Error || entries[0].text.rfind(prefix, 0) != 0) {
        return ::testing::AssertionFailure() << "log line: " << entries[0].text;
    }
    return ::testing::AssertionSuccess();
}

class JpegFormats : public ::testing::TestWithParam<PixelFormat> {};

// Odd sizes and padded rows: the decoder must give back exactly the size that went in, and
// the colours at known points, whatever the source layout. Alpha 0 in the source checks that
// alpha is ignored rather than applied.
TEST_P(JpegFormats, RoundTripKeepsSizeAndColours) {
    const Image source = QuadrantPicture(101, 67, /*alpha=*/0);
    Buffer buffer = ToFormat(source, GetParam(), /*padding=*/13);
    auto bytes = JpegCodec::Encode(buffer.view);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GE(bytes->size(), 4u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);

    auto decoded = JpegCodec::Decode(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Width(), 101);
    EXPECT_EQ(decoded->Height(), 67);
    for (auto [x, y] : kSamples) ExpectNear(decoded->At(x, y), QuadrantColour(x, y), x, y);
}

INSTANTIATE_TEST_SUITE_P(Layouts, JpegFormats,
                         ::testing::Values(PixelFormat::RGB8, PixelFormat::RGBA8,
                                           PixelFormat::BGRX8, PixelFormat::BGRA8),
                         [](const auto& info) { return FormatName(info.param); });

TEST(JpegCodec, QualityChangesTheOutput) {
    Image noisy(64, 64);
    std::srand(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.SetPixel(x, y, Color32(std::rand() & 255, std::rand() & 255, std::rand() & 255));
    auto low = JpegCodec::Encode(noisy.View(), 20);
    auto standard = JpegCodec::Encode(noisy.View());
    auto high = JpegCodec::Encode(noisy.View(), 95);
    ASSERT_TRUE(low && standard && high);
    EXPECT_LT(low->size(), standard->size());
    EXPECT_LT(standard->size(), high->size());
}

TEST(JpegCodec, InvalidViewIsRefused) {
    LogCapture log;
    uint8_t pixel[4] = {};
    EXPECT_FALSE(JpegCodec::Encode(PixelView{nullptr, 4, 4, 16, PixelFormat::RGBA8}));
    EXPECT_FALSE(JpegCodec::Encode(PixelView{pixel, 0, 1, 4, PixelFormat::RGBA8}));
    EXPECT_FALSE(JpegCodec::Encode(PixelView{pixel, 2, 1, 7, PixelFormat::RGBA8}));  // stride
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST(JpegCodec, FileWriteReplacesAndAFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("HUGGY3.jpg");
    ASSERT_TRUE(JpegCodec::EncodeToFile(path, QuadrantPicture(100, 60).View()));
    const auto first = ReadBytes(path);

    // A later capture of the same level replaces the file.
    Image other(100, 60, Color32(0, 0, 0));
    ASSERT_TRUE(JpegCodec::EncodeToFile(path, other.View()));
    const auto second = ReadBytes(path);
    EXPECT_NE(first, second);
    auto decoded = JpegCodec::DecodeFile(path);
    ASSERT_TRUE(decoded.has_value());
    ExpectNear(decoded->At(10, 10), Color32(0, 0, 0), 10, 10);

    LogCapture log;
    EXPECT_FALSE(JpegCodec::EncodeToFile(path, PixelView{}));
    EXPECT_EQ(ReadBytes(path), second);
    EXPECT_FALSE(JpegCodec::EncodeToFile(dir.File("missing/dir/x.jpg"), other.View()));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    EXPECT_GE(log.Entries().size(), 2u);
}

// libjpeg repairs a cut file with a fake end marker and a warning; that must be a failure.
// After each failure a good file still decodes (no state shared between calls).
TEST(JpegCodec, TruncatedDataFailsAtEveryCut) {
    const auto good = EncodedQuadrants();
    ASSERT_GT(good.size(), 400u);
    const size_t cuts[] = {
        3, 4, 20, 100, 200, good.size() / 2, good.size() - 10, good.size() - 2, good.size() - 1};
    for (size_t cut : cuts) {
        LogCapture log;
        std::vector<uint8_t> truncated(good.begin(), good.begin() + cut);
        EXPECT_FALSE(JpegCodec::Decode(truncated, "cut.jpg").has_value()) << "cut at " << cut;
        EXPECT_TRUE(OneErrorStartingWith(log, "Cannot decode JPEG cut.jpg: ")) << "cut at " << cut;
        EXPECT_TRUE(JpegCodec::Decode(good).has_value()) << "after cut at " << cut;
    }
}

TEST(JpegCodec, FilesThatAreNotJpegAreRefusedWithTheirPath) {
    TempDir dir;
    Image img = QuadrantPicture(20, 20);
    auto png = PngCodec::Encode(img.View());
    ASSERT_TRUE(png.has_value());
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.jpg", {}, "the file is empty"},
        {"picture.jpg", *png, "not JPEG data"},
        {"text.jpg", {'h', 'e', 'l', 'l', 'o', '\n'}, "not JPEG data"},
        {"soi-only.jpg", {0xFF, 0xD8}, "not JPEG data"},
        {"soi-then-junk.jpg", {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34, 0x56}, "bad header"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.file);
        WriteBytes(path, c.bytes);
        LogCapture log;
        EXPECT_FALSE(JpegCodec::DecodeFile(path).has_value()) << c.file;
        EXPECT_TRUE(OneErrorStartingWith(log, "Cannot decode JPEG " + path + ": " + c.reason))
            << c.file;
    }
    LogCapture log;
    EXPECT_FALSE(JpegCodec::DecodeFile(dir.File("absent.jpg")).has_value());
    EXPECT_TRUE(
        log.Contains("Cannot decode JPEG " + dir.File("absent.jpg") + ": the file cannot be read"));
}

// Rewrites the frame size in the start-of-frame segment of a baseline JPEG.
std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> jpeg, int width, int height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height & 0xFF);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width & 0xFF);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no SOF0 marker";
    return jpeg;
}

// 65500 x 65500 RGBA would be 17 GB: the refusal has to come from the header alone. (Were the
// buffer allocated first, this test would die of memory exhaustion instead of failing.)
TEST(JpegCodec, OversizedHeaderIsRefusedBeforeDecoding) {
    const auto huge = WithHeaderSize(EncodedQuadrants(), 65500, 65500);
    LogCapture log;
    EXPECT_FALSE(JpegCodec::Decode(huge, "huge.jpg").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Cannot decode JPEG huge.jpg: header size 65500x65500 exceeds the "
                             "limit of 8192x8192"));
}

TEST(JpegCodec, LimitsApplyToEachSideInclusively) {
    const auto bytes = EncodedQuadrants(100, 60);
    EXPECT_TRUE(JpegCodec::Decode(bytes, "x", ImageLimits{100, 60}).has_value());
    LogCapture log;
    EXPECT_FALSE(JpegCodec::Decode(bytes, "x", ImageLimits{99, 4000}).has_value());
    EXPECT_FALSE(JpegCodec::Decode(bytes, "x", ImageLimits{4000, 59}).has_value());
    EXPECT_EQ(log.Count("Cannot decode JPEG x: header size 100x60 exceeds the limit of 99x4000"),
              1);
}

}  // namespace
}  // namespace engine
