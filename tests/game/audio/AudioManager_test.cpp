/*
 * Drives the audio manager on a silent back end and checks which source plays, with which clip,
 * and what is left untouched. Effects take sources from a pool that exists once OnInit has run,
 * music has a source of its own, and one-shots can use a source on the manager's own object. Two
 * sets of switches matter: those of the user profile decide whether a play request is carried out,
 * while SetSound and SetMusic on the manager pause or mute what is there. Clips move on as a test
 * runs the engine, so they end at known points.
 */
#include "game/Framework/Audio/AudioManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/audio/ProfileSupport.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kDt = 1.f / 60.f;

std::string Fixture(const std::string& name) {
    return std::string(COLORGAME_SOURCE_DIR) + "/tests/engine/audio/data/" + name;
}

// A manager as the boot scene would have it: silent back end, a loaded profile, a catalogue
// with 0.5 s and 0.25 s clips (and a second CLICK row that must lose).
class AudioManagerTest : public ::testing::Test {
  protected:
    // The profile is made before the manager, which consults its switches when asked to play.
    // OnInit is left to the tests, since one checks the manager before that call and another sets
    // a different prefab first.
    void SetUp() override {
        AudioSystem::Init(true);
        longClip = AudioClip::Load(Fixture("tone.ogg"));   // 0.5 s
        shortClip = AudioClip::Load(Fixture("tone.wav"));  // 0.25 s
        ASSERT_TRUE(longClip && shortClip);
        user = gametest::MakeProfile();
        auto asset = std::make_shared<AudioAsset>();
        asset->audioDataSet = {{AudioType::CLICK, longClip},
                               {AudioType::BG_MUSIC, longClip},
                               {AudioType::CLICK, shortClip},
                               {AudioType::ChooseColor, shortClip}};
        // Praise has two clips to choose from; EndLine is present but empty, a different case from
        // a type with no row at all.
        asset->audioRandomAsset = {{AudioType::Praise, {shortClip, longClip}, {}},
                                   {AudioType::EndLine, {}, {}}};
        manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        manager->audioAsset = asset;
    }
    int SourcesUnderManager() const {
        return static_cast<int>(manager->GetComponentsInChildren<AudioSource>(true).size());
    }

    // Declared first, so it is built before the clips and destroyed after them. The fixture does
    // not own the two raw pointers below.
    Engine engine;
    AudioClipPtr longClip, shortClip;
    DataUser* user = nullptr;
    AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, NothingPlaysBeforeOnInitAndOnInitRunsOnce) {
    manager->PlaySound(AudioType::CLICK);
    manager->PlayOnceShot(AudioType::CLICK);
    manager->PlayMusic(AudioType::BG_MUSIC, 1, true);
    EXPECT_EQ(manager->GetSource(), nullptr);
    EXPECT_EQ(SourcesUnderManager(), 0);
    manager->OnInit();
    AudioSourcePool* pool = manager->audioSourcePool.get();
    ASSERT_NE(pool, nullptr);
    // A second pool would lose track of sources already handed out, so the pointer must stay the
    // same.
    manager->OnInit();
    EXPECT_EQ(manager->audioSourcePool.get(), pool);
}

// With the profile switch off, each way of playing an effect must give up before it touches the
// pool: both counts stay 0 and no source is created. Switching it on again needs no new OnInit.
TEST_F(AudioManagerTest, SoundSwitchOffTakesNoPooledSource) {
    manager->OnInit();
    user->SetSound(false);
    manager->PlaySound(AudioType::CLICK);
    manager->PlaySound(longClip);
    EXPECT_EQ(manager->PlaySoundCallback(longClip), nullptr);
    manager->PlaySoundRandom(AudioType::Praise);
    manager->PlayOnceShot(AudioType::CLICK);
    EXPECT_EQ(manager->audioSourcePool->InUseCount(), 0u);
    EXPECT_EQ(manager->audioSourcePool->FreeCount(), 0u);
    EXPECT_FALSE(manager->soundSource.IsValid());
    EXPECT_EQ(SourcesUnderManager(), 0);

    user->SetSound(true);
    manager->PlaySound(AudioType::CLICK);
    EXPECT_EQ(manager->audioSourcePool->InUseCount(), 1u);
    ASSERT_TRUE(manager->soundSource);
    EXPECT_TRUE(manager->soundSource->isPlaying());
    EXPECT_EQ(manager->soundSource->clip(), longClip) << "the first CLICK row wins";
    EXPECT_EQ(manager->soundSource->transform()->parent(), manager->transform());
}

