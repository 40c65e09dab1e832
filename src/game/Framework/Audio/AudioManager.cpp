/*
 * Starts music and effects after checking isInit and the profile's switches. Music goes through
 * the single source that Music() supplies, while each effect takes a source from the pool and
 * configures it afresh. Sounds named by type are first turned into clips by GetClip or
 * GetRandomClip, which fetch the catalogue late if OnInit had none. soundSource remembers just the
 * latest effect source, so pausing sound does not reach effects started earlier.
 */
#include "game/Framework/Audio/AudioManager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Framework/Audio/SoundSettings.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Utility/FrameWorkUtility.h"

namespace game {
namespace {
engine::Prefab BareSourceTemplate() {
    return {"AudioSource", [](engine::Transform* parent) {
                auto* go = engine::GameObject::Create("AudioSource", parent);
                go->AddComponent<engine::AudioSource>();
                return go;
            }};
}
}  // namespace

// The root is what gets kept, so everything else under the same root outlives scene loads as well.
void AudioManager::Initiate() {
    MonoSingleton<AudioManager>::Initiate();
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void AudioManager::OnInit() {
    if (isInit) return;
    isInit = true;
    // The fallback template has to be in place before the pool is built from audioPrefab.
    if (!audioPrefab) audioPrefab = BareSourceTemplate();
    audioSourcePool = std::make_unique<AudioSourcePool>(audioPrefab);
    if (audioAsset) audioAsset->InitDic();
}

// Creates the source on first need, so even StopMusic or SetMusic can add the "Music" child.
engine::AudioSource* AudioManager::Music() {
    if (!musicSource) {
        auto* go = engine::GameObject::Create("Music", transform());
        musicSource = go->AddComponent<engine::AudioSource>();
    }
    return musicSource.Get();
}

engine::AudioSource* AudioManager::GetSource() {
    return audioSourcePool ? audioSourcePool->GetSource() : nullptr;
}

engine::AudioSource* AudioManager::GetAudioSource() {
    // Chooses the template itself instead of relying on OnInit, so this also works before set-up.
    const engine::Prefab prefab = audioPrefab ? audioPrefab : BareSourceTemplate();
    engine::GameObject* go = engine::Instantiate(prefab, nullptr);
    engine::AudioSource* source = go ? go->GetComponent<engine::AudioSource>() : nullptr;
    if (source) source->set_mixGain(kEffectMix);
    return source;
}

engine::AudioClipPtr AudioManager::GetClip(AudioType audioType) {
    if (!audioAsset && DataManager::HasInstance()) {
        // The catalogue arrives with the home scene; a manager built in the loading scene
        // picks it up on first use.
        audioAsset = DataManager::Instance()->GetAsset<AudioAsset>();
        // OnInit had no catalogue to index in this case, so the lookup is filled here; without it
        // every GetClip would miss.
        if (audioAsset) audioAsset->InitDic();
    }
    if (!audioAsset) {
        engine::Log::Error("Missing audio type :" + ToString(audioType));
        return nullptr;
    }
    return audioAsset->GetClip(audioType);
}

engine::AudioClipPtr AudioManager::GetRandomClip(AudioType audioType) {
    if (!audioAsset && DataManager::HasInstance()) {
        audioAsset = DataManager::Instance()->GetAsset<AudioAsset>();
        // Random sets do not use dicClips, but once audioAsset is set GetClip skips its own fetch
        // and relies on the lookup being filled.
        if (audioAsset) audioAsset->InitDic();
    }
    return audioAsset ? audioAsset->GetRandomClip(audioType) : nullptr;
}

void AudioManager::PlayMusic(AudioType audioType, float volume, bool isLoop) {
    // Checked before the lookup, so with music off a missing type neither logs nor stops what is
    // playing.
    if (!isInit || !SoundSettings::HasMusic()) return;
    engine::AudioClipPtr clip = GetClip(audioType);
    if (!clip) {
        Music()->Stop();
        engine::Log::Error("Miss AudioType :" + ToString(audioType));
        return;
    }
    PlayMusic(clip, volume, isLoop);
}

void AudioManager::PlayMusic(const engine::AudioClipPtr& audioClip, float volume, bool isLoop) {
    if (!isInit || !SoundSettings::HasMusic()) return;
    engine::AudioSource* music = Music();
    if (!audioClip) {
        music->Stop();
        return;
    }
    music->set_mixGain(kMusicMix);
    music->set_volume(volume);
    music->set_loop(isLoop);
    music->set_clip(audioClip);
    // With isMusicOn false the music still runs, only muted, so SetMusic(true) makes it heard
    // without a restart.
    music->set_mute(!isMusicOn);
    music->Play();
}

void AudioManager::StopMusic() {
    Music()->Stop();
}

// isMusicOn is left alone, so the next PlayMusic sets the mute from that switch again.
void AudioManager::PauseMusic() {
    Music()->set_mute(true);
}

void AudioManager::UnPauseMusic() {
    Music()->set_mute(false);
}

void AudioManager::PlayBackgroundMusic() {
    // A restart is a start of music like any other: the same gates apply.
    if (!isInit || !SoundSettings::HasMusic()) return;
    engine::AudioSource* music = Music();
    // Music that is still playing is left where it is rather than begun again.
    if (!music->isPlaying()) music->Play();
}

engine::AudioClipPtr AudioManager::GetCurrentMusicClip() {
    return Music()->clip();
}

void AudioManager::SetMusic(bool isOn) {
    isMusicOn = isOn;
    Music()->set_mute(!isOn);
}

void AudioManager::PlaySound(AudioType type) {
    // Tested here as well as in PlaySoundCallback, so that with sound off GetClip is not called
    // and logs no missing type.
    if (!isInit || !SoundSettings::HasSound()) return;
    try {
        PlaySoundCallback(GetClip(type));
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void AudioManager::PlaySound(const engine::AudioClipPtr& clip) {
    PlaySoundCallback(clip);
}

engine::AudioSource* AudioManager::PlaySoundCallback(const engine::AudioClipPtr& clip) {
    // All refusals come before the pool is asked, so a null clip takes no source.
    if (!isInit || !SoundSettings::HasSound() || !clip) return nullptr;
    try {
        engine::AudioSource* source = audioSourcePool->GetSource();
        // The handler below catches this, so a template without an AudioSource is logged and the
        // caller gets nullptr.
        if (!source) throw std::runtime_error("the audio template gives no AudioSource");
        soundSource = source;
        // Under the manager the source is kept across scene loads along with it.
        source->transform()->SetParent(transform());
        source->set_clip(clip);
        // A pooled source may carry settings from its last use, so each one is set again. A source
        // left looping would keep playing and never count as free in the pool.
        source->set_loop(false);
        source->set_volume(1.f);
        source->set_mixGain(kEffectMix);
        source->Play();
        return source;
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
        return nullptr;
    }
}

void AudioManager::PlaySoundRandom(AudioType audioType) {
    PlaySoundRandomCallback(audioType);
}

engine::AudioSource* AudioManager::PlaySoundRandomCallback(AudioType audioType) {
    // The clip is chosen before any switch is checked; PlaySoundCallback applies the gates.
    engine::AudioClipPtr clip = GetRandomClip(audioType);
    return clip ? PlaySoundCallback(clip) : nullptr;
}

void AudioManager::PlayOnceShot(AudioType type) {
    if (!isInit || !SoundSettings::HasSound()) return;
    try {
        // An existing soundSource may be a pooled one from the last effect; a new component is
        // added only when there is none.
        if (!soundSource) soundSource = gameObject()->AddComponent<engine::AudioSource>();
        soundSource->set_mixGain(kEffectMix);
        if (engine::AudioClipPtr clip = GetClip(type)) soundSource->PlayOneShot(clip);
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void AudioManager::PauseSound() {
    if (soundSource) soundSource->Pause();
}

void AudioManager::UnPauseSound() {
    if (soundSource) soundSource->UnPause();
}

void AudioManager::SetSound(bool isOn) {
    isSoundOn = isOn;
    if (!soundSource) return;
    if (isOn) {
        soundSource->UnPause();
    } else {
        soundSource->Pause();
    }
}

}  // namespace game
