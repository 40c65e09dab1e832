/*
 * Checks that the reader gets sample rate, channels and frame count from Ogg and WAV bytes in
 * memory, and that damaged or unsupported input is refused or reported. Ogg cases use fixture
 * files, some of them shortened or altered in memory, while most WAV cases are built byte by byte
 * from a small spec. Two calls are compared on the same bytes: Read accepts a file with a damaged
 * tail as long as some audio remains, while DamageProblem returns a non-empty text for it.
 */
#include "engine/audio/AudioFileInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::AudioFileInfo;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so a test that expects
// rejection has to check for emptiness first.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(COLORGAME_SOURCE_DIR) + "/tests/engine/audio/data/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shifting the value out low byte first gives RIFF's little-endian order on any host: 8000
// (0x1F40) becomes 40 1F 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The cases below fill this by position, so reordering the fields silently changes their meaning.
// declaredData and actualData are separate so that a header can promise more audio than follows
// it.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 2;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t declaredData = 0;  // the data chunk's size field
    uint32_t actualData = 0;    // bytes actually present
    bool junkChunkFirst = false;
};

std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    Put32(b, 0);  // RIFF size: readers must not depend on it
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    if (s.junkChunkFirst) {
        b.insert(b.end(), {'L', 'I', 'S', 'T'});
        // The declared size 3 leaves out the pad byte, so a reader must step over 4 bytes to land
        // on the fmt chunk.
        Put32(b, 3);
        b.insert(b.end(), {1, 2, 3, 0});  // odd size + pad byte
    }
    b.insert(b.end(), {'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    // Bytes per frame: 2 channels of 16 bits give 4. With 4-bit mono the integer division gives 0,
    // as it does with zero channels.
    const uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
    Put32(b, s.rate * align);
    Put16(b, align);
    Put16(b, s.bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, s.declaredData);
    b.resize(b.size() + s.actualData, 0);
    return b;
}

}  // namespace

TEST(AudioFileInfoTest, ReadsShippedFormats) {
    auto ogg = ReadFixture("tone.ogg");
    auto info = AudioFileInfo::Read(ogg.data(), ogg.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->frames, 22050);
    EXPECT_DOUBLE_EQ(info->LengthSeconds(), 0.5);

    auto wav = ReadFixture("tone.wav");
    info = AudioFileInfo::Read(wav.data(), wav.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->channels, 2);
    // 5512 frames at 22050 Hz is just under a quarter of a second.
    EXPECT_EQ(info->frames, 5512);
}

// The player plays a damaged tail up to the last whole page; the content check refuses it.
TEST(AudioFileInfoTest, OggWithDamagedTailFallsBackToLastWholePage) {
    // noise.ogg: 1.5 s at 8 kHz in two audio pages, ending at granules 11008 and 12000.
    auto ogg = ReadFixture("noise.ogg");
    auto info = AudioFileInfo::Read(ogg.data(), ogg.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 12000);
    EXPECT_EQ(AudioFileInfo::DamageProblem(ogg.data(), ogg.size()), "");

    auto cut = ogg;
    // Losing 5 bytes leaves the last page incomplete, so the length falls back from 12000 to the
    // 11008 where the page before it ends.
    cut.resize(cut.size() - 5);
    info = AudioFileInfo::Read(cut.data(), cut.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 11008);
    EXPECT_NE(AudioFileInfo::DamageProblem(cut.data(), cut.size()).find("is cut"),
              std::string::npos);

    // A flipped byte inside the last page fails its checksum: the same fallback.
    auto flipped = ogg;
    // The size stays the same here, so only the checksum can reveal the damage.
    flipped[flipped.size() - 100] ^= 0x55;
    info = AudioFileInfo::Read(flipped.data(), flipped.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 11008);
    EXPECT_NE(AudioFileInfo::DamageProblem(flipped.data(), flipped.size()).find("checksum"),
              std::string::npos);

    // tone.ogg has one audio page: cutting it leaves no audio at all.
    auto tone = ReadFixture("tone.ogg");
    tone.resize(tone.size() - 5);
    std::string why;
    EXPECT_FALSE(AudioFileInfo::Read(tone.data(), tone.size(), &why));
    EXPECT_NE(why.find("no audio"), std::string::npos) << why;
}

struct WavCase {
    const char* name;
    WavSpec spec;
    int64_t frames;  // -1: rejected
};

class WavHeaderTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavHeaderTest, Frames) {
    const WavCase& c = GetParam();
    auto bytes = MakeWav(c.spec);
    std::string why;
    auto info = AudioFileInfo::Read(bytes.data(), bytes.size(), &why);
    if (c.frames < 0) {
        EXPECT_FALSE(info);
        EXPECT_FALSE(why.empty());
    } else {
        ASSERT_TRUE(info) << why;
        // Frames are counted from the bytes present: cutData declares 4000 bytes but holds 400,
        // and 400 / 4 bytes per frame gives 100, not 1000.
        EXPECT_EQ(info->frames, c.frames);
        // The content check holds a cut data chunk against the file.
        EXPECT_EQ(AudioFileInfo::DamageProblem(bytes.data(), bytes.size()).empty(),
                  c.spec.actualData >= c.spec.declaredData);
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WavHeaderTest,
                         ::testing::Values(WavCase{"whole", {1, 2, 8000, 16, 400, 400}, 100},
                                           WavCase{"cutData", {1, 2, 8000, 16, 4000, 400}, 100},
                                           WavCase{"float", {3, 1, 8000, 32, 80, 80}, 20},
                                           WavCase{
                                               "chunkBeforeFmt", {1, 1, 8000, 8, 10, 10, true}, 10},
                                           WavCase{"adpcm", {2, 1, 8000, 4, 10, 10}, -1},
                                           WavCase{"zeroChannels", {1, 0, 8000, 16, 10, 10}, -1},
                                           WavCase{"zeroRate", {1, 1, 0, 16, 10, 10}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioFileInfoTest, RejectsWhatIsNotSound) {
    for (const char* name : {"cut.ogg", "junk.ogg"}) {
        auto bytes = ReadFixture(name);
        // An empty buffer is rejected as well, so without this check a missing fixture would let
        // the test pass.
        ASSERT_FALSE(bytes.empty()) << name;
        std::string why;
        EXPECT_FALSE(AudioFileInfo::Read(bytes.data(), bytes.size(), &why)) << name;
        EXPECT_FALSE(why.empty());
    }
    EXPECT_FALSE(AudioFileInfo::Read(nullptr, 0));
    // A valid 12-byte RIFF/WAVE header with no chunks after it: there is neither a format nor data
    // to read.
    const uint8_t riffOnly[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(AudioFileInfo::Read(riffOnly, sizeof riffOnly));
}