TEST_F(AudioManagerTest, MusicSwitchOffLeavesThePlayingMusicAlone) {
    manager->OnInit();
    manager->PlayMusic(AudioType::BG_MUSIC, 1, true);
    AudioSource* music = manager->musicSource.Get();
    ASSERT_NE(music, nullptr);
    // Moves the music to about 0.2 s of its 0.5 s clip, so a restart would show as a time back at
    // 0. No frame runs after this, so the time must stay what is read next.
    engine.RunFor(0.2f, kDt);
    const float before = music->time();
    user->SetMusic(false);
    manager->PlayMusic(shortClip, 0.3f, false);
    manager->PlayMusic(AudioType::ChooseColor, 0.3f, false);
    manager->PlayBackgroundMusic();
    EXPECT_EQ(music->clip(), longClip);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 1.f);
    EXPECT_FLOAT_EQ(music->time(), before) << "not restarted";
}

TEST_F(AudioManagerTest, RunTimeMusicSwitchStartsTheMusicMuted) {
    manager->OnInit();
    // This is the manager's own switch, not the profile's: the music still starts, but muted, so
    // switching on later only has to lift the mute.
    manager->SetMusic(false);
    manager->PlayMusic(AudioType::BG_MUSIC, 1, true);
    AudioSource* music = manager->musicSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(manager->GetCurrentMusicClip(), longClip);
    manager->SetMusic(true);
    EXPECT_FALSE(music->mute());
    EXPECT_TRUE(music->isPlaying()) << "SetMusic neither starts nor stops";

    manager->PauseMusic();
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->isPlaying());
    manager->UnPauseMusic();
    EXPECT_FALSE(music->mute());
    manager->StopMusic();
    EXPECT_FALSE(music->isPlaying());
    manager->PlayBackgroundMusic();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioManagerTest, MissingTypesAreLoggedAndStopTheMusic) {
    manager->OnInit();
    manager->PlayMusic(AudioType::BG_MUSIC, 1, true);
    LogCapture log;
    manager->PlaySound(AudioType::Stick);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing audio type :Stick"));
    EXPECT_EQ(manager->audioSourcePool->InUseCount(), 0u);
    // One failed request gives two log lines, one for the lookup and one for the music call, and
    // the music that was playing stops.
    manager->PlayMusic(AudioType::UiIntro, 1, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing audio type :UiIntro"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Miss AudioType :UiIntro"));
    EXPECT_FALSE(manager->musicSource->isPlaying());

    manager->PlayMusic(longClip, 1, true);
    log.Clear();
    manager->PlayMusic(AudioClipPtr{}, 1, true);
    EXPECT_FALSE(manager->musicSource->isPlaying());
    EXPECT_TRUE(log.Entries().empty()) << "an empty clip stops the music without a log line";
}

TEST_F(AudioManagerTest, BusySourcesAreNotSharedAndFinishedOnesAreReusedOldestFirst) {
    manager->OnInit();
    AudioSource* first = manager->PlaySoundCallback(shortClip);
    AudioSource* second = manager->PlaySoundCallback(shortClip);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->soundSource.Get(), second);
    // 0.3 s is longer than the 0.25 s clip, so both sources are idle again and the next two calls
    // get them back in the order they were first taken.
    engine.RunFor(0.3f, kDt);  // both 0.25 s clips are over
    EXPECT_EQ(manager->PlaySoundCallback(shortClip), first);
    EXPECT_EQ(manager->PlaySoundCallback(shortClip), second);
    EXPECT_EQ(SourcesUnderManager(), 2) << "no source is made while enough are idle";
}

