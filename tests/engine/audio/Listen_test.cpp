// Listens to what the mixer really produces: SDL's "disk" audio driver writes the mixed output
// to a raw file (signed 16-bit stereo at 44.1 kHz, the format the back end opens), which is
// then measured. The same file can be inspected by hand with
//   sox -t raw -r 44100 -e signed -b 16 -c 2 <file> -n stat
// Set COLORGAME_LISTEN_OUT to a path to keep the last file written there.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Level {
    double rms = 0;
    int peak = 0;
};

// Plays `clip` (muted or not) through the disk driver until the mixer is done and measures
// the file it wrote.
Level Listen(const std::string& clipPath, bool muted) {
    const char* keep = std::getenv("COLORGAME_LISTEN_OUT");
    const std::string out =
        keep ? std::string(keep)
             : std::string(std::filesystem::temp_directory_path() /
                           ("colorgame_listen_" + std::to_string(getpid()) + ".raw"));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);  // ms per buffer: ~10x faster than real time
    Level level;
    {
        Engine engine;
        AudioSystem::Init(false);
        EXPECT_FALSE(AudioSystem::IsSilent()) << "the disk driver did not open";
        auto clip = AudioClip::Load(clipPath);
        EXPECT_TRUE(clip) << clipPath;
        if (clip && !AudioSystem::IsSilent()) {
            auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
            source->set_clip(clip);
            source->set_mute(muted);
            source->Play();
            // Wall-clock wait for the mixer thread; a bound, not a measurement.
            for (int waited = 0; Mix_Playing(-1) > 0 && waited < 20000; waited += 5) SDL_Delay(5);
            SDL_Delay(50);  // let the last buffers reach the file
        }
        AudioSystem::Shutdown();
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!keep) std::remove(out.c_str());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const size_t n = bytes.size() / 2;
    EXPECT_GT(n, 0u) << "the disk driver wrote nothing";
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int16_t s;
        std::memcpy(&s, bytes.data() + 2 * i, 2);
        sum += static_cast<double>(s) * s;
        level.peak = std::max(level.peak, std::abs(static_cast<int>(s)));
    }
    level.rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0;
    return level;
}

std::vector<std::string> ShippedClips() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e :
         std::filesystem::recursive_directory_iterator(FileSystem::AssetPath("audio"), ec))
        if (e.path().extension() == ".ogg") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(AudioListenTest, APlayedClipReachesTheOutputAndAMutedOneDoesNot) {
    const std::string fixture =
        std::string(COLORGAME_SOURCE_DIR) + "/tests/engine/audio/data/tone.ogg";
    // tone.ogg is a 440 Hz sine at half scale: its peak is near 16384.
    Level heard = Listen(fixture, false);
    EXPECT_GT(heard.peak, 8000);
    EXPECT_GT(heard.rms, 100.0);
    Level muted = Listen(fixture, true);
    EXPECT_EQ(muted.peak, 0);
}

TEST(AudioListenTest, ShippedClipsLoadAndOneIsHeard) {
    const auto clips = ShippedClips();
    ASSERT_FALSE(clips.empty()) << "the content pack ships its sounds under assets/audio";
    {
        // Every shipped clip must be readable by both back ends' header check.
        Engine engine;
        AudioSystem::Init(true);
        for (const auto& path : clips) {
            auto clip = AudioClip::Load(path);
            ASSERT_TRUE(clip) << path;
            EXPECT_GT(clip->length(), 0.05f) << path;
        }
    }
    const std::string click = FileSystem::AssetPath("audio/sfx/click.ogg");
    const std::string heardClip = FileSystem::Exists(click) ? click : clips.front();
    Level heard = Listen(heardClip, false);
    EXPECT_GT(heard.peak, 1000) << heardClip;
}
