// Rendering cost: frames per second at 1280x720 of a scene with 2,000 shapes and a gameplay HUD through OpenGL (needs a
// display: run under `xvfb-run -a -s "-screen 0 1280x720x24"`; skipped without one), and the render
// system's own work for the same scene on the null device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/RenderTestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace mc {
namespace {

// BuildShapeField lays these out 50 to a row, so 2000 fills exactly 40 rows; a count that isn't a
// multiple of 50 leaves the last row short.
constexpr int kShapes = 2000;
// Both benchmarks register their scene under this index; each has its own Engine, so the two
// registrations never meet.
constexpr int kSceneIndex = 90;

// The test scene's sky, ground, sun and camera, plus a 50 x 40 field of mixed shapes in front of the
// camera, each with its own material, so every shape is its own draw.
void BuildShapeField(Scene& scene) {
  // Runs first because the camera moved at the end of this function comes from the test scene.
  BuildRenderTestScene(scene);
  // The system is dereferenced unchecked, so a RenderSystem must be added to the engine before
  // this scene is loaded.
  RenderSystem& render = *scene.GetEngine().GetSystem<RenderSystem>();
  const PrimitiveType types[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                 PrimitiveType::Cylinder};
  for (int i = 0; i < kShapes; ++i) {
    int col = i % 50, row = i / 50;
    GameObject& o = scene.CreateObject("Shape");
    // Columns run from x = -49 to 49 and rows from z = 4 to 101.5; shape 1999, for example, is
    // column 49, row 39, at (49, 0.6, 101.5).
    o.GetTransform().SetPosition(
        {-49.0f + 2.0f * static_cast<float>(col), 0.6f, 4.0f + 2.5f * static_cast<float>(row)});
    o.GetTransform().SetLocalScale(Vec3(0.9f));
    // Red takes five steps and green four, both from 0.3 to 0.9: column 3 gives 0.3 + 0.6 * 3 / 4
    // = 0.75.
    Vec4 colour{0.3f + 0.6f * static_cast<float>(col % 5) / 4.0f, 0.3f + 0.6f * static_cast<float>(row % 4) / 3.0f,
                0.5f, 1.0f};
    // Meshes are shared per type while each material is newly made. As 50 leaves remainder 2 when
    // divided by 4, each row starts two types further on: row 0 with a box, row 1 (i = 50) with a
    // capsule.
    o.AddComponent<MeshRenderer>(render.SharedMesh(types[i % 4]), std::make_shared<Material>("Shape", colour));
  }
  Camera* camera = Camera::Main(scene.GetEngine());
  if (camera) {
    camera->GetTransform().SetPosition({0.0f, 14.0f, -18.0f});
    camera->GetTransform().LookAt({0.0f, 0.0f, 30.0f});
  }
}

// One point serves as both anchors and as the pivot, so position is the offset from a corner of
// the parent to the same corner of the element. Elements on the right or top edge therefore need
// negative offsets to move inward.
RectTransform& Place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

// A gameplay-sized HUD: bars with fills, counters, a joystick, a column of action buttons with labels
// and a minimap frame, about as many elements as the game's own HUD.
void BuildHud(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Hud");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  Transform* root = &canvas.GetTransform();
  // Returns the new object so that callers can go on to set a fill, hang a label on it or make it
  // a button.
  auto image = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 colour) -> GameObject& {
    GameObject& o = scene.CreateObject(name, root);
    Place(o, anchor, pos, size);
    o.AddComponent<Image>().SetColor(colour);
    return o;
  };
  // The text stretches over its parent, so a label needs no position or size of its own.
  auto label = [&](GameObject& parent, const std::string& text, float size) {
    GameObject& o = scene.CreateObject("Label", &parent.GetTransform());
    o.AddComponent<RectTransform>().Stretch();
    Text& t = o.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetAlignment(TextAnchor::MiddleCenter);
  };
  for (int i = 0; i < 2; ++i) {
    image("BarBack", {0.0f, 1.0f}, {20.0f, -20.0f - 30.0f * i}, {320.0f, 22.0f}, {0.1f, 0.1f, 0.1f, 0.7f});
    // The fill sits 2 units inside its back on every side: it starts at 22 instead of 20 and
    // measures 316 x 18 against 320 x 22.
    GameObject& fill = image("BarFill", {0.0f, 1.0f}, {22.0f, -22.0f - 30.0f * i}, {316.0f, 18.0f},
                             i == 0 ? Vec4(0.9f, 0.2f, 0.2f, 1.0f) : Vec4(0.2f, 0.6f, 1.0f, 1.0f));
    Image& bar = *fill.GetComponent<Image>();
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.75f);
  }
  label(image("Coins", {1.0f, 1.0f}, {-20.0f, -20.0f}, {200.0f, 36.0f}, {0, 0, 0, 0.5f}), "Coins 12500", 24.0f);
  label(image("Xp", {1.0f, 1.0f}, {-20.0f, -60.0f}, {200.0f, 36.0f}, {0, 0, 0, 0.5f}), "XP 3400", 24.0f);
  image("Minimap", {1.0f, 1.0f}, {-20.0f, -110.0f}, {220.0f, 220.0f}, {0.2f, 0.3f, 0.2f, 0.8f});
  GameObject& stick = image("Joystick", {0.0f, 0.0f}, {60.0f, 60.0f}, {220.0f, 220.0f}, {1, 1, 1, 0.25f});
  Image& ring = *stick.GetComponent<Image>();
  ring.SetFillMethod(Image::FillMethod::Radial360);
  ring.SetFillAmount(1.0f);
  // The handle is a child of the canvas, not of the stick, so its centre is matched by hand: 60 +
  // 220 / 2 = 170 and 130 + 80 / 2 = 170.
  image("Handle", {0.0f, 0.0f}, {130.0f, 130.0f}, {80.0f, 80.0f}, {1, 1, 1, 0.6f});
  const char* actions[] = {"Jump", "Sprint", "Fire", "Smash", "Kick", "Rope", "Fly", "Car"};
  for (int i = 0; i < 8; ++i) {
    // Two rows of four, filled from the right edge leftward and then upward: "Car" (i = 7) lands
    // at (-370, 150). The 110 pitch leaves 14 between the 96-wide buttons.
    GameObject& b = image(actions[i], {1.0f, 0.0f}, {-40.0f - 110.0f * (i % 4), 40.0f + 110.0f * (i / 4)},
                          {96.0f, 96.0f}, {0.95f, 0.55f, 0.15f, 0.9f});
    b.AddComponent<Button>();
    label(b, actions[i], 20.0f);
  }
}

