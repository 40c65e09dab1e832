/*
 * Plays sounds by keeping a clock-based record of each voice and passing starts, stops, pauses and
 * volumes on to the back end. Play fills the main voice and PlayOneShot appends to a list; both
 * create their voice in StartVoice. Whether a voice still plays follows from real time against the
 * clip's length, and with a device also from the device itself. Update drops finished one-shots,
 * while hasMain_ says whether main_ is in use.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSource::~AudioSource() {
    // Components can be torn down without OnDestroy (engine shutdown); never leave a voice
    // sounding for a source that is gone.
    if (hasMain_) StopVoice(main_);
    for (auto& v : oneShots_) StopVoice(v);
}

double AudioSource::Now() {
    return Time::realtimeSinceStartupAsDouble();
}

// Time spent paused is not counted: 2 s played before a pause, resumed at 10 and asked at 13,
// gives 5.
double AudioSource::Voice::Position(double now) const {
    return playedBefore + (paused ? 0.0 : now - resumedAt);
}

bool AudioSource::Voice::Playing(double now) const {
    if (!clip) return false;
    if (id != kNoVoice) {
        AudioBackend& backend = AudioSystem::Backend();
        // The device may have been replaced; only the current one can drop a voice.
        if (!backend.IsSilent() && !backend.IsAlive(id)) return false;
    }
    // A looping voice has no end by the clock; it lasts until it is stopped or the device drops
    // it.
    return loop || Position(now) < clip->lengthAsDouble();
}

float AudioSource::EffectiveVolume(float scale) const {
    // The gain comes after the clamp, so a large scale cannot use up the headroom: volume 1, scale
    // 2 and gain 0.5 give 0.5.
    return mute_ ? 0.f : std::clamp(volume_ * scale, 0.f, 1.f) * mixGain_;
}

// `clip` must not be null. When no device voice is available the id stays kNoVoice, and the voice
// is still timed by the clock.
AudioSource::Voice AudioSource::StartVoice(const AudioClipPtr& clip, bool loop, float volumeScale) {
    Voice v;
    v.clip = clip;
    v.loop = loop;
    v.volumeScale = volumeScale;
    v.resumedAt = Now();
    AudioBackend& backend = AudioSystem::Backend();
    if (ClipSamples* samples = clip->SamplesFor(backend))
        v.id = backend.Start(*samples, loop, EffectiveVolume(volumeScale));
    return v;
}

void AudioSource::StopVoice(Voice& v) {
    if (v.id != kNoVoice) AudioSystem::Backend().Stop(v.id);
    // The reset releases the clip and clears the id, so stopping the same voice twice does nothing
    // the second time.
    v = Voice{};
}

void AudioSource::set_clip(AudioClipPtr clip) {
    // Setting the same clip again must not cut it off.
    if (clip == clip_) return;
    if (hasMain_) {
        StopVoice(main_);
        hasMain_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    ApplyVolume();
}

void AudioSource::set_mixGain(float gain) {
    mixGain_ = std::clamp(gain, 0.f, 1.f);
    ApplyVolume();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioBackend& backend = AudioSystem::Backend();
    if (hasMain_ && main_.id != kNoVoice) backend.SetVolume(main_.id, EffectiveVolume(1.f));
    for (auto& v : oneShots_)
        if (v.id != kNoVoice) backend.SetVolume(v.id, EffectiveVolume(v.volumeScale));
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    // An inactive source would "play" unheard and keep its pool slot busy.
    Log::Warning("Can not play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    // The old main voice goes before UnPause, which would otherwise resume it for a moment.
    // Unpausing in turn comes before the new start, so that the new voice is not left on a paused
    // source.
    if (hasMain_) StopVoice(main_);
    hasMain_ = false;
    if (paused_) UnPause();
    if (!clip_) return;
    main_ = StartVoice(clip_, loop_, 1.f);
    hasMain_ = true;
}

void AudioSource::Stop() {
    if (hasMain_) StopVoice(main_);
    hasMain_ = false;
    for (auto& v : oneShots_) StopVoice(v);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    const double now = Now();
    auto pause = [now](Voice& v) {
        if (v.paused) return;
        // Has to come before the paused flag is set, because Position leaves out the running
        // stretch once the voice is paused.
        v.playedBefore = v.Position(now);
        v.paused = true;
        if (v.id != kNoVoice) AudioSystem::Backend().Pause(v.id);
    };
    if (hasMain_) pause(main_);
    for (auto& v : oneShots_) pause(v);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    const double now = Now();
    auto resume = [now](Voice& v) {
        if (!v.paused) return;
        v.paused = false;
        // Counting restarts here, with the earlier seconds kept in playedBefore.
        v.resumedAt = now;
        if (v.id != kNoVoice) AudioSystem::Backend().Resume(v.id);
    };
    if (hasMain_) resume(main_);
    for (auto& v : oneShots_) resume(v);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    PruneFinished();
    oneShots_.push_back(StartVoice(clip, false, volumeScale));
    if (paused_) {
        // A one-shot on a paused source waits with the rest of the source.
        Voice& v = oneShots_.back();
        // playedBefore is still 0, so the one-shot begins at its start when UnPause sets
        // resumedAt.
        v.paused = true;
        if (v.id != kNoVoice) AudioSystem::Backend().Pause(v.id);
    }
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    const double now = Now();
    if (hasMain_ && main_.Playing(now)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [now](const Voice& v) { return v.Playing(now); });
}

float AudioSource::time() const {
    if (!hasMain_ || !main_.clip) return 0.f;
    const double len = main_.clip->lengthAsDouble();
    const double pos = main_.Position(Now());
    // Guards the fmod below against a zero length. A looping 3.5 s clip at position 8 reports 1.
    if (len <= 0) return 0.f;
    if (main_.loop) return static_cast<float>(std::fmod(pos, len));
    return static_cast<float>(std::min(pos, len));
}

void AudioSource::PruneFinished() {
    const double now = Now();
    // Paused voices are kept whatever the device says, since UnPause still has to resume them.
    std::erase_if(oneShots_, [now](const Voice& v) { return !v.paused && !v.Playing(now); });
}

void AudioSource::OnEnable() {
    // OnDisable has stopped everything and cleared the pause, so enabling again plays the clip
    // from its beginning.
    if (playOnAwake && clip_) Play();
}

void AudioSource::Update() {
    PruneFinished();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
