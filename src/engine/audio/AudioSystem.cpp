/*
 * Keeps the one audio back end that callers reach through Backend(), in a slot that starts silent
 * and is made silent again before each new device opens, which is why Init may simply return on
 * either early exit.
 */
#include "engine/audio/AudioSystem.h"

#include <memory>
#include <string>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
uint64_t g_generation = 1;
std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>(g_generation);
    return backend;
}
}  // namespace

void AudioSystem::Init(bool silent) {
    Shutdown();
    if (silent) {
        Log::Info("Audio: silent");
        return;
    }
    std::string error;
    // The number is used up even when opening fails: from 1, a failed open takes 2 and the next
    // device gets 3.
    auto device = SdlMixerBackend::Open(++g_generation, &error);
    if (!device) {
        Log::Warning("Audio: no sound device (" + error + "), playing silently");
        return;
    }
    Current() = std::move(device);
    Log::Info("Audio: SDL_mixer opened");
}

void AudioSystem::Shutdown() {
    if (Current()->IsSilent()) return;
    // The old device closes before the silent back end replaces it.
    Current().reset();
    Current() = std::make_unique<SilentBackend>(++g_generation);
}

bool AudioSystem::IsSilent() {
    return Current()->IsSilent();
}

AudioBackend& AudioSystem::Backend() {
    return *Current();
}

}  // namespace engine
