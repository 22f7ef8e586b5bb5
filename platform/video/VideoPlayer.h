// VideoPlayer: plays a frame source by frame number, in game time (or real time when asked), and draws the
// current frame into a texture when a render device is given (none in headless runs).
//
// Frames advance from the frame after Play; a large frame step skips frames rather than slowing down, and
// only the frame that ends up current is drawn. Passing the last frame raises EndReached: a non-looping
// player then stops on its last frame, a looping one wraps to the start (and raises it at every wrap).
// Hiding the object or disabling the player stops it at frame 0; with play-on-enable set it starts again
// when shown.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/video/VideoFrameSource.h"

namespace mc {

enum class VideoTimeMode { GameTime, RealTime };

class VideoPlayer : public Component {
 public:
  // A new source stops the player at frame 0.
  void SetSource(std::shared_ptr<VideoFrameSource> source);
  const std::shared_ptr<VideoFrameSource>& Source() const { return source_; }
  int FrameCount() const { return source_ ? source_->FrameCount() : 0; }
  float FrameRate() const { return source_ ? source_->FrameRate() : 0.0f; }

  int Frame() const;
  // Clamped to 0..FrameCount() - 1; playback goes on from there.
  void SetFrame(int frame);
  double PlaybackTime() const;  // seconds

  // Resumes from the current frame, or starts again from frame 0 after the end was reached.
  void Play();
  void Pause();
  // Stops and goes back to frame 0.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }

  void SetLooping(bool looping) { looping_ = looping; }
  bool Looping() const { return looping_; }
  void SetPlayOnEnable(bool play) { play_on_enable_ = play; }
  bool PlayOnEnable() const { return play_on_enable_; }
  void SetTimeMode(VideoTimeMode mode) { time_mode_ = mode; }
  VideoTimeMode TimeMode() const { return time_mode_; }

  // The device the texture lives on; null draws nothing.
  void SetRenderDevice(RenderDevice* device);
  // The texture showing the current frame; 0 until a frame was drawn.
  TextureId Texture() const { return texture_; }
  // The frame last drawn into the texture, or -1.
  int DrawnFrame() const { return drawn_frame_; }

  Event<VideoPlayer&> EndReached;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void DrawCurrentFrame();
  void ReleaseTexture();

  std::shared_ptr<VideoFrameSource> source_;
  double position_ = 0.0;  // in frames
  bool playing_ = false;
  bool paused_ = false;
  bool ended_ = false;
  bool looping_ = false;
  bool play_on_enable_ = false;
  VideoTimeMode time_mode_ = VideoTimeMode::GameTime;
  std::int64_t start_frame_ = -1;  // the engine frame Play was called in, which does not advance playback

  RenderDevice* device_ = nullptr;
  TextureId texture_ = 0;
  int texture_width_ = 0;
  int texture_height_ = 0;
  int drawn_frame_ = -1;
  bool draw_failure_logged_ = false;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace mc
