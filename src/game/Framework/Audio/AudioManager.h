#pragma once
// Music and sound effects of the game. Music plays on one music source; effects play on
// sources taken from a polling pool (a source is reused once it has stopped playing), parented
// under this manager. The profile's switches (SoundSettings) gate every start: with music off
// PlayMusic changes nothing, with sound off no effect plays and no pooled source is taken.
// Nothing plays before OnInit (called once by the boot component).
//
// The scene sets audioPrefab (the template of every pooled and caller-owned source),
// audioAsset and musicSource; without them OnInit falls back to a bare AudioSource template,
// the catalogue's AudioAsset (DataManager) and a music source on a child of this object.
// The manager's object survives scene loads. Main thread only.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/Framework/Audio/AudioSourcePool.h"
#include "game/Framework/Audio/AudioType.h"
#include "game/Framework/Utility/MonoSingleton.h"

namespace game {

class AudioManager : public MonoSingleton<AudioManager> {
  public:
    // Headroom of the mix: the share of full scale that music and effect voices get (the
    // sources' mixGain). Music, a drawing loop, praise and clicks together stay below
    // full scale; callers still play at volume 1.
    static constexpr float kMusicMix = 0.4f;
    static constexpr float kEffectMix = 0.35f;

    engine::Prefab audioPrefab;
    std::unique_ptr<AudioSourcePool> audioSourcePool;
    std::shared_ptr<AudioAsset> audioAsset;
    // The source of the most recent pooled effect (or the one PlayOnceShot added).
    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> musicSource;
    bool isMusicOn = true;  // run-time music switch: PlayMusic mutes when false
    bool isSoundOn = true;  // last value given to SetSound
    bool isInit = false;

    void Initiate() override;
    // One-time set-up; later calls do nothing.
    void OnInit();

    // A pooled source (in use, active); nullptr before OnInit.
    engine::AudioSource* GetSource();
    // A new source from audioPrefab at the scene root, owned (started, stopped, destroyed) by
    // the caller; never tracked here.
    engine::AudioSource* GetAudioSource();
    engine::AudioClipPtr GetClip(AudioType audioType);
    engine::AudioClipPtr GetRandomClip(AudioType audioType);

    // Music: volume, loop, clip and mute (= !isMusicOn) set on the music source, played from
    // the start. A missing type stops the music and logs "Miss AudioType :<name>"; an empty
    // clip stops it silently.
    void PlayMusic(AudioType audioType, float volume, bool isLoop);
    void PlayMusic(const engine::AudioClipPtr& audioClip, float volume, bool isLoop);
    void StopMusic();
    void PauseMusic();    // mutes; the music keeps running
    void UnPauseMusic();  // unmutes
    // Plays the music source again with its current clip and settings if it has stopped.
    void PlayBackgroundMusic();
    engine::AudioClipPtr GetCurrentMusicClip();
    // Sets isMusicOn and mutes / unmutes the music; never starts or stops it.
    void SetMusic(bool isOn);

    void PlaySound(AudioType type);
    void PlaySound(const engine::AudioClipPtr& clip);
    // The pooled source used, or nullptr when nothing played.
    engine::AudioSource* PlaySoundCallback(const engine::AudioClipPtr& clip);
    void PlaySoundRandom(AudioType audioType);
    engine::AudioSource* PlaySoundRandomCallback(AudioType audioType);
    // A one-shot on soundSource (added to this object when there is none yet).
    void PlayOnceShot(AudioType type);
    void PauseSound();
    void UnPauseSound();
    // Sets isSoundOn and resumes / pauses soundSource; the profile switch, not this, decides
    // whether later effects play.
    void SetSound(bool isOn);

  private:
    engine::AudioSource* Music();
};

}  // namespace game
