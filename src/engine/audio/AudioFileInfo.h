#pragma once
// What a sound file holds, read from its header alone: sample rate, channel count and length.
// The silent back end has no decoder, so this is how its clips know how long they "play";
// it also rejects files that are not WAV (PCM or float) or Ogg Vorbis before anything is
// handed to the mixer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AudioFileInfo {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;  // samples per channel

    double LengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0;
    }

    // std::nullopt when the bytes are not a readable WAV / Ogg Vorbis file; `error` (if given)
    // then says why, in words fit for a log line.
    static std::optional<AudioFileInfo> Read(const uint8_t* data, size_t size,
                                             std::string* error = nullptr);

    // Read() accepts a file whose tail is cut or damaged and reports what is left, as the
    // player plays what it can. This is the content check on top: "" when the whole file is
    // there (every Ogg page whole and checksum-valid up to the end-of-stream page, the WAV
    // data chunk as long as it says), otherwise why not.
    static std::string DamageProblem(const uint8_t* data, size_t size);
};

}  // namespace engine
