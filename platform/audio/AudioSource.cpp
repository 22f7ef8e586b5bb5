// AudioSource: play state, the playback clock and the voices it hands to the audio system.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  if (playing_ || paused_) {
    playing_ = paused_ = false;
    time_ = 0.0;
  }
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f); }

std::int64_t AudioSource::StartFrame() const {
  // A call between frames is counted from the next frame; one inside frame N from frame N + 1, whatever the
  // order of the components.
  const Engine& engine = GetEngine();
  return engine.InFrame() ? engine.GetTime().FrameCount() : -1;
}

std::uint64_t AudioSource::NextVoiceId() { return system_ ? system_->NextVoiceId() : 0; }

void AudioSource::WarnDisabledPlay() {
  // Sounds keep being asked for while a scene has its sources switched off (the secret-mode unlock); the
  // first attempt says why nothing plays, the rest would only fill the log.
  if (warned_disabled_) return;
  warned_disabled_ = true;
  GetLog().Warning("Audio: cannot play a disabled audio source on " + Owner().Name());
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    WarnDisabledPlay();
    return;
  }
  if (!clip_ || clip_->Empty()) return;
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  start_frame_ = StartFrame();
  voice_id_ = NextVoiceId();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volume_scale) {
  if (!IsActiveAndEnabled()) {
    WarnDisabledPlay();
    return;
  }
  if (!clip || clip->Empty()) return;
  one_shots_.push_back(OneShot{NextVoiceId(), std::move(clip), std::max(0.0f, volume_scale), 0.0, StartFrame()});
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  time_ = 0.0;
  one_shots_.clear();
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

void AudioSource::SetPlaybackTime(double seconds) {
  if (!clip_ || std::isnan(seconds)) return;
  time_ = std::clamp(seconds, 0.0, clip_->Duration());
  ++seek_serial_;
}

float AudioSource::EffectiveVolume() const {
  float level = mute_ ? 0.0f : volume_;
  return system_ ? level * system_->MasterGain(ignore_listener_volume_) : level;
}

void AudioSource::OnEnable() {
  warned_disabled_ = false;
  system_ = AudioSystem::Of(GetEngine());
  if (system_) system_->AddSource(this);
  if (play_on_enable_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->RemoveSource(this);
  system_ = nullptr;
}

void AudioSource::OnUpdate() {
  if (system_ && system_->Paused()) return;
  const Time& time = GetTime();
  const double step = static_cast<double>(time.UnscaledDeltaTime()) * pitch_;
  const std::int64_t frame = time.FrameCount();

  if (playing_ && clip_ && start_frame_ != frame) {
    time_ += step;
    const double duration = clip_->Duration();
    // The epsilon lets frame times that add up to the duration in float finish the clip on that frame.
    if (time_ + Time::kEpsilon >= duration) {
      if (loop_) {
        time_ = time_ >= duration ? std::fmod(time_, duration) : 0.0;
      } else {
        playing_ = false;
        time_ = 0.0;
      }
    }
  }
  for (OneShot& shot : one_shots_)
    if (shot.start_frame != frame) shot.time += step;
  std::erase_if(one_shots_, [](const OneShot& s) { return s.time + Time::kEpsilon >= s.clip->Duration(); });
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out) const {
  const bool listener_paused = system_ && system_->Paused();
  const float gain = EffectiveVolume();
  if ((playing_ || paused_) && clip_)
    out.push_back(AudioVoice{voice_id_, clip_, time_, seek_serial_, gain, pitch_, loop_, paused_ || listener_paused});
  for (const OneShot& shot : one_shots_)
    out.push_back(AudioVoice{shot.id, shot.clip, shot.time, 0, gain * shot.scale, pitch_, false, listener_paused});
}

}  // namespace mc