void BM_Render_2000Shapes_1280x720_OpenGL(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display (run under xvfb-run -a -s \"-screen 0 1280x720x24\")");
    return;
  }
  Log log;
  Window window;
  WindowOptions options;
  // With vsync on, the frame rate would be capped by the display's refresh and say nothing about
  // rendering cost.
  options.vsync = false;
  options.resizable = false;
  if (!window.Open(options, log)) {
    state.SkipWithError("no OpenGL 3.3 window on this display");
    return;
  }
  std::shared_ptr<GlRenderDevice> device = GlRenderDevice::Create(window, log);
  if (!device) {
    state.SkipWithError("the OpenGL device could not be made");
    return;
  }
  {
    // The inner block destroys the engine and its systems before the device, window and log
    // declared outside it.
    Engine engine(EngineOptions{1, false});
    UiSystem& ui = engine.AddSystem<UiSystem>(engine);
    // The UI gets a raw pointer, whereas the render system shares ownership of the device; the
    // pointer is cleared again before the block ends.
    ui.SetDevice(device.get());
    RenderSystem& render = engine.AddSystem<RenderSystem>(engine, device);
    engine.RegisterScene(kSceneIndex, "ShapeField", [](Scene& scene) {
      BuildShapeField(scene);
      BuildHud(scene);
    });
    engine.LoadScene(kSceneIndex);
    // One untimed frame keeps first-frame work out of the measurement.
    engine.Tick(1.0f / 60.0f);
    for (auto _ : state) {
      engine.Tick(1.0f / 60.0f);
    }
    // kIsRate divides the count by the measured time, so 600 frames in 3 seconds report 200 fps.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // These counts describe the first camera in the last frame only; they are not averages over
    // the run.
    const CameraStats& stats = render.LastFrame().cameras.at(0);
    state.counters["drawn"] = stats.renderers_drawn;
    state.counters["culled"] = stats.renderers_culled;
    Vec2 size = device->FramebufferSize();
    state.SetLabel(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                   " with HUD");
    ui.SetDevice(nullptr);
  }
}
// Wall-clock time also counts waiting on the driver or display, which CPU time would miss, and it
// is the time the fps rate is divided by.
BENCHMARK(BM_Render_2000Shapes_1280x720_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Culling, sorting and submission alone: the same scene drawn by the null device.
void BM_RenderPass_2000Shapes_NullDevice(benchmark::State& state) {
  Engine engine;
  RenderSystem& render = engine.AddSystem<RenderSystem>(engine, std::make_shared<NullRenderDevice>());
  // BuildShapeField is registered directly, so this run has neither the HUD nor a UiSystem.
  engine.RegisterScene(kSceneIndex, "ShapeField", BuildShapeField);
  engine.LoadScene(kSceneIndex);
  engine.Tick(1.0f / 60.0f);
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.counters["drawn"] = render.LastFrame().cameras.at(0).renderers_drawn;
}
BENCHMARK(BM_RenderPass_2000Shapes_NullDevice)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mc
