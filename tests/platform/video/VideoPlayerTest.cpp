// Tests of the video player: frame stepping in game and real time, frame skipping, seeking, pause and stop,
// looping against the end-reached event, play-on-enable, and drawing frames into a render texture.
#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/video/GeneratedVideoSource.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Pixel (x, y) of frame f is (f, x, y, 255).
std::shared_ptr<GeneratedVideoSource> Numbered(int frames, float fps = 10.0f, int width = 4, int height = 3) {
  return std::make_shared<GeneratedVideoSource>(width, height, frames, fps, [](int f, int w, int h, std::uint8_t* px) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = px + (y * w + x) * 4;
        p[0] = static_cast<std::uint8_t>(f);
        p[1] = static_cast<std::uint8_t>(x);
        p[2] = static_cast<std::uint8_t>(y);
        p[3] = 255;
      }
  });
}

// Records what the player uploads; the first byte of each upload is the frame number drawn.
class RecordingDevice final : public RenderDevice {
 public:
  bool IsNull() const override { return false; }
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override {
    TextureId id = next_++;
    sizes[id] = {width, height};
    drawn.push_back(rgba[0]);
    return id;
  }
  void UpdateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) override {
    EXPECT_EQ(sizes[texture], (std::pair<int, int>(width, height)));
    drawn.push_back(rgba[0]);
  }
  void DestroyTexture(TextureId texture) override { destroyed.push_back(texture); }
  Vec2 FramebufferSize() const override { return {0.0f, 0.0f}; }
  void DrawUi(const ImDrawData&) override {}

  std::map<TextureId, std::pair<int, int>> sizes;
  std::vector<int> drawn;
  std::vector<TextureId> destroyed;

 private:
  TextureId next_ = 1;
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayer& Player(int frames = 10, float fps = 10.0f) {
    VideoPlayer& player = world_.Create("video").AddComponent<VideoPlayer>();
    player.SetSource(Numbered(frames, fps));
    player.EndReached.Add([this](VideoPlayer&) { ++ends_; });
    return player;
  }

  RecordingDevice device_;  // before the world: the player releases its texture when the world goes
  test::HeadlessWorld world_{0.1f};
  int ends_ = 0;
};

TEST_F(VideoPlayerTest, FramesFollowTheFrameStepAndSkipWhenItIsLarge) {
  struct Case {
    float dt;
    float fps;
    int steps;
    int frame;
  };
  const Case cases[] = {
      {0.1f, 10.0f, 7, 7},           // one frame per step
      {1.0f / 60, 30.0f, 30, 15},    // two steps per frame
      {0.25f, 10.0f, 3, 7},          // 2.5 frames per step: frames are skipped, not slowed
      {1.0f / 60, 24.0f, 60, 24},    // a second of a 24 fps clip at 60 Hz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    test::HeadlessWorld world(c.dt);
    VideoPlayer& player = world.Create("v").AddComponent<VideoPlayer>();
    player.SetSource(Numbered(100, c.fps));
    player.Play();
    world.Step(c.steps);
    EXPECT_EQ(player.Frame(), c.frame);
    EXPECT_TRUE(player.IsPlaying());
  }
}

TEST_F(VideoPlayerTest, PlayFromAnEarlierComponentsUpdateCountsFromTheNextFrame) {
  struct Starter : Component {
    VideoPlayer* video = nullptr;
    void OnUpdate() override {
      if (video) video->Play();
      video = nullptr;
    }
  };
  Starter& starter = world_.Create("starter").AddComponent<Starter>();
  VideoPlayer& player = Player(20);
  world_.Step(1);
  starter.video = &player;
  world_.Step(1);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Frame(), 0);
  world_.Step(1);
  EXPECT_EQ(player.Frame(), 1);
}

TEST_F(VideoPlayerTest, SetFrameClampsAndPlaybackGoesOnFromThere) {
  VideoPlayer& player = Player(500);
  EXPECT_EQ(player.FrameCount(), 500);
  EXPECT_FLOAT_EQ(player.FrameRate(), 10.0f);
  player.SetFrame(-5);
  EXPECT_EQ(player.Frame(), 0);
  player.SetFrame(10000);
  EXPECT_EQ(player.Frame(), 499);
  // The reverse-playback controller sets a frame and reads it back at once.
  player.SetFrame(498);
  EXPECT_EQ(player.Frame(), 498);
  player.SetFrame(player.Frame() - 1);
  EXPECT_EQ(player.Frame(), 497);

  player.SetFrame(100);
  player.Play();
  world_.Step(3);
  EXPECT_EQ(player.Frame(), 103);
  EXPECT_NEAR(player.PlaybackTime(), 10.3, 1e-5);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndStopRewinds) {
  VideoPlayer& player = Player(50);
  player.Play();
  world_.Step(4);
  player.Pause();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsPaused());
  world_.Step(5);
  EXPECT_EQ(player.Frame(), 4);
  player.Play();
  world_.Step(2);
  EXPECT_EQ(player.Frame(), 6);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Frame(), 0);
  world_.Step(2);
  EXPECT_EQ(player.Frame(), 0);
}

