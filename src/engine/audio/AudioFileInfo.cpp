/*
 * Finds the sample rate, channel count and length of WAV and Ogg Vorbis data without decoding any
 * audio. Read picks the parser by the first four bytes: WAV is walked chunk by chunk, while Ogg
 * takes its format from the first page and its length from the last whole one. DamageProblem runs
 * Read first and then a stricter walk over the same bytes, which builds on what Read has already
 * checked. The parsers keep no state of their own and work on the caller's buffer.
 */
#include "engine/audio/AudioFileInfo.h"

#include <array>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The value is put together byte by byte, so neither the host's byte order nor the alignment of p
// matters: bytes 0x34 0x12 give 0x1234.
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) {
    return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

// Lets a check set the reason and leave in one statement; a null `error` is allowed.
std::optional<AudioFileInfo> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

std::optional<AudioFileInfo> ReadWav(const uint8_t* data, size_t size, std::string* error) {
    if (size < 12 || std::memcmp(data + 8, "WAVE", 4) != 0) return Fail(error, "not a WAVE file");
    bool haveFmt = false;
    AudioFileInfo info;
    int blockAlign = 0;
    size_t pos = 12;
    // The condition guarantees that the chunk's id and size can be read, and that size - bodyStart
    // below does not wrap.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint32_t chunkSize = Le32(chunk + 4);
        const size_t bodyStart = pos + 8;
        const size_t available = size - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both sizes matter: the chunk must claim the 16 bytes of basic fields, and the buffer
            // must really hold them.
            if (chunkSize < 16 || available < 16) return Fail(error, "WAV format chunk is cut");
            const uint16_t format = Le16(chunk + 8);
            // 1 = PCM, 3 = IEEE float, 0xFFFE = extensible (PCM or float in its sub-format).
            if (format != 1 && format != 3 && format != 0xFFFE)
                return Fail(error, "WAV is compressed (only PCM and float are played)");
            info.channels = Le16(chunk + 10);
            // A rate of 0x80000000 or more turns negative in the cast and is refused by the check
            // below.
            info.sampleRate = static_cast<int>(Le32(chunk + 12));
            blockAlign = Le16(chunk + 20);
            if (info.channels <= 0 || info.sampleRate <= 0 || blockAlign <= 0)
                return Fail(error, "WAV format chunk has zero channels, rate or block size");
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) return Fail(error, "WAV data comes before its format chunk");
            // A cut file still plays what it has; the mixer does the same.
            const size_t bytes = chunkSize < available ? chunkSize : available;
            // One block is a sample for every channel: 16-bit stereo has blocks of 4 bytes, so
            // 176400 bytes are 44100 frames. A partial block at the end is dropped.
            info.frames = static_cast<int64_t>(bytes / static_cast<size_t>(blockAlign));
            return info;
        }
        // Chunks are padded to an even size.
        const size_t advance = static_cast<size_t>(chunkSize) + (chunkSize & 1u);
        // Compared with the bytes left instead of added to pos first, so a huge chunk size cannot
        // wrap the sum. A chunk that runs past the end stops the walk.
        if (advance > size - bodyStart) break;
        pos = bodyStart + advance;
    }
    return Fail(error, haveFmt ? "WAV has no data chunk" : "WAV has no format chunk");
}

// Ogg pages carry a CRC-32 (polynomial 0x04C11DB7, no reflection) over the page with the
// CRC field zeroed.
uint32_t OggCrc(const uint8_t* page, size_t length) {
    // Built once, on the first call. Entry i is byte i after eight shift steps, which lets the
    // loop below take a whole byte at a time; entry 1, for example, is 0x04C11DB7 itself.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        // Bytes 22 to 25 hold the stored checksum and count as zero.
        const uint8_t b = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFFu];
    }
    return crc;
}

struct OggPage {
    uint64_t granule = 0;
    uint32_t serial = 0;
    bool endOfStream = false;
    size_t headerLength = 0;  // 27 + segment table
    size_t length = 0;        // header + body
};

// A whole, checksum-valid page at `pos`, or nothing.
std::optional<OggPage> PageAt(const uint8_t* data, size_t size, size_t pos) {
    // The fixed part of a page header is 27 bytes, and its version byte must be 0.
    if (pos + 27 > size || std::memcmp(data + pos, "OggS", 4) != 0 || data[pos + 4] != 0)
        return std::nullopt;
    const uint8_t* p = data + pos;
    OggPage page;
    const size_t segments = p[26];
    page.headerLength = 27 + segments;
    if (pos + page.headerLength > size) return std::nullopt;
    size_t body = 0;
    // Each table entry adds up to 255 bytes: entries 255, 255 and 10 give a body of 520, a header
    // of 30 and a page length of 550.
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    page.length = page.headerLength + body;
    if (pos + page.length > size) return std::nullopt;
    // Must follow the length check above, since the checksum reads the whole page.
    if (OggCrc(p, page.length) != Le32(p + 22)) return std::nullopt;
    page.granule = Le64(p + 6);
    page.serial = Le32(p + 14);
    page.endOfStream = (p[5] & 0x04) != 0;
    return page;
}

