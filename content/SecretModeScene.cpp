// The secret-mode arena and the countdown overlay.
#include "content/SecretModeScene.h"

#include <memory>
#include <string>

#include "character/CameraValues.h"
#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "content/FrontScenes.h"
#include "content/robot/Robot.h"
#include "core/GlobalTimer.h"
#include "core/HudShortcut.h"
#include "frontend/QuenvaryDataManager.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"

namespace mc {

namespace {

// Builds in code the countdown canvas with its unlocked, pause and loading layers, and the arena
// scene with its light, floor, pillars, camera and robot. The small helpers each create a child
// under a given parent, so the two builders read as a tree of widgets. The canvas builder stores
// references to its widgets in the GlobalTimer component and binds the buttons to that component's
// methods. The arena's own pause button reaches the same timer through GlobalTimer::Instance
// instead. The arena builder creates the services it finds absent first and adds the timer last.
constexpr Vec4 kSecretPanel{0.05f, 0.07f, 0.12f, 0.92f};
constexpr Vec4 kSecretButton{0.95f, 0.55f, 0.15f, 1.0f};
constexpr Vec4 kSecretGold{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Vec4 kSecretWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The one anchor serves as both minimum and maximum, so the box keeps its size when the parent is
// resized. The position runs from that anchor to the pivot: with both at {1, 0.5} and a position
// of {-8, 0}, the right edge sits 8 units inside the parent's right edge.
GameObject& SecretUi(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position,
                     Vec2 size) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  RectTransform& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return o;
}

// Raycasts are turned off so that a caption lying over a button lets the press reach the button.
// The Text is returned for callers that must change it later, as the timer does with its clock.
Text& SecretText(GameObject& o, const std::string& caption, float size, Vec4 colour = kSecretWhite) {
  Text& t = o.AddComponent<Text>();
  t.SetText(caption);
  t.SetFontSize(size);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor(colour);
  t.SetRaycastTarget(false);
  return t;
}

// A layer starts inactive, so it can be filled with children unseen; the caller then hands its
// reference to the timer.
GameObject& SecretLayer(Scene& scene, GameObject& parent, const char* name, Vec4 colour) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  o.AddComponent<Image>().SetColor(colour);
  o.SetActive(false);
  return o;
}

// The anchor is the parent's centre, so the position is an offset from there. Callers stack these
// 60-unit-high buttons at least 70 units apart to leave a gap between them.
Button& SecretButton(Scene& scene, GameObject& parent, const char* name, Vec2 position, const std::string& caption,
                     const char* shortcut) {
  GameObject& o = SecretUi(scene, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {300.0f, 60.0f});
  o.AddComponent<Image>().SetColor(kSecretButton);
  Button& b = o.AddComponent<Button>();
  GameObject& label = scene.CreateObject((std::string(name) + "Label").c_str(), &o.GetTransform());
  label.AddComponent<RectTransform>().Stretch();
  SecretText(label, caption, 22.0f);
  // A null shortcut gives a button with no HudShortcut, as for RESTART.
  if (shortcut) o.AddComponent<HudShortcut>().buttonName = shortcut;
  return b;
}

// Where the badge sits in each scene, by scene name.
struct SecretBadgePlace {
  // Also ends the name of the anchor object (TimerAnchorSplash) and is stored beside its rectangle
  // as the key.
  const char* scene;
  Vec2 anchor;
  Vec2 position;
};
// Positions are for the badge's centre, and y = 1 is the top edge. In SecretMode, {-120, -40} with
// a 180 by 48 badge leaves 30 units to the right edge and 16 to the top.
constexpr SecretBadgePlace kSecretBadgePlaces[] = {
    {"Splash", {0.5f, 0.0f}, {0.0f, 70.0f}},
    {"MainMenu", {0.5f, 1.0f}, {0.0f, -34.0f}},
    {"Gameplay", {0.5f, 1.0f}, {0.0f, -34.0f}},
    {"SecretMode", {1.0f, 1.0f}, {-120.0f, -40.0f}},
};

}  // namespace

