// TransformationVideos: generated clips over four of the form changes, with their skip button.
#include "content/vehicles/TransformationVideos.h"

#include <cmath>
#include <memory>

#include "content/FrontScenes.h"
#include "core/GameManager.h"
#include "core/HudShortcut.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/GeneratedVideoSource.h"
#include "platform/video/VideoPlayer.h"

namespace mc {

namespace {

// Plays a short generated clip before a form change, then calls the change.
// AddTransformationVideos() builds a hidden canvas with a surface and a player per clip, and
// leaves references to them in GameManager. A button's Begin() shows its pair, starts the player
// and records itself in the static Playing; OnUpdate() then polls the player, and either it or the
// skip button reaches Finish(), which runs the change. Playing is shared by the buttons, so a
// second click during a clip is dropped.
constexpr int kVideoFrames = 36;  // 1.2 s at 30 frames per second

// Shows the player's texture on the surface while both are up.
class TransformationVideoSurface : public Component {
 public:
  Ref<VideoPlayer> player;
  void OnLateUpdate() override {
    VideoPlayer* p = player.Get();
    RawImage* image = GetComponent<RawImage>();
    if (p && image) image->SetTexture(p->Texture());
  }
};

// Two shapes sweeping past each other in a flash of the forms' colours: the robot's steel and the new form's.
std::shared_ptr<GeneratedVideoSource> TransformationClip(Vec3 from, Vec3 to) {
  return std::make_shared<GeneratedVideoSource>(
      320, 180, kVideoFrames, 30.0f, [from, to](int frame, int width, int height, std::uint8_t* rgba) {
        // Dividing by the last index makes t exactly 1 on frame 35, and needs kVideoFrames above
        // 1. The edge then stands at x = 320, the right border, give or take the wave's 12 pixels.
        const float t = static_cast<float>(frame) / static_cast<float>(kVideoFrames - 1);
        const float split = static_cast<float>(width) * t;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x);
            const float wave = 12.0f * std::sin(static_cast<float>(y) * 0.08f + t * 12.0f);
            const Vec3 c = fx < split + wave ? to : from;
            // A bright ring grows from the centre: a pixel on it gets glow 1, one 3 pixels off
            // gets 0.5, and beyond 6 nothing. At t = 1 its radius is 192, past the corners at
            // about 184, so the last frame shows no ring.
            const float ring = std::fabs(std::hypot(fx - width * 0.5f, static_cast<float>(y) - height * 0.5f) -
                                         t * static_cast<float>(width) * 0.6f);
            const float glow = ring < 6.0f ? 1.0f - ring / 6.0f : 0.0f;
            std::uint8_t* p = rgba + 4 * (y * width + x);
            // Colour plus glow can pass 1, and converting a float above 255 to a byte is
            // undefined, hence the clamp.
            p[0] = static_cast<std::uint8_t>(Clamp01(c.r + glow) * 255.0f);
            p[1] = static_cast<std::uint8_t>(Clamp01(c.g + glow) * 255.0f);
            p[2] = static_cast<std::uint8_t>(Clamp01(c.b + glow) * 255.0f);
            p[3] = 255;
          }
      });
}

}  // namespace

void TransformationVideoButton::Begin() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !change) return;
  GameObject* v = video.Get();
  // Without a clip object or a canvas the change still runs, so a missing clip costs only the
  // picture.
  if (gm->videoonoff != 1 || !v || !gm->CanvasTransformation) {
    (gm->*change)();
    return;
  }
  if (pending_ || Playing) return;  // one clip at a time
  pending_ = true;
  Playing = RefTo(this);
  gm->CanvasTransformation->SetActive(true);
  if (GameObject* r = render.Get()) r->SetActive(true);
  v->SetActive(true);
  gm->isVideoPlaying = true;
  AudioListener::SetPaused(GetEngine(), true);
  // A video object without a player does not get stuck: OnUpdate() finds no player and calls
  // Finish().
  if (VideoPlayer* player = v->GetComponent<VideoPlayer>()) player->Play();
}

void TransformationVideoButton::OnUpdate() {
  if (!pending_) return;
  GameObject* v = video.Get();
  // A player that has stopped short of its last frame (index 35 of 36) keeps the button waiting;
  // stopping alone does not count as the end.
  VideoPlayer* player = v ? v->GetComponent<VideoPlayer>() : nullptr;
  // A clip that played to its last frame (or lost its player) hands over to the change.
  if (!player || (!player->IsPlaying() && player->Frame() >= player->FrameCount() - 1)) Finish();
}