TEST_F(AudioManagerTest, OneShotsUseOneSourceOnTheManagerUntilAPooledEffectPlays) {
    manager->OnInit();
    manager->PlayOnceShot(AudioType::CLICK);
    AudioSource* own = manager->soundSource.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->gameObject(), manager->gameObject());
    manager->PlayOnceShot(AudioType::ChooseColor);
    EXPECT_EQ(manager->soundSource.Get(), own);
    EXPECT_EQ(manager->gameObject()->GetComponents<AudioSource>().size(), 1u);
    EXPECT_TRUE(own->isPlaying());

    AudioSource* pooled = manager->PlaySoundCallback(shortClip);
    EXPECT_EQ(manager->soundSource.Get(), pooled);
    // soundSource now refers to the pooled source, yet this one-shot must not add a second source
    // to the manager's object.
    manager->PlayOnceShot(AudioType::CLICK);
    EXPECT_EQ(manager->gameObject()->GetComponents<AudioSource>().size(), 1u);
}

TEST_F(AudioManagerTest, RandomSets) {
    manager->OnInit();
    LogCapture log;
    manager->PlaySoundRandom(AudioType::EndLine);                            // empty set
    EXPECT_EQ(manager->PlaySoundRandomCallback(AudioType::Stick), nullptr);  // no set
    EXPECT_TRUE(log.Entries().empty());
    bool sawShort = false, sawLong = false;
    // If both clips are equally likely, 40 draws miss one of them with a chance of about 2 in
    // 2^40, so no fixed seed is needed.
    for (int i = 0; i < 40; ++i) {
        AudioSource* s = manager->PlaySoundRandomCallback(AudioType::Praise);
        ASSERT_NE(s, nullptr);
        sawShort |= s->clip() == shortClip;
        sawLong |= s->clip() == longClip;
    }
    EXPECT_TRUE(sawShort && sawLong);
}

TEST_F(AudioManagerTest, SetSoundPausesAndResumesTheLastEffect) {
    manager->OnInit();
    manager->SetSound(false);  // no source yet: nothing to pause
    EXPECT_FALSE(manager->isSoundOn);
    // The manager's switch is off here, yet a source is still handed out, as the profile's switch
    // is on.
    AudioSource* s = manager->PlaySoundCallback(longClip);
    ASSERT_NE(s, nullptr);
    manager->SetSound(false);
    EXPECT_TRUE(s->isPaused());
    manager->SetSound(true);
    EXPECT_TRUE(s->isPlaying());
    manager->PauseSound();
    EXPECT_FALSE(s->isPlaying());
    manager->UnPauseSound();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioManagerTest, CallerOwnedSourcesAreFreshAndUntracked) {
    manager->OnInit();
    AudioSource* a = manager->GetAudioSource();
    AudioSource* b = manager->GetAudioSource();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(manager->audioSourcePool->InUseCount(), 0u);
    EXPECT_EQ(manager->GetClip(AudioType::ChooseColor), shortClip);
}

TEST_F(AudioManagerTest, ATemplateWithoutASourceIsCaughtAndLogged) {
    // This prefab builds an object with no AudioSource on it. It is set before OnInit, which
    // creates the pool.
    manager->audioPrefab = {"Silent", [](Transform* p) { return GameObject::Create("x", p); }};
    manager->OnInit();
    LogCapture log;
    EXPECT_EQ(manager->PlaySoundCallback(longClip), nullptr);
    bool logged = false;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    for (auto& e : log.Entries()) logged |= e.text.rfind("[Exception]", 0) == 0;
    EXPECT_TRUE(logged);
}
