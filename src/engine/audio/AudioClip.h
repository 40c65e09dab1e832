#pragma once
// A sound loaded from a WAV or Ogg Vorbis file. Its length is known from the file's header in
// every back end, so silent runs time their sources exactly like audible ones.
// Clips are shared (AudioClipPtr) and immutable; a clip may outlive the sound device, it then
// plays silently until a device is open again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioFileInfo.h"

namespace engine {

class ClipSamples;
class AudioBackend;
class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
  public:
    // Reads `path` through FileSystem::ReadFile (a relative path that does not exist as given
    // is looked up under the asset root). A missing, unreadable or corrupt file is logged as
    // an error naming the file and yields nullptr; callers treat that as "no sound".
    static AudioClipPtr Load(const std::string& path);
    // Same for bytes already in memory; `name` stands for the file in log lines.
    static AudioClipPtr FromMemory(std::vector<uint8_t> file, const std::string& name);

    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(info_.LengthSeconds()); }
    double lengthAsDouble() const { return info_.LengthSeconds(); }
    int frequency() const { return info_.sampleRate; }
    int channels() const { return info_.channels; }
    int64_t samples() const { return info_.frames; }

    // The device samples for `backend`, decoding on first use; nullptr when silent or when
    // decoding failed (logged once per device).
    ClipSamples* SamplesFor(AudioBackend& backend);

    // `path` empty for clips made from memory, which then keep their bytes.
    AudioClip(std::string name, std::string path, AudioFileInfo info, std::vector<uint8_t> file);
    ~AudioClip();

  private:
    std::string name_;
    std::string path_;
    AudioFileInfo info_;
    // A file clip drops its bytes once a device has decoded them and reads the file again
    // only if another device is opened later.
    std::vector<uint8_t> file_;
    std::shared_ptr<ClipSamples> samples_;
    uint64_t samplesGeneration_ = 0;
};

}  // namespace engine