// Only the first call builds anything while a timer lives, so each scene's builder may call it.
// The component is added before its widgets because the button listeners need its address; its
// reference fields are then filled one by one as the widgets are made.
void AddGlobalTimer(Scene& scene) {
  // A copy arriving with a later scene is not built at all; the running one stays.
  if (GlobalTimer::Instance) return;
  GameObject& root = BuildCanvas(scene, "GlobalTimer");
  // Canvases with a sort order below 90 are covered by the timer's layers.
  root.GetComponent<Canvas>()->SetSortOrder(90);
  GlobalTimer& timer = root.AddComponent<GlobalTimer>();
  timer.secretModeIndex = kSecretModeSceneIndex;

  // The group holds the badge alone. The three layers and the anchors hang from the root, so
  // fading the group does not fade them.
  GameObject& overlay = scene.CreateObject("TimerOverlay", &root.GetTransform());
  overlay.AddComponent<RectTransform>().Stretch();
  timer._CanvasGroup = RefOf(overlay.AddComponent<CanvasGroup>());

  // This starting place equals the MainMenu and Gameplay rows of the table.
  GameObject& badge = SecretUi(scene, overlay, "TimerImage", {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -34.0f},
                               {180.0f, 48.0f});
  Image& badge_image = badge.AddComponent<Image>();
  badge_image.SetColor({0.1f, 0.05f, 0.2f, 0.8f});
  // Presses pass through the badge to whatever lies under it.
  badge_image.SetRaycastTarget(false);
  // The caption is measured from the badge's left edge and the clock from its right edge, so a
  // wider badge moves them apart.
  GameObject& caption = SecretUi(scene, badge, "TimerCaption", {0.0f, 0.5f}, {0.0f, 0.5f}, {8.0f, 0.0f},
                                 {80.0f, 40.0f});
  SecretText(caption, "SECRET", 16.0f, {0.8f, 0.6f, 1.0f, 1.0f});
  GameObject& clock = SecretUi(scene, badge, "TimerText", {1.0f, 0.5f}, {1.0f, 0.5f}, {-8.0f, 0.0f},
                               {90.0f, 40.0f});
  timer.TimerImage = RefOf(badge_image);
  // The dashes are a placeholder until the text is changed through this reference.
  timer.TimerText = RefOf(SecretText(clock, "--:--", 24.0f, kSecretGold));
  // Each anchor is an empty rectangle of the badge's size, with nothing to draw. A scene that
  // should place the badge somewhere else needs a row in the table.
  for (const SecretBadgePlace& place : kSecretBadgePlaces) {
    GameObject& anchor = SecretUi(scene, root, (std::string("TimerAnchor") + place.scene).c_str(), place.anchor,
                                  {0.5f, 0.5f}, place.position, {180.0f, 48.0f});
    timer.timerImageAnchors.push_back({place.scene, RefOf(*anchor.GetComponent<RectTransform>())});
  }

  // Black at 0.7 alpha leaves about 30 percent of the scene showing through.
  GameObject& unlocked = SecretLayer(scene, root, "ModeUnlockedScreen", {0.0f, 0.0f, 0.0f, 0.7f});
  GameObject& unlocked_box = SecretUi(scene, unlocked, "ModeUnlockedBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                      {620.0f, 320.0f});
  unlocked_box.AddComponent<Image>().SetColor(kSecretPanel);
  SecretText(SecretUi(scene, unlocked_box, "ModeUnlockedTitle", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f},
                      {580.0f, 80.0f}),
             "SECRET MODE UNLOCKED!", 36.0f, kSecretGold);
  // The timer sits on the canvas root, an ancestor of its buttons, so listener and target belong
  // to one object tree.
  SecretButton(scene, unlocked_box, "PlaySecretModeButton", {0.0f, -10.0f}, "PLAY IT NOW  [L]", "SecretMode")
      .AddListener(&timer, &GlobalTimer::LoadSecretMode);
  // The button is kept in a variable because it is needed twice: for its listener, and for its
  // owner, since OkButton refers to the object and not to the Button.
  Button& ok = SecretButton(scene, unlocked_box, "ModeUnlockedOkButton", {0.0f, -90.0f}, "LATER  [Y]", "HintOk");
  ok.AddListener(&timer, &GlobalTimer::CloseUnlockedScreen);
  timer.modeUnlockedScreen = unlocked.GetRef();
  timer.OkButton = ok.Owner().GetRef();

  GameObject& pause = SecretLayer(scene, root, "SecretPauseScreen", {0.0f, 0.0f, 0.0f, 0.6f});
  SecretText(SecretUi(scene, pause, "SecretPauseTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 150.0f},
                      {600.0f, 80.0f}),
             "PAUSED", 44.0f);
  // The arena's pause button carries the same shortcut name, so a rename has to be made in both
  // places.
  SecretButton(scene, pause, "SecretResumeButton", {0.0f, 50.0f}, "RESUME  [P]", "Pause")
      .AddListener(&timer, &GlobalTimer::ResumeGame);
  SecretButton(scene, pause, "SecretRestartButton", {0.0f, -20.0f}, "RESTART", nullptr)
      .AddListener(&timer, &GlobalTimer::RestartGame);
  SecretButton(scene, pause, "SecretToGameplayButton", {0.0f, -90.0f}, "TO THE CITY", nullptr)
      .AddListener(&timer, &GlobalTimer::LoadMainGamePlay);
  SecretButton(scene, pause, "SecretHomeButton", {0.0f, -160.0f}, "HOME", nullptr)
      .AddListener(&timer, &GlobalTimer::Home);
  timer.pauseScreen = pause.GetRef();

  // Opaque, unlike the other two layers, so nothing of the scene shows during a load.
  GameObject& loading = SecretLayer(scene, root, "SecretLoadingScreen", {0.03f, 0.03f, 0.08f, 1.0f});
  SecretText(SecretUi(scene, loading, "SecretLoadingTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f},
                      {600.0f, 60.0f}),
             "LOADING...", 32.0f);
  GameObject& bar_back = SecretUi(scene, loading, "SecretLoadingBar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -20.0f},
                                  {500.0f, 20.0f});
  bar_back.AddComponent<Image>().SetColor({1.0f, 1.0f, 1.0f, 0.2f});
  GameObject& filler = scene.CreateObject("LoadingFiller", &bar_back.GetTransform());
  filler.AddComponent<RectTransform>().Stretch();
  Image& fill = filler.AddComponent<Image>();
  fill.SetColor(kSecretGold);
  // A filled image draws only the fraction set by its fill amount: 0.25 would show 125 of the
  // bar's 500 units. It starts empty.
  fill.SetType(Image::Type::Filled);
  fill.SetFillMethod(Image::FillMethod::Horizontal);
  fill.SetFillAmount(0.0f);
  timer.loadingScreen = loading.GetRef();
  timer.LoadingFiller = RefOf(fill);
}

