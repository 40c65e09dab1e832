#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <set>

namespace engine {
namespace {

class MixSamples;
// Decoded clips still alive; the device's close frees their chunks first, because a chunk
// belongs to the device format it was converted for.
std::set<MixSamples*>& LiveSamples() {
    static std::set<MixSamples*> live;
    return live;
}

class MixSamples final : public ClipSamples {
  public:
    explicit MixSamples(Mix_Chunk* chunk) : chunk_(chunk) { LiveSamples().insert(this); }
    ~MixSamples() override {
        LiveSamples().erase(this);
        Release();
    }
    // Mix_FreeChunk halts any channel still playing the chunk.
    void Release() {
        if (chunk_) Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    Mix_Chunk* chunk() const { return chunk_; }

  private:
    Mix_Chunk* chunk_;
};

constexpr int kChannelBits = 16;
// Serials run across devices, so an id kept from an earlier device never matches a channel
// of a later one.
uint64_t g_nextSerial = 1;

int ToMixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(uint64_t generation, std::string* error) {
    bool ownsSubsystem = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("SDL audio: ") + SDL_GetError();
            return nullptr;
        }
        ownsSubsystem = true;
    }
    // Ogg support is loaded on demand by Mix_LoadWAV_RW as well; asking up front only makes a
    // missing codec visible at start-up.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        // Not fatal: WAV still plays.
        SDL_ClearError();
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = std::string("SDL_mixer: ") + Mix_GetError();
        Mix_Quit();
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(generation, ownsSubsystem));
    backend->serials_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    return backend;
}

SdlMixerBackend::SdlMixerBackend(uint64_t generation, bool ownsSubsystem)
    : generation_(generation), ownsSubsystem_(ownsSubsystem) {}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (MixSamples* s : LiveSamples()) s->Release();
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<ClipSamples> SdlMixerBackend::Decode(const std::vector<uint8_t>& file,
                                                     std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return nullptr;
    }
    return std::make_shared<MixSamples>(chunk);
}

VoiceId SdlMixerBackend::Start(ClipSamples& samples, bool loop, float volume) {
    Mix_Chunk* chunk = static_cast<MixSamples&>(samples).chunk();
    if (!chunk) return kNoVoice;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && static_cast<int>(serials_.size()) < kMaxChannels) {
        const int grown = std::min(kMaxChannels, static_cast<int>(serials_.size()) * 2);
        serials_.resize(static_cast<size_t>(Mix_AllocateChannels(grown)), 0);
        channel = Mix_GroupAvailable(-1);
    }
    if (channel < 0) return kNoVoice;
    // Volume first, so the first mixed buffer is already at the right level.
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
    const uint64_t serial = g_nextSerial++;
    serials_[static_cast<size_t>(channel)] = serial;
    return static_cast<VoiceId>((serial << kChannelBits) | static_cast<uint64_t>(channel));
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    if (voice < 0) return -1;
    const auto raw = static_cast<uint64_t>(voice);
    const auto channel = static_cast<size_t>(raw & ((1u << kChannelBits) - 1));
    if (channel >= serials_.size() || serials_[channel] != (raw >> kChannelBits)) return -1;
    return static_cast<int>(channel);
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) Mix_HaltChannel(c);
}
void SdlMixerBackend::Pause(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
}
void SdlMixerBackend::Resume(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
}
void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, ToMixVolume(volume));
}
bool SdlMixerBackend::IsAlive(VoiceId voice) const {
    const int c = ChannelOf(voice);
    // Mix_Playing counts a paused channel as playing.
    return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace engine
