// Fuzzes the sound-file header reader (AudioFileInfo::Read: WAV and Ogg Vorbis) and the content
// check on top of it (AudioFileInfo::DamageProblem: the whole file is there).
//
// Besides "no crash, no sanitizer report": accepted files have a positive sample rate and channel
// count, a length that is not negative and finite; refused files say why, and the content check
// refuses them too.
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
    const std::string damage = engine::AudioFileInfo::DamageProblem(data, size);
    if (!info) {
        if (error.empty()) Fail("refused without a reason");
        if (damage.empty()) Fail("the content check passes a file the reader refuses");
        return 0;
    }
    if (info->sampleRate <= 0 || info->channels <= 0) Fail("accepted zero rate or channels");
    if (info->frames < 0) Fail("accepted a negative length");
    const double seconds = info->LengthSeconds();
    if (!std::isfinite(seconds) || seconds < 0) Fail("length in seconds is not usable");
    return 0;
}
