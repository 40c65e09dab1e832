#pragma once
// A sound emitter on a GameObject: one main clip (Play/Stop/Pause/UnPause) plus any number
// of overlapping one-shots (PlayOneShot). Every voice of every source mixes with the others.
//
// Timing is the same in every back end: a voice plays for its clip's length of real time
// (Time::realtimeSinceStartup, unaffected by timeScale) unless it loops, so isPlaying turns
// false on the first frame at or after the clip's end. With a device, a voice that the mixer
// dropped early also ends. isPlaying is true while the main clip or a one-shot plays and
// false while paused.
//
// Deactivating the object, disabling the component or destroying it stops every voice; an
// inactive or disabled source does not start (a warning is logged).
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the main voice; one-shots go on.
    void set_clip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to 0..1; applies to playing voices at once
    // The share of the mix this source's voices get, on top of volume() (0..1): the owner
    // gives each kind of sound its headroom, so music and effects together stay below full
    // scale while callers keep setting volume 1.
    float mixGain() const { return mixGain_; }
    void set_mixGain(float gain);
    bool mute() const { return mute_; }
    void set_mute(bool mute);  // a muted source keeps playing (and timing) silently
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }  // taken by the next Play
    // Plays `clip` when the object becomes active, like a Play() in OnEnable.
    bool playOnAwake = false;

    // Starts `clip` from the beginning (restarting it if it plays); a paused source resumes
    // its one-shots too. Without a clip nothing plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever the source plays, at volume() * volumeScale.
    // Neither `clip` nor loop are changed. A null clip is ignored.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip (wrapping when it loops); 0 when it does not play.
    float time() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Voice {
        AudioClipPtr clip;
        bool loop = false;
        float volumeScale = 1.f;
        VoiceId id = kNoVoice;
        double playedBefore = 0;  // seconds played before the last resume
        double resumedAt = 0;     // real time of the last start or resume
        bool paused = false;
        double Position(double now) const;
        bool Playing(double now) const;
    };
    Voice StartVoice(const AudioClipPtr& clip, bool loop, float volumeScale);
    void StopVoice(Voice& v);
    float EffectiveVolume(float scale) const;
    void ApplyVolume();
    void PruneFinished();
    static double Now();
    bool CanPlay() const;

    AudioClipPtr clip_;
    float volume_ = 1.f;
    float mixGain_ = 1.f;
    bool mute_ = false;
    bool loop_ = false;
    bool paused_ = false;
    bool hasMain_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
