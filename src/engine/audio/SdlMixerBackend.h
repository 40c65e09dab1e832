#pragma once
// Sound through SDL_mixer: every voice is one mixer channel, so any number of sources mix
// together (the channel count grows on demand up to kMaxChannels). Clips are decoded whole
// into the device format when they load.
// Lifetime: Open() opens the device; the destructor halts every voice, frees every decoded
// clip still alive and closes the device.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlMixerBackend final : public AudioBackend {
  public:
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    // nullptr with `error` set when SDL's audio or the mixer cannot be opened.
    static std::unique_ptr<SdlMixerBackend> Open(uint64_t generation, std::string* error);
    ~SdlMixerBackend() override;

    bool IsSilent() const override { return false; }
    uint64_t Generation() const override { return generation_; }
    std::shared_ptr<ClipSamples> Decode(const std::vector<uint8_t>& file,
                                        std::string* error) override;
    VoiceId Start(ClipSamples& samples, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsAlive(VoiceId voice) const override;

  private:
    SdlMixerBackend(uint64_t generation, bool ownsSubsystem);
    // The channel of `voice` while that voice still owns it, else -1.
    int ChannelOf(VoiceId voice) const;

    uint64_t generation_;
    bool ownsSubsystem_;
    std::vector<uint64_t> serials_;  // per channel: serial of the voice that last took it
};

}  // namespace engine