std::optional<AudioFileInfo> ReadOgg(const uint8_t* data, size_t size, std::string* error) {
    auto first = PageAt(data, size, 0);
    if (!first) return Fail(error, "Ogg first page is cut or fails its checksum");
    const uint8_t* packet = data + first->headerLength;
    const size_t packetBytes = first->length - first->headerLength;
    if (packetBytes >= 8 && std::memcmp(packet, "OpusHead", 8) == 0)
        return Fail(error, "Ogg Opus is not supported (use Ogg Vorbis)");
    // The Vorbis identification packet has 30 bytes: type 1, "vorbis", the version at 7, channels
    // at 11 and the rate at 12.
    if (packetBytes < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return Fail(error, "Ogg stream is not Vorbis");
    AudioFileInfo info;
    info.channels = packet[11];
    info.sampleRate = static_cast<int>(Le32(packet + 12));
    if (Le32(packet + 7) != 0 || info.channels <= 0 || info.sampleRate <= 0)
        return Fail(error, "Vorbis identification header is invalid");

    // The length is the granule position (samples per channel) of the stream's last page.
    // A damaged tail is skipped back to the last page that is whole.
    constexpr uint64_t kNoGranule = ~uint64_t{0};
    // Starts at the last offset where a page header still fits and goes backwards. pos is
    // unsigned, so the loop has to leave at 0 before --pos would wrap.
    for (size_t pos = size >= 27 ? size - 27 : 0;; --pos) {
        if (data[pos] == 'O') {
            auto page = PageAt(data, size, pos);
            // Pages of another stream in the same file are passed over by serial, and so are pages
            // on which no packet ends, as these carry no position.
            if (page && page->serial == first->serial && page->granule != kNoGranule) {
                // Position 0 means that only header pages were found. The upper bound refuses
                // absurd lengths; a plain case is 441000 at 44100 Hz, which is 10 seconds.
                if (page->granule == 0 || page->granule > (uint64_t{1} << 40))
                    return Fail(error, "Ogg stream has no audio pages");
                info.frames = static_cast<int64_t>(page->granule);
                return info;
            }
        }
        if (pos == 0) break;
    }
    return Fail(error, "Ogg stream has no audio pages");
}

// The player stops at the first page it cannot read, so every page up to the end-of-stream
// flag must be there and pass its checksum.
std::string OggDamage(const uint8_t* data, size_t size) {
    size_t pos = 0;
    while (pos < size) {
        auto page = PageAt(data, size, pos);
        if (!page)
            return "Ogg page at byte " + std::to_string(pos) + " is cut or fails its checksum";
        // A page is at least 27 bytes long, so the walk always moves on. Bytes after the
        // end-of-stream page are not looked at.
        pos += page->length;
        if (page->endOfStream) return {};
    }
    return "Ogg stream ends without its last page (the file is cut)";
}

// A data chunk shorter than its header says plays short.
std::string WavDamage(const uint8_t* data, size_t size) {
    for (size_t pos = 12; pos + 8 <= size;) {
        const uint32_t chunkSize = Le32(data + pos + 4);
        // With a claimed size of 1000 and 600 bytes left this reports a cut, where ReadWav would
        // count the 600 and succeed.
        if (std::memcmp(data + pos, "data", 4) == 0)
            return chunkSize > size - pos - 8 ? "WAV data chunk is cut" : "";
        const size_t advance = static_cast<size_t>(chunkSize) + (chunkSize & 1u);
        if (advance > size - pos - 8) break;
        pos += 8 + advance;
    }
    return "WAV has no data chunk";
}

}  // namespace

std::string AudioFileInfo::DamageProblem(const uint8_t* data, size_t size) {
    std::string why;
    if (!Read(data, size, &why)) return why;
    // Read has succeeded here, so there are at least four bytes and anything that is not Ogg is
    // WAV.
    return std::memcmp(data, "OggS", 4) == 0 ? OggDamage(data, size) : WavDamage(data, size);
}

std::optional<AudioFileInfo> AudioFileInfo::Read(const uint8_t* data, size_t size,
                                                 std::string* error) {
    if (!data || size < 4) return Fail(error, "file is empty or too short");
    if (std::memcmp(data, "RIFF", 4) == 0) return ReadWav(data, size, error);
    if (std::memcmp(data, "OggS", 4) == 0) return ReadOgg(data, size, error);
    return Fail(error, "not a WAV or Ogg Vorbis file");
}

}  // namespace engine
