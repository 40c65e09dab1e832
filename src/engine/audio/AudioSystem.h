#pragma once
// The engine's sound device. The app calls Init once at start-up (silent for headless runs,
// tests and --mute) and Shutdown before it quits. Without Init, or when no device opens, the
// silent back end is used: sources keep exactly the states and timings they would have with
// sound, driven by the engine's real-time clock.
// Load clips after Init when possible; a clip loaded while silent decodes on its first play
// once a device is open. Main thread only.
namespace engine {

class AudioBackend;

class AudioSystem {
  public:
    // Opens SDL_mixer unless `silent`. A device that cannot be opened is reported with a
    // warning and the silent back end takes over. Calling Init again re-opens.
    static void Init(bool silent);
    // Halts every voice and closes the device; the silent back end remains.
    static void Shutdown();
    static bool IsSilent();

    // Used by AudioClip and AudioSource.
    static AudioBackend& Backend();
};

}  // namespace engine