void TransformationVideoButton::Finish() {
  if (!pending_) return;
  // Cleared before the change runs, so a skip in the same frame as the clip's end, or a call back
  // into Finish(), cannot run it twice.
  pending_ = false;
  if (Playing.Get() == this) Playing.Reset();
  GameManager* gm = GameManager::Instance.Get();
  // The canvas, isVideoPlaying and the paused listener are still as Begin() set them when the
  // change is called.
  if (gm && change) (gm->*change)();
}

void TransformationSkip::Skip() {
  if (TransformationVideoButton* playing = TransformationVideoButton::Playing.Get()) playing->Finish();
}

void AddTransformationVideos(Scene& scene, GameManager& gm) {
  GameObject& canvas = BuildCanvas(scene, "CanvasTransformation");
  canvas.GetComponent<Canvas>()->SetSortOrder(60);
  RenderSystem* render_system = scene.GetEngine().GetSystem<RenderSystem>();
  const Vec3 steel(0.55f, 0.6f, 0.68f);
  // Pointers to members let one loop fill eight different GameManager fields. Each way back has
  // the colours of the way out swapped.
  const struct {
    const char* video;
    const char* render;
    Vec3 from, to;
    Ref<GameObject> GameManager::*video_ref;
    Ref<GameObject> GameManager::*render_ref;
  } clips[] = {
      {"Robot2CarVideo", "Robot2CarRender", steel, {0.85f, 0.12f, 0.1f}, &GameManager::Robot2CarVideo, &GameManager::Robot2CarRender},
      {"Car2RobotVideo", "Car2RobotRender", {0.85f, 0.12f, 0.1f}, steel, &GameManager::Car2RobotVideo, &GameManager::Car2RobotRender},
      {"Robot2HorseVideo", "Robot2HorseRender", steel, {0.45f, 0.28f, 0.15f}, &GameManager::Robot2HorseVideo, &GameManager::Robot2HorseRender},
      {"Horse2RobotVideo", "Horse2RobotRender", {0.45f, 0.28f, 0.15f}, steel, &GameManager::Horse2RobotVideo, &GameManager::Horse2RobotRender},
  };
  for (const auto& clip : clips) {
    GameObject& surface = scene.CreateObject(clip.render, &canvas.GetTransform());
    surface.AddComponent<RectTransform>().Stretch();
    surface.AddComponent<RawImage>();
    GameObject& video = scene.CreateObject(clip.video, &canvas.GetTransform());
    VideoPlayer& player = video.AddComponent<VideoPlayer>();
    player.SetSource(TransformationClip(clip.from, clip.to));
    if (render_system) player.SetRenderDevice(&render_system->Device());
    surface.AddComponent<TransformationVideoSurface>().player = RefOf(player);
    surface.SetActive(false);
    video.SetActive(false);
    gm.*clip.video_ref = video.GetRef();
    gm.*clip.render_ref = surface.GetRef();
  }

  GameObject& skip = scene.CreateObject("TransformationSkipButton", &canvas.GetTransform());
  RectTransform& rect = skip.AddComponent<RectTransform>();
  rect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  rect.SetPivot({1.0f, 0.0f});
  rect.SetAnchoredPosition({-24.0f, 24.0f});
  rect.SetSizeDelta({150.0f, 56.0f});
  skip.AddComponent<Image>().SetColor({0.1f, 0.1f, 0.12f, 0.8f});
  TransformationSkip& skipper = skip.AddComponent<TransformationSkip>();
  skip.AddComponent<Button>().AddListener(&skipper, &TransformationSkip::Skip);
  skip.AddComponent<HudShortcut>().buttonName = "SkipVideo";
  GameObject& label = scene.CreateObject("TransformationSkipButtonLabel", &skip.GetTransform());
  label.AddComponent<RectTransform>().Stretch();
  Text& text = label.AddComponent<Text>();
  text.SetText("SKIP");
  text.SetFontSize(22.0f);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetBold(true);
  // The label covers the whole button, so it must let clicks through to the image below it.
  text.SetRaycastTarget(false);
  gm.TransformationSkipButton = skip.GetRef();
  gm.CanvasTransformation = canvas.GetRef();
  canvas.SetActive(false);
}

}  // namespace mc
