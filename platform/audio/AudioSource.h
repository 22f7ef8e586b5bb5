// AudioSource: plays a clip (once or looped) and one-shots on top, with volume, mute and pitch; keeps its own
// playback clock so headless runs see the same state a player hears.
//
// Time runs in real (unscaled) time times the pitch, from the frame after Play, and stops while the global
// listener is paused. A non-looping clip stops once its duration has passed. Disabling the source or hiding
// its object stops it; with play-on-enable set it starts again from the beginning when shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/runtime/Component.h"

namespace mc {

class AudioSystem;

class AudioSource : public Component {
 public:
  // Assigning a different clip stops what is playing.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }
  void SetVolume(float volume);  // 0..1
  float Volume() const { return volume_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool Mute() const { return mute_; }
  void SetPitch(float pitch);  // playback rate, 0..3
  float Pitch() const { return pitch_; }
  void SetPlayOnEnable(bool play) { play_on_enable_ = play; }
  bool PlayOnEnable() const { return play_on_enable_; }
  // Sounds that must be heard with the music switched off ignore the listener's volume (not its pause).
  void SetIgnoreListenerVolume(bool ignore) { ignore_listener_volume_ = ignore; }
  bool IgnoreListenerVolume() const { return ignore_listener_volume_; }

  // Starts the clip from the beginning. Refused (with a log line) while the source is not active and enabled.
  void Play();
  // Plays a clip once on top of whatever plays, at volume × scale; stopped by Stop.
  void PlayOneShot(AudioClipPtr clip, float volume_scale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  // True while the clip or a one-shot plays (a paused clip is not playing).
  bool IsPlaying() const { return playing_ || !one_shots_.empty(); }
  bool IsPaused() const { return paused_; }
  std::size_t OneShotCount() const { return one_shots_.size(); }
  // Seconds into the clip; 0 when stopped.
  double PlaybackTime() const { return time_; }
  // Seeks a playing or paused clip (Play starts from 0 again).
  void SetPlaybackTime(double seconds);
  // The level the clip is mixed at: volume, mute, the listener's volume and whether any listener is enabled.
  float EffectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void WarnDisabledPlay();
  friend class AudioSystem;

  struct OneShot {
    std::uint64_t id = 0;
    AudioClipPtr clip;
    float scale = 1.0f;
    double time = 0.0;
    std::int64_t start_frame = -1;
  };

  std::int64_t StartFrame() const;
  std::uint64_t NextVoiceId();
  void CollectVoices(std::vector<AudioVoice>& out) const;

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool play_on_enable_ = false;
  bool ignore_listener_volume_ = false;

  bool playing_ = false;
  bool warned_disabled_ = false;  // one warning per disabled stretch, not one per attempt
  bool paused_ = false;
  double time_ = 0.0;
  std::int64_t start_frame_ = -1;  // the frame Play was called in, which does not advance the clock
  std::uint64_t voice_id_ = 0;
  std::uint32_t seek_serial_ = 0;
  std::vector<OneShot> one_shots_;
  AudioSystem* system_ = nullptr;  // set while enabled, when the engine has an audio system
};

}  // namespace mc
