/*
 * Checks how long sounds play and how sources react to pause, mute, deactivation and clip changes,
 * and how clips load, on both audio back ends. The fixture starts the audio system, loads a clip
 * and puts a source on a new object. The tests then start playback, advance the engine in fixed
 * steps and read the playing state, so the engine's stepping drives the timing. The clip tests at
 * the end start and stop the audio system themselves, because they need failing files or a change
 * of back end.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) {
    return std::string(COLORGAME_SOURCE_DIR) + "/tests/engine/audio/data/" + name;
}

// One step of a 60 Hz frame. The checks near a clip's end stay about 0.05 s, or three steps, away
// from it (0.45 s and 0.55 s for the 0.5 s clip), so step rounding does not decide the result.
constexpr float kDt = 1.f / 60.f;

// Runs the same timing checks on the silent back end and on SDL_mixer with SDL's dummy
// driver (a real mixer with no speaker), so both are held to one behaviour.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // Must be set before Init, since SDL reads the variable when it opens its audio.
        if (!GetParam()) setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioSystem::Init(/*silent=*/GetParam());
        // Init can end up silent even when a device was asked for. Going on would test the silent
        // back end twice under the mixer's name.
        if (!GetParam() && AudioSystem::IsSilent()) GTEST_SKIP() << "no SDL audio driver";
        tone = AudioClip::Load(Fixture("tone.ogg"));  // 0.5 s
        // A fatal failure here keeps the test body from running, so no test starts with a null
        // clip.
        ASSERT_TRUE(tone);
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override { AudioSystem::Shutdown(); }

    Engine engine;
    AudioClipPtr tone;
    // Borrowed from the object made in SetUp; the fixture does not delete it.
    AudioSource* source = nullptr;
};

}  // namespace

TEST_P(AudioSourceTest, PlaysForTheClipsLengthOfRealTime) {
    EXPECT_EQ(AudioSystem::IsSilent(), GetParam());
    Time::set_timeScale(0);  // sound ignores the game's time scale
    source->set_clip(tone);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.RunFor(0.45f, kDt);
    EXPECT_TRUE(source->isPlaying());
    // The tolerance is slightly more than one step (0.0167 s).
    EXPECT_NEAR(source->time(), 0.45f, 0.02f);
    engine.RunFor(0.1f, kDt);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, LoopsUntilStopped) {
    source->set_clip(tone);
    source->set_loop(true);
    source->Play();
    // Four times the clip's length, so a source that did not loop would have ended long before.
    engine.RunFor(2.f, kDt);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, PauseHoldsThePositionAndUnPauseFinishesTheRest) {
    source->set_clip(tone);
    source->Play();
    engine.RunFor(0.2f, kDt);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Far longer than the clip: if the position moved on during the pause, nothing would be left
    // to play after UnPause.
    engine.RunFor(3.f, kDt);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.2 s before the pause plus 0.25 s now makes 0.45 s of 0.5 s played; the next 0.1 s passes
    // the end.
    engine.RunFor(0.25f, kDt);
    EXPECT_TRUE(source->isPlaying()) << "0.3 s of the clip were left at the pause";
    engine.RunFor(0.1f, kDt);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsAndMuteKeepsTiming) {
    source->set_clip(tone);
    source->Play();
    engine.RunFor(0.4f, kDt);
    source->set_mute(true);
    source->Play();
    // Without a restart the position would be 0.8 s, past the end. With one it is 0.4 s, and the
    // last run takes it to 0.55 s.
    engine.RunFor(0.4f, kDt);
    EXPECT_TRUE(source->isPlaying()) << "Play must restart from the beginning";
    EXPECT_TRUE(source->mute());
    engine.RunFor(0.15f, kDt);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlaying) {
    source->PlayOneShot(tone, 0.5f);
    EXPECT_TRUE(source->isPlaying()) << "a one-shot needs no clip on the source";
    EXPECT_EQ(source->clip(), nullptr);
    engine.RunFor(0.3f, kDt);
    source->PlayOneShot(tone);
    // At 0.6 s the first one-shot, which ended at 0.5 s, is over, while the second runs from 0.3 s
    // to 0.8 s. The last run reaches 0.85 s.
    engine.RunFor(0.3f, kDt);
    EXPECT_TRUE(source->isPlaying()) << "the second one-shot still plays";
    engine.RunFor(0.25f, kDt);
    EXPECT_FALSE(source->isPlaying());
    // A null clip is accepted and starts nothing.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, DeactivationStopsAndNothingPlaysWithoutAClip) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->set_clip(tone);
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    {
        LogCapture log;
        source->Play();
        source->PlayOneShot(tone);
        EXPECT_FALSE(source->isPlaying()) << "an inactive source must not start";
        // One message for each of the two refused calls, Play and PlayOneShot.
        EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2);
    }
    source->gameObject()->SetActive(true);
    EXPECT_FALSE(source->isPlaying()) << "an enabled source does not resume by itself";
}

TEST_P(AudioSourceTest, ChangingTheClipStopsTheMainVoice) {
    auto other = AudioClip::Load(Fixture("tone.wav"));
    ASSERT_TRUE(other);
    source->set_clip(tone);
    source->Play();
    source->set_clip(other);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    engine.RunFor(0.3f, kDt);  // tone.wav is 0.25 s
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, ManySourcesPlayAtOnce) {
    // More voices than the mixer's initial channel count: the channels grow.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        s->set_clip(tone);
        s->Play();
        sources.push_back(s);
    }
    // Three steps are 0.05 s, well inside the clip, so a voice that is not playing here was never
    // started or was cut off.
    engine.Run(3, kDt);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.6f, kDt);
    for (auto* s : sources) EXPECT_FALSE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Silent" : "SdlMixer"; });

TEST(AudioClipTest, MissingOrCorruptFilesAreLoggedByNameAndYieldNoClip) {
    Engine engine;
    // Both back ends must refuse the same files and report the same length and channel count for a
    // good one.
    for (bool silent : {true, false}) {
        if (!silent) setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioSystem::Init(silent);
        for (const char* name : {"no_such_sound.ogg", "junk.ogg", "cut.ogg"}) {
            LogCapture log;
            EXPECT_EQ(AudioClip::Load(Fixture(name)), nullptr) << name;
            // Other log lines are allowed; one error that contains the file name is enough.
            bool named = false;
            for (auto& e : log.Entries())
                named |= e.level == LogLevel::Error && e.text.find(name) != std::string::npos;
            EXPECT_TRUE(named) << name << " must be named in an error line";
        }
        auto clip = AudioClip::Load(Fixture("tone.wav"));
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
        EXPECT_EQ(clip->channels(), 2);
        AudioSystem::Shutdown();
    }
}

TEST(AudioClipTest, ClipLoadedWhileSilentPlaysOnALaterDevice) {
    Engine engine;
    AudioSystem::Init(true);
    auto clip = AudioClip::Load(Fixture("tone.ogg"));
    ASSERT_TRUE(clip);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::Init(false);
    if (AudioSystem::IsSilent()) GTEST_SKIP() << "no SDL audio driver";
    // The clip was loaded under the silent back end, yet it must supply samples to the one now in
    // use.
    EXPECT_NE(clip->SamplesFor(AudioSystem::Backend()), nullptr);
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->set_clip(clip);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    AudioSystem::Shutdown();
    // The device is gone: the source carries on by the clock alone.
    EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.55f, kDt);
    EXPECT_FALSE(s->isPlaying());
}
