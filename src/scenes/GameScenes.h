#pragma once
// The seam between the executable and the game: the app parses its flags into
// LaunchOptions, asks RunCommand to handle the one-shot commands, then Boot()s the game and
// drives the engine's frame loop, calling AfterFrame once per frame.
#include <cstdint>
#include <optional>
#include <string>

namespace scenes {

struct LaunchOptions {
    bool headless = false;
    bool mute = false;
    bool fixedDt = false;
    bool offline = false;  // the simulated device starts without network
    std::string dataDir;   // empty: the user data directory
    std::string assetDir;  // empty: the shipped assets
    std::string outDir;    // autoplay / screenshots
    std::optional<uint64_t> seed;
    int frames = -1;          // headless: stop after this many frames
    float atSeconds = -1;     // headless: stop after this much game time
    std::string screenshot;   // PNG written when the run stops
    int autoplay = 0;         // levels to play by itself
    int autoplayAlbum = 0;    // album pictures to paint by itself
    bool touchInput = false;  // autoplay presses as a finger (true) or a mouse (false)
    bool dumpPrefs = false;
    bool validateContent = false;
    std::string validateDir;
    bool listNotifications = false;
    bool version = false;
    std::string timelapseMode;  // --timelapse MODE NUMBER (with --out FILE.webp)
    int timelapseNumber = 0;
    int width = 540, height = 960;
    // Simulated ads: "off" (no SDK is started), "fill" (every load fills), "nofill" (none
    // does) or "flaky" (half fill, every callback arrives twice). Empty: "fill" in a window,
    // "off" headless or for --autoplay.
    std::string ads;
    std::optional<uint64_t> adsSeed;  // seeds the ad simulators (default: --seed)
    std::string remoteConfig;         // JSON file of remote values; empty: the data dir's
    bool consentRequired = false;     // the consent simulator's region asks for consent
};

// Where the remote values are read from when --remote-config is not given.
inline constexpr const char* kRemoteConfigFileName = "remote_config.json";

// One-shot commands (print the version, print the stored preferences, validate content, list
// notifications).
// Returns the process exit code, or nullopt when the options ask for none of them.
std::optional<int> RunCommand(const LaunchOptions& options);

// Registers every scene and template of the game, opens the data store and services, and
// returns the name of the first scene to load. Requires a live engine::Engine.
std::string Boot(const LaunchOptions& options);

// Once per frame after engine::Engine::Frame. Returns false when the run should end
// (autoplay finished or gave up); `exitCode` then holds the code to exit with.
bool AfterFrame(int& exitCode);

// Before the engine goes away (after the quit hooks ran).
void Shutdown();

}  // namespace scenes
