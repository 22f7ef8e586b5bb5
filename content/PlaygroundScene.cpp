// Builds the playground scene and its small controller.
#include "content/PlaygroundScene.h"

#include <cstdio>
#include <memory>

#include "content/RenderTestScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/input/InputRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

// Beep wraps its index at 4, so that number must follow the length of this table. The first entry
// equals the colour the test scene gives the box, so the first click already shows a change, to
// the second entry.
constexpr Vec4 kBoxColours[] = {
    {0.85f, 0.32f, 0.18f, 1.0f}, {0.20f, 0.65f, 0.35f, 1.0f}, {0.25f, 0.40f, 0.90f, 1.0f}, {0.90f, 0.80f, 0.20f, 1.0f}};

// Turns the box and moves the camera from the virtual axes, and reacts to the HUD button.
class PlaygroundController : public Component {
 public:
  // These pointers are filled in by BuildPlaygroundScene and not owned here. Null ones are skipped
  // where they are used, but the others must outlive the controller.
  GameObject* box = nullptr;
  GameObject* camera = nullptr;
  Text* status = nullptr;
  AudioSource* beep = nullptr;
  AudioSource* low = nullptr;

  void OnUpdate() override {
    InputRegistry& input = GetEngine().Input();
    const float dt = GetTime().DeltaTime();
    // A full axis turns the box 90 degrees per second, so a frame of 0.02 s turns it 1.8 degrees,
    // about the world's vertical axis.
    if (box) box->GetTransform().Rotate({0.0f, input.GetAxis("Horizontal") * 90.0f * dt, 0.0f}, Space::World);
    // A positive axis brings the camera closer at 6 units per second. From the starting 10.8 it
    // reaches the lower limit of 4 after about 1.1 s.
    distance_ = Clamp(distance_ - input.GetAxis("Vertical") * 6.0f * dt, 4.0f, 40.0f);
    // Orbit by dragging with the right button; the cursor stays free for the HUD.
    Vec2 mouse = input.MousePosition();
    // The frame of the press is left out, so movement made before the button went down does not
    // turn the view. After that, 100 units of mouse travel give 30 degrees.
    if (input.GetMouseButton(1) && !input.GetMouseButtonDown(1)) yaw_ += (mouse.x - last_mouse_.x) * 0.3f;
    // Stored on every update, even with the button up. Otherwise a new drag would jump by the
    // whole distance moved since the last one.
    last_mouse_ = mouse;
    if (camera) {
      // The camera is pulled back by the distance and tilted 20 degrees around a point 1 above the
      // ground. With yaw 0 and distance 10.8 it lands near (0, 4.7, -10.1), so the first update
      // replaces the position set by the test scene.
      Vec3 offset = Euler(20.0f, yaw_, 0.0f) * Vec3(0.0f, 0.0f, -distance_);
      camera->GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f) + offset);
      camera->GetTransform().LookAt({0.0f, 1.0f, 0.0f});
    }
    if (input.GetButtonDown("Jump") && low) low->Play();
  }

  // Runs on each press of the HUD button. The colour index and the count advance even when the
  // box, sound or label is absent.
  void Beep() {
    colour_ = (colour_ + 1) % 4;
    if (box)
      if (auto* r = box->GetComponent<MeshRenderer>()) r->GetMaterial().SetColor(kBoxColours[colour_]);
    if (beep) beep->Play();
    ++clicks_;
    // The first click overwrites the key help that the label shows at the start.
    if (status) status->SetText("Clicks: " + std::to_string(clicks_));
  }

 private:
  float distance_ = 10.8f;
  float yaw_ = 0.0f;
  Vec2 last_mouse_{0.0f};
  int colour_ = 0;
  int clicks_ = 0;
};

// Anchors that coincide give the rectangle a fixed size. Callers pass the same point as pivot, so
// position acts as a margin: (-24, 24) at anchor (1, 0) keeps the button 24 in from the right and
// bottom edges.
RectTransform& PlaygroundRect(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

Text& PlaygroundLabel(Scene& scene, GameObject& parent, const char* name, const std::string& text, float size) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(TextAnchor::MiddleCenter);
  return t;
}

// Each call adds another source to the object, so the two tones have their own clips and can be
// played separately.
AudioSource& PlaygroundTone(GameObject& o, const char* name, float frequency, float duration) {
  AudioSynth synth;
  auto clip = std::make_shared<AudioClip>(
      synth.Tone(name, Waveform::Triangle, frequency, duration, 0.5f, Envelope{0.01f, 0.05f, 0.6f, 0.1f}));
  AudioSource& source = o.AddComponent<AudioSource>();
  source.SetClip(clip);
  return source;
}

}  // namespace

// The test scene has to be built first, because the controller's box and camera are looked up by
// the names it gives them.
void BuildPlaygroundScene(Scene& scene) {
  BuildRenderTestScene(scene);
  Engine& engine = scene.GetEngine();

  GameObject& canvas_object = scene.CreateObject("Hud");
  canvas_object.AddComponent<RectTransform>();
  canvas_object.AddComponent<Canvas>();

  GameObject& panel = scene.CreateObject("TitlePanel", &canvas_object.GetTransform());
  PlaygroundRect(panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {520.0f, 56.0f});
  panel.AddComponent<Image>().SetColor({0.05f, 0.07f, 0.12f, 0.7f});
  PlaygroundLabel(scene, panel, "Title", "mechcity playground", 30.0f);

  GameObject& button_object = scene.CreateObject("BeepButton", &canvas_object.GetTransform());
  PlaygroundRect(button_object, {1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 24.0f}, {180.0f, 64.0f});
  button_object.AddComponent<Image>().SetColor({0.95f, 0.55f, 0.15f, 1.0f});
  Button& button = button_object.AddComponent<Button>();
  PlaygroundLabel(scene, button_object, "BeepLabel", "Beep", 28.0f);

  GameObject& status_object = scene.CreateObject("Status", &canvas_object.GetTransform());
  PlaygroundRect(status_object, {0.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 24.0f}, {420.0f, 40.0f});
  Text& status = status_object.AddComponent<Text>();
  status.SetText("A/D turn, W/S zoom, right mouse orbits, Space sounds");
  status.SetFontSize(20.0f);
  status.SetAlignment(TextAnchor::MiddleLeft);

  GameObject& controller_object = scene.CreateObject("Playground");
  auto& controller = controller_object.AddComponent<PlaygroundController>();
  controller.box = engine.FindObject("Box", true);
  controller.camera = engine.FindObject("Main Camera", true);
  controller.status = &status;
  controller.beep = &PlaygroundTone(controller_object, "beep", 880.0f, 0.25f);
  controller.low = &PlaygroundTone(controller_object, "low", 220.0f, 0.4f);
  // Wired last, since the button is made before the controller whose address it needs.
  button.AddListener(&controller, &PlaygroundController::Beep);
}

}  // namespace mc
