// VideoPlayer: frame stepping, end handling and texture upload.
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/Engine.h"

namespace mc {

namespace {
// Frame times in float that add up to a frame boundary land on it.
constexpr double kFrameEpsilon = 1e-6;
}  // namespace

void VideoPlayer::SetSource(std::shared_ptr<VideoFrameSource> source) {
  if (source == source_) return;
  source_ = std::move(source);
  playing_ = paused_ = ended_ = false;
  position_ = 0.0;
  // -1 matches no frame, so the new source is drawn even when it starts on the frame number the
  // old one showed.
  drawn_frame_ = -1;
  draw_failure_logged_ = false;
}

int VideoPlayer::Frame() const {
  int count = FrameCount();
  if (count <= 0) return 0;
  // A position of 2.9999999 counts as frame 3 thanks to the epsilon. The clamp keeps a position at
  // the very end on the last frame.
  return std::clamp(static_cast<int>(std::floor(position_ + kFrameEpsilon)), 0, count - 1);
}

void VideoPlayer::SetFrame(int frame) {
  int count = FrameCount();
  position_ = count > 0 ? std::clamp(frame, 0, count - 1) : 0;
  // Moving off the last frame clears the end mark, so Play goes on from here instead of from frame
  // 0.
  if (Frame() < count - 1) ended_ = false;
}

double VideoPlayer::PlaybackTime() const {
  float rate = FrameRate();
  return rate > 0.0f ? position_ / rate : 0.0;
}

void VideoPlayer::Play() {
  if (!IsActiveAndEnabled()) {
    GetLog().Warning("Video: cannot play a disabled video player on " + Owner().Name());
    return;
  }
  if (FrameCount() <= 0) return;
  if (ended_) {
    position_ = 0.0;
    ended_ = false;
  }
  // Play on a running player keeps the old start frame, so repeated calls do not hold playback
  // back.
  if (!playing_) {
    const Engine& engine = GetEngine();
    start_frame_ = engine.InFrame() ? engine.GetTime().FrameCount() : -1;
  }
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = paused_ = ended_ = false;
  position_ = 0.0;
}

void VideoPlayer::SetRenderDevice(RenderDevice* device) {
  if (device == device_) return;
  // Must come before device_ changes, because the texture is destroyed through the device that
  // created it.
  ReleaseTexture();
  device_ = device;
}

void VideoPlayer::OnEnable() {
  if (play_on_enable_) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnUpdate() {
  const Time& time = GetTime();
  if (!playing_ || start_frame_ == time.FrameCount()) return;
  const int count = FrameCount();
  if (count <= 0) {
    playing_ = false;
    return;
  }
  const float dt = time_mode_ == VideoTimeMode::GameTime ? time.DeltaTime() : time.UnscaledDeltaTime();
  position_ += static_cast<double>(dt) * FrameRate();
  // The last frame gets its full duration: with 10 frames, the end is at position 10, not at 9.
  if (position_ + kFrameEpsilon < count) return;
  if (looping_) {
    // The overshoot is kept: with 10 frames, 12.5 wraps to about 2.5. A step across several loops
    // still raises the event once.
    position_ = std::fmod(position_ + kFrameEpsilon, static_cast<double>(count));
    // A remainder smaller than the epsilon is rounding, so it becomes the exact start: 9.9999995
    // wraps to 0.
    if (position_ < kFrameEpsilon) position_ = 0.0;
  } else {
    position_ = count - 1;
    playing_ = false;
    ended_ = true;
  }
  // Raised last: a listener may stop, hide or destroy the player.
  EndReached.Raise(*this);
}

void VideoPlayer::OnLateUpdate() {
  // A paused or slow video is not rendered again: at 30 frames per second in a game running at 60,
  // about every second update draws.
  if (device_ && source_ && Frame() != drawn_frame_) DrawCurrentFrame();
}

void VideoPlayer::DrawCurrentFrame() {
  const int frame = Frame();
  if (!source_->Render(frame, pixels_)) {
    if (!draw_failure_logged_) {
      GetLog().Error("Video: cannot draw frame " + std::to_string(frame) + " on " + Owner().Name());
      draw_failure_logged_ = true;
    }
    drawn_frame_ = frame;  // not retried every frame; a new frame or source tries again
    return;
  }
  const int w = source_->Width();
  const int h = source_->Height();
  // Keeps the upload from reading past a buffer of the wrong size; drawn_frame_ stays unchanged,
  // so the next late update tries again.
  if (pixels_.size() != static_cast<std::size_t>(w) * h * 4) return;
  if (texture_ && (w != texture_width_ || h != texture_height_)) ReleaseTexture();
  if (!texture_) {
    texture_ = device_->CreateTexture(w, h, pixels_.data());
    texture_width_ = w;
    texture_height_ = h;
  } else {
    device_->UpdateTexture(texture_, w, h, pixels_.data());
  }
  drawn_frame_ = frame;
}

void VideoPlayer::ReleaseTexture() {
  if (device_ && texture_) device_->DestroyTexture(texture_);
  texture_ = 0;
  texture_width_ = texture_height_ = 0;
  // Forces the current frame to be drawn again once a device is there to hold it.
  drawn_frame_ = -1;
}

void VideoPlayer::OnDestroy() { ReleaseTexture(); }

}  // namespace mc
