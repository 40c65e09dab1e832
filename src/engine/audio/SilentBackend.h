#pragma once
// The back end of headless runs, tests and --mute: nothing is decoded and nothing is heard.
// Sources still "play" for their clip's length on the engine's clock (see AudioSource).
#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
  public:
    explicit SilentBackend(uint64_t generation) : generation_(generation) {}
    bool IsSilent() const override { return true; }
    uint64_t Generation() const override { return generation_; }
    std::shared_ptr<ClipSamples> Decode(const std::vector<uint8_t>&, std::string*) override {
        return nullptr;
    }
    VoiceId Start(ClipSamples&, bool, float) override { return kNoVoice; }
    void Stop(VoiceId) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    bool IsAlive(VoiceId) const override { return false; }

  private:
    uint64_t generation_;
};

}  // namespace engine