TEST_F(VideoPlayerTest, EndReachedIsRaisedOnceAndANonLoopingPlayerStopsOnItsLastFrame) {
  VideoPlayer& player = Player(10);
  player.Play();
  world_.Step(9);
  EXPECT_EQ(player.Frame(), 9);
  EXPECT_EQ(ends_, 0);
  world_.Step(1);  // passes the last frame
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Frame(), 9);
  world_.Step(10);
  EXPECT_EQ(ends_, 1);

  // Playing again after the end starts from the beginning.
  player.Play();
  world_.Step(3);
  EXPECT_EQ(player.Frame(), 3);
}

TEST_F(VideoPlayerTest, LoopingPlayerWrapsAndRaisesEndReachedAtEachWrap) {
  VideoPlayer& player = Player(10);
  player.SetLooping(true);
  player.Play();
  world_.Step(13);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(ends_, 1);
  world_.Step(10);
  EXPECT_EQ(player.Frame(), 3);
  EXPECT_EQ(ends_, 2);
}

TEST_F(VideoPlayerTest, AListenerMayStopOrHideThePlayerFromEndReached) {
  VideoPlayer& player = Player(5);
  player.EndReached.Add([](VideoPlayer& p) { p.Owner().SetActive(false); });
  player.SetLooping(true);
  player.Play();
  world_.Step(8);
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(player.Owner().ActiveSelf());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Frame(), 0);
}

TEST_F(VideoPlayerTest, GameTimeStopsAtTimeScaleZeroAndRealTimeDoesNot) {
  VideoPlayer& game = Player(100);
  VideoPlayer& real = Player(100);
  real.SetTimeMode(VideoTimeMode::RealTime);
  game.Play();
  real.Play();
  world_.engine.SetTimeScale(0.0f);
  world_.Step(5);
  EXPECT_EQ(game.Frame(), 0);
  EXPECT_EQ(real.Frame(), 5);
}

TEST_F(VideoPlayerTest, PlayOnEnableStartsWhenShownAndHidingRewinds) {
  GameObject& canvas = world_.Create("CanvasTransformation");
  canvas.SetActive(false);
  VideoPlayer& player = canvas.AddComponent<VideoPlayer>();
  player.SetSource(Numbered(30));
  player.SetPlayOnEnable(true);
  world_.Step(2);
  EXPECT_FALSE(player.IsPlaying());
  canvas.SetActive(true);
  world_.Step(4);
  EXPECT_EQ(player.Frame(), 4);
  canvas.SetActive(false);
  EXPECT_EQ(player.Frame(), 0);
  EXPECT_FALSE(player.IsPlaying());

  // Without play-on-enable a hidden player refuses to play.
  player.SetPlayOnEnable(false);
  player.Play();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(world_.log.Contains("cannot play a disabled video player on CanvasTransformation"));
}

TEST_F(VideoPlayerTest, GeneratedSourceRendersTheRequestedFrame) {
  auto source = Numbered(8, 25.0f, 4, 3);
  EXPECT_EQ(source->Width(), 4);
  EXPECT_EQ(source->Height(), 3);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(source->Render(5, rgba));
  ASSERT_EQ(rgba.size(), 4u * 3u * 4u);
  const std::uint8_t* p = &rgba[(1 * 4 + 2) * 4];  // x 2, y 1
  EXPECT_EQ(p[0], 5);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(p[3], 255);
  EXPECT_FALSE(source->Render(8, rgba));
  EXPECT_FALSE(source->Render(-1, rgba));
}

TEST_F(VideoPlayerTest, DrawsOnlyTheCurrentFrameIntoOneTexture) {
  VideoPlayer& player = Player(100);
  world_.Step(1);
  EXPECT_EQ(player.Texture(), 0u);  // headless: nothing drawn without a device

  player.SetRenderDevice(&device_);
  world_.Step(1);
  ASSERT_NE(player.Texture(), 0u);
  EXPECT_EQ(device_.drawn, (std::vector<int>{0}));  // a stopped player shows its first frame
  EXPECT_EQ(device_.sizes[player.Texture()], (std::pair<int, int>(4, 3)));

  world_.Step(1);
  EXPECT_EQ(device_.drawn.size(), 1u);  // an unchanged frame is not uploaded again

  player.Play();
  world_.Step(2);
  player.SetFrame(50);  // a jump draws the frame landed on, not the ones in between
  world_.Step(1);
  EXPECT_EQ(device_.drawn, (std::vector<int>{0, 1, 2, 51}));
  EXPECT_EQ(player.DrawnFrame(), 51);

  TextureId texture = player.Texture();
  world_.engine.Destroy(player.Owner());
  world_.Step(1);
  EXPECT_EQ(device_.destroyed, (std::vector<TextureId>{texture}));
}

TEST_F(VideoPlayerTest, AFrameThatCannotBeDrawnIsLoggedOnce) {
  VideoPlayer& player = world_.Create("broken").AddComponent<VideoPlayer>();
  player.SetSource(std::make_shared<GeneratedVideoSource>(2, 2, 10, 10.0f, nullptr));
  player.SetRenderDevice(&device_);
  player.Play();
  world_.Step(5);
  EXPECT_EQ(world_.log.Count("Video: cannot draw frame"), 1);
  EXPECT_EQ(player.Texture(), 0u);
  EXPECT_EQ(player.Frame(), 5);
}

}  // namespace
}  // namespace mc
