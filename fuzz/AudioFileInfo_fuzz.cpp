// Fuzzes the sound-file header reader (AudioFileInfo::Read: WAV and Ogg Vorbis).
//
// Besides "no crash, no sanitizer report": accepted files have a positive sample rate and channel
// count, a length that is not negative and finite; refused files say why.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioFileInfo.h"
#include "fuzz/FuzzCheck.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("audio", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto info = engine::AudioFileInfo::Read(data, size, &error);
    if (!info) {
        if (error.empty()) Fail("refused without a reason");
        return 0;
    }
    if (info->sampleRate <= 0 || info->channels <= 0) Fail("accepted zero rate or channels");
    if (info->frames < 0) Fail("accepted a negative length");
    const double seconds = info->LengthSeconds();
    if (!std::isfinite(seconds) || seconds < 0) Fail("length in seconds is not usable");
    return 0;
}
