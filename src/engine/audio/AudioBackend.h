#pragma once
// The seam between the engine's sound state (AudioSource, AudioClip) and whatever makes the
// sound. Two implementations: SdlMixerBackend (a real device through SDL_mixer) and
// SilentBackend (nothing is heard). The sources keep their own clock-driven state, so a back
// end only starts, stops and steers voices; the silent one ignores all of it.
// Main thread only. A back end lives from AudioSystem::Init to the next Init or Shutdown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Samples of one clip in the device's format, owned by the back end that decoded them.
class ClipSamples {
  public:
    virtual ~ClipSamples() = default;
};

// A voice is one playing sound on the device. Ids never repeat within a run, so a stale id
// (the voice ended and its channel went to someone else) is recognised as dead.
using VoiceId = int64_t;
inline constexpr VoiceId kNoVoice = -1;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual bool IsSilent() const = 0;
    // Changes whenever a new back end is opened; clips decode again for a new device.
    virtual uint64_t Generation() const = 0;

    // Whole file decoded for the device; nullptr with `error` set when it cannot be.
    virtual std::shared_ptr<ClipSamples> Decode(const std::vector<uint8_t>& file,
                                                std::string* error) = 0;
    // kNoVoice when the device cannot take another voice (the caller goes on silently).
    virtual VoiceId Start(ClipSamples& samples, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;  // 0..1
    // False once the device has finished the voice or handed its channel to another.
    virtual bool IsAlive(VoiceId voice) const = 0;
};

}  // namespace engine