// The camera is made before the robot because BuildRobot takes it, and the camera's target is
// linked afterwards because it is a child of the robot.
void BuildSecretModeScene(Scene& scene) {
  // Started directly (tests, --scene 6) it needs the run's services too.
  if (!QuenvaryDataManager::Instance) scene.CreateObject("QuenvaryDataManager").AddComponent<QuenvaryDataManager>();
  if (!FbAnalytics::Instance) scene.CreateObject("FbAnalytics").AddComponent<FbAnalytics>();
  Engine& engine = scene.GetEngine();
  RenderSystem* render = engine.GetSystem<RenderSystem>();
  // With a renderer the primitive meshes are shared; without one each call makes its own, so the
  // scene can still be built.
  auto shape = [render](PrimitiveType type) { return render ? render->SharedMesh(type) : MakePrimitive(type); };

  GameObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(Euler(55.0f, -20.0f, 0.0f));
  Light& light = sun.AddComponent<Light>();
  light.SetColor({0.9f, 0.85f, 1.0f, 1.0f});
  // Ambient light is a setting of the render system and not a scene object, hence the check.
  if (render) render->Settings().ambient_light = {0.35f, 0.3f, 0.45f};

  // A round arena: a floor, a ring of glowing pillars and a low wall to keep the robot in.
  constexpr float kArenaRadius = 40.0f;
  GameObject& floor = scene.CreateObject("ArenaFloor");
  floor.SetTag("Env");
  // The box is 1 unit high, so a centre at -0.5 puts its top at y = 0. It is 2 * 40 + 20 = 100
  // units wide and reaches 10 units past the pillar ring's radius.
  floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  floor.GetTransform().SetLocalScale({2.0f * kArenaRadius + 20.0f, 1.0f, 2.0f * kArenaRadius + 20.0f});
  floor.AddComponent<MeshRenderer>(shape(PrimitiveType::Box),
                                   std::make_shared<Material>("ArenaFloor", Vec4(0.2f, 0.16f, 0.3f, 1.0f)));
  floor.AddComponent<BoxCollider>();
  // All the pillars share this material, so a colour change shows on every one.
  auto pillar_paint = std::make_shared<Material>("ArenaPillar", Vec4(0.6f, 0.3f, 1.0f, 1.0f));
  pillar_paint->SetColor("_EmissionColor", Vec4(0.35f, 0.1f, 0.6f, 1.0f));
  constexpr int kPillars = 12;
  for (int i = 0; i < kPillars; ++i) {
    // Twelve pillars stand 30 degrees apart.
    const float a = 360.0f * static_cast<float>(i) / kPillars;
    GameObject& pillar = scene.CreateObject("ArenaPillar" + std::to_string(i));
    pillar.GetTransform().SetRotation(Euler(0.0f, a, 0.0f));
    // The rotation must be set first, as it swings the offset around the centre: pillar 0 lands at
    // (0, 6, 40) and pillar 6, at 180 degrees, at (0, 6, -40). A height of 6 is half the scale of
    // 12, so the pillars stand on the floor.
    pillar.GetTransform().SetPosition(pillar.GetTransform().Rotation() * Vec3(0.0f, 6.0f, kArenaRadius));
    pillar.GetTransform().SetLocalScale({3.0f, 12.0f, 3.0f});
    pillar.AddComponent<MeshRenderer>(shape(PrimitiveType::Box), pillar_paint);
    pillar.AddComponent<BoxCollider>();
  }

  // The robot in the middle of the arena, filmed by its orbit camera.
  GameObject& camera = scene.CreateObject("SecretModeCamera");
  camera.SetTag("MainCamera");
  Camera& view = camera.AddComponent<Camera>();
  view.SetClearFlags(CameraClear::SolidColor);
  view.SetBackgroundColor({0.08f, 0.05f, 0.15f, 1.0f});
  view.SetFarClipPlane(400.0f);
  camera.AddComponent<AudioListenerComponent>();
  RobotCameraController& orbit = camera.AddComponent<RobotCameraController>();
  orbit.cameraValues = std::make_shared<CameraValues>(RobotCameraValues());
  orbit.offSetPlayerPivot = kRobotPivotOffset;
  orbit.rotationOffset = Vec3(kRobotCameraTilt, 0.0f, 0.0f);
  // A bit mask that selects layer 0 alone.
  orbit.cullingLayer = 1u << 0;
  GameObject& robot = BuildRobot(scene, Vec3(0.0f, 0.0f, -10.0f), camera);
  // The reference carries the life of the target's owner. If the robot has no such child, both
  // targets are left unset.
  if (Transform* target = robot.GetTransform().Find(kRobotCameraTarget)) {
    orbit.target = Ref<Transform>(target, target->Owner().Life());
    orbit.currentTarget = orbit.target;
  }
  if (RobotController* controller = robot.GetComponent<RobotController>()) orbit.ropeHero = RefOf(*controller);

  GameObject& canvas = BuildCanvas(scene, "SecretModeUI");
  GameObject& title = SecretUi(scene, canvas, "SecretModeTitle", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -70.0f},
                               {800.0f, 60.0f});
  SecretText(title, "SECRET MODE", 40.0f, kSecretGold);
  // Built by hand because SecretButton anchors to the centre and has a fixed size, while this one
  // belongs in the top left corner.
  GameObject& pause = SecretUi(scene, canvas, "SecretPauseButton", {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -24.0f},
                               {120.0f, 56.0f});
  pause.AddComponent<Image>().SetColor(kSecretButton);
  Button& pause_button = pause.AddComponent<Button>();
  GameObject& pause_label = scene.CreateObject("SecretPauseButtonLabel", &pause.GetTransform());
  pause_label.AddComponent<RectTransform>().Stretch();
  SecretText(pause_label, "II  [P]", 22.0f);
  pause.AddComponent<HudShortcut>().buttonName = "Pause";
  // The timer is looked up at each press and not captured, since it may come from an earlier scene
  // and may not exist yet at this point. With no timer the press does nothing.
  pause_button.OnClick.Add([] {
    if (GlobalTimer* timer = GlobalTimer::Instance.Get()) timer->PauseGame();
  });
  AddGlobalTimer(scene);
}

}  // namespace mc
