// Builds the gameplay scene: city, player robot, its orbit camera, HUD, screens, loader and GameManager.
#include "content/GameplayScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "character/CameraValues.h"
#include "character/HideMouse.h"
#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "content/FrontScenes.h"
#include "content/GameplayMaps.h"
#include "content/PlayFrontEnd.h"
#include "content/SaveNoticeUi.h"
#include "content/Sounds.h"
#include "content/enemies/Boss.h"
#include "content/enemies/EnemyWaves.h"
#include "content/enemies/FlyingEnemies.h"
#include "content/enemies/PoliceVehicles.h"
#include "content/enemies/Turrets.h"
#include "content/missions/CallScreen.h"
#include "content/missions/QuestChain.h"
#include "content/missions/QuestHud.h"
#include "content/robot/RobotCombat.h"
#include "content/robot/Robot.h"
#include "content/robot/RobotFigure.h"
#include "content/robot/RobotPowers.h"
#include "content/GunHud.h"
#include "content/vehicles/PlayerForms.h"
#include "core/GameManager.h"
#include "core/HandleGamePlayButtons.h"
#include "core/HudShortcut.h"
#include "core/NeverSleepInvoker.h"
#include "frontend/QuenvaryDataManager.h"
#include "frontend/SplashScript.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"

namespace mc {

namespace {

constexpr Vec4 kSky{0.53f, 0.72f, 0.92f, 1.0f};
constexpr Vec4 kPanel{0.05f, 0.07f, 0.12f, 0.85f};
constexpr Vec4 kButton{0.95f, 0.55f, 0.15f, 1.0f};
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kHoldButton{0.85f, 0.88f, 0.95f, 0.8f};
constexpr Vec4 kCaptionDark{0.08f, 0.10f, 0.16f, 1.0f};
constexpr float kRobotCameraTurn = 0.65f;

// ---------------------------------------------------------------------------------------------------------
// Scene components.

// A flash label or short effect: shown by code, it rises and fades for a moment, then hides itself.
class FlashLabel : public Component {
 public:
  // Long enough to read in the middle of a fight; it holds, then fades over the last part.
  float seconds = 2.0f;
  float rise = 24.0f;  // canvas units over the whole flash; placed so that it stays on screen

  // The rest pose is taken once, so a flash cut short by a hidden parent does not shift the next one.
  void OnCreate() override {
    if (RectTransform* rect = GetComponent<RectTransform>()) base_position_ = rect->AnchoredPosition();
    if (Graphic* graphic = GetComponent<Graphic>()) base_colour_ = graphic->Color();
  }
  void OnEnable() override { StartSequence(Play()); }
  void OnDisable() override { Apply(0.0f); }

 private:
  Sequence Play() {
    for (float elapsed = 0.0f; elapsed < seconds; elapsed += GetTime().DeltaTime()) {
      Apply(elapsed / seconds);
      co_await NextFrame();
    }
    Owner().SetActive(false);
  }

  void Apply(float t) {
    if (RectTransform* rect = GetComponent<RectTransform>())
      rect->SetAnchoredPosition(base_position_ + Vec2(0.0f, rise * t));
    if (Graphic* graphic = GetComponent<Graphic>())
      graphic->SetColor(Vec4(Vec3(base_colour_), base_colour_.a * (t < kHold ? 1.0f : (1.0f - t) / (1.0f - kHold))));
  }

  static constexpr float kHold = 0.7f;  // share of the flash shown at full strength

  Vec2 base_position_{0.0f};
  Vec4 base_colour_{kWhite};
};

// ---------------------------------------------------------------------------------------------------------
// Building blocks.

RectTransform& Rect(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

GameObject& UiObject(Scene& scene, const char* name, GameObject& parent) {
  return scene.CreateObject(name, &parent.GetTransform());
}

// A full-screen layer; hidden screens start inactive.
GameObject& Layer(Scene& scene, const char* name, GameObject& parent, bool shown = true) {
  GameObject& o = UiObject(scene, name, parent);
  o.AddComponent<RectTransform>().Stretch();
  if (!shown) o.SetActive(false);
  return o;
}

Text& AddText(GameObject& o, const std::string& text, float size, TextAnchor alignment = TextAnchor::MiddleCenter,
              Vec4 colour = kWhite) {
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(alignment);
  t.SetBold(true);
  t.SetColor(colour);
  return t;
}

Text& Label(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
            const std::string& text, float font_size, TextAnchor alignment = TextAnchor::MiddleCenter,
            Vec4 colour = kWhite) {
  GameObject& o = UiObject(scene, name, parent);
  Rect(o, anchor, pivot, position, size);
  return AddText(o, text, font_size, alignment, colour);
}

GameObject& FlashText(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                      const std::string& text, Vec4 colour) {
  Text& t = Label(scene, name, parent, anchor, pivot, position, {240.0f, 36.0f}, text, 28.0f,
                  TextAnchor::MiddleCenter, colour);
  t.SetRaycastTarget(false);
  t.Owner().AddComponent<FlashLabel>();
  t.Owner().SetActive(false);
  return t.Owner();
}

template <class C>
Button& AddButton(Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                  Vec2 size, const std::string& caption, C* target, void (C::*method)(), Vec4 colour = kButton,
                  Vec4 caption_colour = kWhite) {
  GameObject& o = UiObject(scene, name, parent);
  Rect(o, anchor, pivot, position, size);
  o.AddComponent<Image>().SetColor(colour);
  Button& button = o.AddComponent<Button>();
  if (target) button.AddListener(target, method);
  GameObject& caption_object = UiObject(scene, (std::string(name) + "Label").c_str(), o);
  caption_object.AddComponent<RectTransform>().Stretch();
  AddText(caption_object, caption, 24.0f, TextAnchor::MiddleCenter, caption_colour);
  return button;
}

Image& Panel(GameObject& o, Vec4 colour, bool takes_touches = true) {
  Image& image = o.AddComponent<Image>();
  image.SetColor(colour);
  image.SetRaycastTarget(takes_touches);
  return image;
}

// A bar: a dark back with a horizontally filled image in it, full at start.
Image& Bar(Scene& scene, const char* back_name, const char* fill_name, GameObject& parent, Vec2 position,
           Vec4 colour) {
  GameObject& back = UiObject(scene, back_name, parent);
  Rect(back, {0.0f, 1.0f}, {0.0f, 1.0f}, position, {360.0f, 22.0f});
  Panel(back, {0.0f, 0.0f, 0.0f, 0.55f}, false);
  GameObject& fill = UiObject(scene, fill_name, back);
  fill.AddComponent<RectTransform>().Stretch();
  Image& image = Panel(fill, colour, false);
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillOrigin(0);
  image.SetFillAmount(1.0f);
  return image;
}

TouchButton& HoldButton(Scene& scene, const char* name, GameObject& parent, Vec2 position, const char* virtual_button,
                        const char* caption, Vec4 colour) {
  GameObject& o = UiObject(scene, name, parent);
  Rect(o, {1.0f, 0.0f}, {0.5f, 0.5f}, position, {96.0f, 96.0f});
  Panel(o, colour);
  TouchButton& button = o.AddComponent<TouchButton>();
  button.SetButtonName(virtual_button);
  GameObject& caption_object = UiObject(scene, (std::string(name) + "Label").c_str(), o);
  caption_object.AddComponent<RectTransform>().Stretch();
  AddText(caption_object, caption, 20.0f, TextAnchor::MiddleCenter, kCaptionDark);
  return button;
}

// A centred window on a dimmed backdrop.
GameObject& Window(Scene& scene, const char* name, GameObject& parent, const std::string& title, Vec2 size,
                   float dim = 0.55f) {
  GameObject& screen = Layer(scene, name, parent, false);
  Panel(screen, {0.0f, 0.0f, 0.0f, dim});
  GameObject& box = UiObject(scene, (std::string(name) + "Box").c_str(), screen);
  Rect(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  Panel(box, kPanel);
  Label(scene, (std::string(name) + "Title").c_str(), box, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f},
        {size.x - 40.0f, size.y * 0.45f}, title, 32.0f);
  return box;
}

// The hurt overlay: red that is deepest at the screen's edges and clear in the middle, so that under fire
// (when it is always on) the fight stays readable. Each edge has bands side by side, each as deep as that
// many overlapping layers of the same red would be, so no pixel is blended more than once per edge.
void HurtVignette(Scene& scene, GameObject& hurt) {
  constexpr int kBands = 4;
  constexpr float kBandStep = 26.0f;    // canvas units per band
  constexpr float kLayerAlpha = 0.1f;  // one layer's opacity; the outermost band is kBands layers deep
  const Vec3 band_rgb{0.85f, 0.0f, 0.0f};
  struct Edge {
    Vec2 anchor_min, anchor_max, pivot, inward;
  };
  const Edge edges[] = {{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -1.0f}},
                        {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}},
                        {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {1.0f, 0.0f}},
                        {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {-1.0f, 0.0f}}};
  for (const Edge& edge : edges)
    for (int band = 0; band < kBands; ++band) {
      GameObject& o = UiObject(scene, "HurtEdge", hurt);
      RectTransform& rect = o.AddComponent<RectTransform>();
      rect.SetAnchors(edge.anchor_min, edge.anchor_max);
      rect.SetPivot(edge.pivot);
      rect.SetAnchoredPosition(edge.inward * (kBandStep * static_cast<float>(band)));
      const bool horizontal = edge.inward.x == 0.0f;
      rect.SetSizeDelta(horizontal ? Vec2(0.0f, kBandStep) : Vec2(kBandStep, 0.0f));
      const float alpha = 1.0f - std::pow(1.0f - kLayerAlpha, static_cast<float>(kBands - band));
      Panel(o, Vec4(band_rgb, alpha), false);
    }
}

void GameplayShortcut(Button& button, const char* virtual_button) {
  button.Owner().AddComponent<HudShortcut>().buttonName = virtual_button;
}

void CreatePersistentServices(Scene& scene) {
  // Earlier scenes normally create these; starting here directly needs them too. Both move themselves to
  // the scene that survives loads when they are enabled. The data manager's record starts as the built-in
  // one (the record's defaults).
  if (!QuenvaryDataManager::Instance)
    scene.CreateObject("QuenvaryDataManager").AddComponent<QuenvaryDataManager>();
  if (!FbAnalytics::Instance) scene.CreateObject("FbAnalytics").AddComponent<FbAnalytics>();
  AddAdsServices(scene);
}

void BuildLightAndSky(Scene& scene) {
  if (RenderSystem* system = scene.GetEngine().GetSystem<RenderSystem>()) {
    RenderSettings& settings = system->Settings();
    settings.ambient_light = {0.34f, 0.36f, 0.40f};
    settings.fog = true;
    settings.fog_mode = FogMode::Linear;
    settings.fog_color = kSky;
    settings.fog_start = 120.0f;
    settings.fog_end = 420.0f;
    settings.skybox.reset();
  }
  GameObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(Euler(50.0f, -30.0f, 0.0f));
  Light& light = sun.AddComponent<Light>();
  light.SetColor({1.0f, 0.96f, 0.9f, 1.0f});
  light.SetIntensity(1.0f);
}

// The city brings its own sun, ambient light and fog; a test ground gets plain ones.
CityLayout BuildGround(Scene& scene, const GameplaySceneOptions& options) {
  if (!options.ground) return BuildCity(scene, options.city);
  BuildLightAndSky(scene);
  return options.ground(scene);
}

// Shown around the player when energy is added.
void BuildEnergyShield(Scene& scene, GameObject& player) {
  RenderSystem* system = scene.GetEngine().GetSystem<RenderSystem>();
  GameObject& shield = scene.CreateObject("EnergyShield", &player.GetTransform());
  shield.GetTransform().SetLocalPosition({0.0f, RobotProportions::kHeight * 0.5f, 0.0f});
  shield.GetTransform().SetLocalScale(Vec3(RobotProportions::kHeight * 1.25f));
  auto shield_material = std::make_shared<Material>("EnergyShieldMaterial", Vec4(0.3f, 0.8f, 1.0f, 0.35f));
  shield_material->SetBlend(BlendMode::Transparent);
  shield.AddComponent<MeshRenderer>(system ? system->SharedMesh(PrimitiveType::Sphere) : MakeSphere(),
                                    shield_material);
  shield.AddComponent<FlashLabel>().seconds = 1.5f;
  shield.SetLayer(player.Layer());
  shield.SetActive(false);
}

// The robot's orbit camera; its target is wired once the robot exists.
GameObject& BuildCamera(Scene& scene) {
  GameObject& camera_object = scene.CreateObject("RobotCamera");
  camera_object.SetTag("MainCamera");
  Camera& camera = camera_object.AddComponent<Camera>();
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(kSky);
  camera.SetFarClipPlane(800.0f);
  camera_object.AddComponent<AudioListenerComponent>();
  RobotCameraController& orbit = camera_object.AddComponent<RobotCameraController>();
  orbit.cameraValues = std::make_shared<CameraValues>(RobotCameraValues());
  orbit.offSetPlayerPivot = kRobotPivotOffset;
  // Degrees per unit of input and physics step: a full sideways stick (four times this, 50 steps a second)
  // turns the camera 130 degrees a second. The mouse's own speed is the settings file's
  // "input.mouseSensitivity".
  orbit.xMouseSensitivity = kRobotCameraTurn;
  orbit.yMouseSensitivity = kRobotCameraTurn;
  // The eye sits above the robot's head: a slight downward tilt keeps its feet in the picture.
  orbit.rotationOffset = Vec3(kRobotCameraTilt, 0.0f, 0.0f);
  // Walls and ceilings of the city pull the camera in; the robot itself and small effects do not.
  orbit.cullingLayer = (1u << 0) | (1u << kGroundLayer) | (1u << kBuildingsLayer);
  return camera_object;
}

void AimCamera(GameObject& camera, GameObject& robot) {
  RobotCameraController* orbit = camera.GetComponent<RobotCameraController>();
  Transform* target = robot.GetTransform().Find(kRobotCameraTarget);
  if (!orbit || !target) return;
  orbit->target = Ref<Transform>(target, target->Owner().Life());
  orbit->currentTarget = orbit->target;
  if (RobotController* controller = robot.GetComponent<RobotController>()) orbit->ropeHero = RefOf(*controller);
}

// The HUD and every screen, wired to the manager.
void BuildInterface(Scene& scene, GameManager& gm) {
  GameObject& ui = BuildCanvas(scene, "UserInterface");
  gm.UserInterface = ui.GetRef();
  gm.HudCanvas = ui.GetRef();

  // Bars, counters and their flash labels.
  GameObject& hud = Layer(scene, "PlayerInterface", ui);
  gm.PlayerInterface = hud.GetRef();
  Image& health = Bar(scene, "HealthBar", "HealthFiller", hud, {24.0f, -24.0f}, {0.85f, 0.15f, 0.15f, 1.0f});
  Image& energy = Bar(scene, "EnergyBar", "EnergyFiller", hud, {24.0f, -54.0f}, {0.20f, 0.65f, 1.0f, 1.0f});
  gm.HealthFiller = RefOf(health);
  gm.EnergyFiller = RefOf(energy);
  Label(scene, "CoinsLabel", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-250.0f, -20.0f}, {100.0f, 32.0f}, "COINS", 22.0f,
        TextAnchor::MiddleRight, {1.0f, 0.85f, 0.2f, 1.0f});
  Text& coins = Label(scene, "CoinsText", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-110.0f, -20.0f}, {130.0f, 32.0f}, "0",
                      26.0f, TextAnchor::MiddleRight);
  Label(scene, "XpLabel", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-250.0f, -56.0f}, {100.0f, 32.0f}, "XP", 22.0f,
        TextAnchor::MiddleRight, {0.6f, 1.0f, 0.6f, 1.0f});
  Text& xp = Label(scene, "XpText", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-110.0f, -56.0f}, {130.0f, 32.0f}, "0", 26.0f,
                   TextAnchor::MiddleRight);
  gm.CoinsText = RefOf(coins);
  gm.XpText = RefOf(xp);
  gm.CoinsFlashText = FlashText(scene, "CoinsFlashText", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-100.0f, -112.0f}, "+100",
                                {1.0f, 0.85f, 0.2f, 1.0f})
                          .GetRef();
  gm.XPFlashText =
      FlashText(scene, "XPFlashText", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-100.0f, -150.0f}, "+50 XP",
                {0.6f, 1.0f, 0.6f, 1.0f})
          .GetRef();
  gm.HealthUpTextFlash = FlashText(scene, "HealthUpTextFlash", hud, {0.0f, 1.0f}, {0.0f, 1.0f}, {400.0f, -44.0f},
                                   "+HEALTH", {1.0f, 0.4f, 0.4f, 1.0f})
                             .GetRef();
  gm.EnergyUpTextFlash = FlashText(scene, "EnergyUpTextFlash", hud, {0.0f, 1.0f}, {0.0f, 1.0f}, {400.0f, -80.0f},
                                   "+ENERGY", {0.4f, 0.8f, 1.0f, 1.0f})
                             .GetRef();
  gm.RespectFlashText = FlashText(scene, "RespectFlashText", hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f},
                                  "+RESPECT", {1.0f, 0.6f, 0.2f, 1.0f})
                            .GetRef();
  gm.WantedLevelTextFlash = FlashText(scene, "WantedLevelTextFlash", hud, {0.5f, 1.0f}, {0.5f, 1.0f},
                                      {0.0f, -116.0f}, "WANTED", {0.4f, 0.6f, 1.0f, 1.0f})
                                .GetRef();

  // The controls of the robot form, and the buttons every form shares.
  GameObject& all_controls = Layer(scene, "AllControls", ui);
  gm.AllControls = all_controls.GetRef();
  gm.AllPlayerControls = all_controls.GetRef();
  GameObject& robot_controls = Layer(scene, "RobotControls", all_controls);
  gm.RobotControls = robot_controls.GetRef();

  GameObject& stick = UiObject(scene, "MoveJoystick", robot_controls);
  Rect(stick, {0.0f, 0.0f}, {0.5f, 0.5f}, {150.0f, 150.0f}, {200.0f, 200.0f});
  Panel(stick, {1.0f, 1.0f, 1.0f, 0.2f});
  Joystick& joystick = stick.AddComponent<Joystick>();
  GameObject& handle = UiObject(scene, "MoveJoystickHandle", stick);
  RectTransform& handle_rect = Rect(handle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
  Panel(handle, {1.0f, 1.0f, 1.0f, 0.5f}, false);
  joystick.SetHandle(&handle_rect);

  // The controls that need energy are white while usable: running dry turns them red.
  TouchButton& jump = HoldButton(scene, "JumpButton", robot_controls, {-90.0f, 90.0f}, "Jump", "JUMP", kWhite);
  gm.JumpButton = RefOf(jump);
  gm.JumpButtonSprite = RefOf(*jump.Owner().GetComponent<Image>());
  gm.SprintButton =
      RefOf(HoldButton(scene, "SprintButton", robot_controls, {-200.0f, 70.0f}, "Sprint", "SPRINT", kHoldButton));
  gm.ShootButton =
      RefOf(HoldButton(scene, "ShootButton", robot_controls, {-90.0f, 200.0f}, "Fire1", "SHOOT", kHoldButton));
  // The special moves; the abilities behind them arrive with the robot.
  gm.GroundSmashButton = RefOf(AddButton<GameManager>(scene, "GroundSmashButton", robot_controls, {1.0f, 0.0f},
                                                      {0.5f, 0.5f}, {-310.0f, 60.0f}, {110.0f, 64.0f}, "SMASH",
                                                      nullptr, nullptr, kWhite, kCaptionDark));
  gm.EnergyLightningButton = RefOf(AddButton<GameManager>(scene, "EnergyLightningButton", robot_controls,
                                                          {1.0f, 0.0f}, {0.5f, 0.5f}, {-200.0f, 180.0f},
                                                          {110.0f, 64.0f}, "BOLT", nullptr, nullptr, kWhite,
                                                          kCaptionDark));
  Button& pause = AddButton(scene, "PauseButton", all_controls, {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -92.0f},
                            {72.0f, 56.0f}, "II", &gm, &GameManager::Pause);
  Button& free_coins = AddButton(scene, "FreeCoinsButton", all_controls, {0.0f, 1.0f}, {0.0f, 1.0f},
                                 {108.0f, -92.0f}, {170.0f, 56.0f}, "FREE COINS", &gm,
                                 &GameManager::OpenRewardedVideoWindow);
  GameplayShortcut(*gm.GroundSmashButton.Get(), "Smash");
  GameplayShortcut(*gm.EnergyLightningButton.Get(), "Bolt");
  GameplayShortcut(pause, "Pause");
  GameplayShortcut(free_coins, "FreeCoins");

  // Screens, bottom to top.
  GameObject& hurt = Layer(scene, "HurtScreen", ui, false);
  HurtVignette(scene, hurt);
  gm.HurtScreen = hurt.GetRef();

  GameObject& death = Layer(scene, "DeathScreen", ui, false);
  Panel(death, {0.15f, 0.0f, 0.0f, 0.55f}, false);
  Label(scene, "DeathTitle", death, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {900.0f, 90.0f}, "YOU ARE DOWN",
        64.0f, TextAnchor::MiddleCenter, {1.0f, 0.3f, 0.3f, 1.0f});
  gm.DeathScreen = death.GetRef();

  GameObject& failed_box = Window(scene, "FailedScreen", ui, "MISSION FAILED", {560.0f, 300.0f}, 0.7f);
  AddButton(scene, "RestartButton", failed_box, {0.5f, 0.0f}, {0.5f, 0.0f}, {-120.0f, 36.0f}, {200.0f, 64.0f},
            "RESTART", &gm, &GameManager::Restart);
  AddButton(scene, "HomeButton", failed_box, {0.5f, 0.0f}, {0.5f, 0.0f}, {120.0f, 36.0f}, {200.0f, 64.0f}, "HOME",
            &gm, &GameManager::Home);
  gm.FailedScreen = failed_box.GetTransform().Parent()->Owner().GetRef();

  GameObject& pause_box = Window(scene, "PauseScreen", ui, "PAUSED", {520.0f, 300.0f});
  // The pause key resumes as well.
  GameplayShortcut(AddButton(scene, "ResumeButton", pause_box, {0.5f, 0.0f}, {0.5f, 0.0f}, {-120.0f, 36.0f},
                             {200.0f, 64.0f}, "RESUME", &gm, &GameManager::Resume),
                   "Pause");
  AddButton(scene, "PauseHomeButton", pause_box, {0.5f, 0.0f}, {0.5f, 0.0f}, {120.0f, 36.0f}, {200.0f, 64.0f},
            "HOME", &gm, &GameManager::Home);
  gm.PauseScreen = pause_box.GetTransform().Parent()->Owner().GetRef();

  GameObject& question = Window(scene, "RewardedVideoQuestionWindow", ui, "Watch a video to get 1000 coins?",
                                {620.0f, 300.0f});
  AddButton(scene, "RewardedYesButton", question, {0.5f, 0.0f}, {0.5f, 0.0f}, {-120.0f, 36.0f}, {200.0f, 64.0f},
            "WATCH", &gm, &GameManager::YesToRewardedVideo);
  AddButton(scene, "RewardedNoButton", question, {0.5f, 0.0f}, {0.5f, 0.0f}, {120.0f, 36.0f}, {200.0f, 64.0f},
            "NO THANKS", &gm, &GameManager::NoToRewardedVideo);
  gm.RewardedVideoQuestionWindow = question.GetTransform().Parent()->Owner().GetRef();

  GameObject& failure = Window(scene, "RewardedVideoFailureWindow", ui,
                               "No video is available right now. Please try again later.", {620.0f, 300.0f});
  AddButton(scene, "RewardedFailureBackButton", failure, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 36.0f},
            {200.0f, 64.0f}, "BACK", &gm, &GameManager::BackFromRewardedFailure);
  gm.RewardedVideoFailureWindow = failure.GetTransform().Parent()->Owner().GetRef();

  GameObject& success =
      Window(scene, "RewardedVideoSuccessWindow", ui, "You have been awarded 1000 Coins!", {620.0f, 300.0f});
  AddButton(scene, "RewardedSuccessBackButton", success, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 36.0f},
            {200.0f, 64.0f}, "BACK", &gm, &GameManager::BackFromRewardedSuccess);
  gm.RewardedVideoSuccessWindow = success.GetTransform().Parent()->Owner().GetRef();
}

}  // namespace

void BuildGameplayScene(Scene& scene) { BuildGameplaySceneWith(scene, GameplaySceneOptions{}); }

void BuildGameplaySceneWith(Scene& scene, const GameplaySceneOptions& options) {
  CreatePersistentServices(scene);
  const CityLayout layout = BuildGround(scene, options);
  GameObject& camera = BuildCamera(scene);
  GameObject& player = BuildRobot(scene, layout.player_spawn, camera);
  BuildEnergyShield(scene, player);
  AimCamera(camera, player);

  // Shortly after the start the player turns to face the middle of the city, at its own height (straight
  // ahead when it already stands there).
  const Vec3 at = player.GetTransform().Position();
  const Vec2 middle = (layout.min + layout.max) * 0.5f;
  Vec3 toward(middle.x - at.x, 0.0f, middle.y - at.z);
  if (SqrLength(toward) < 1.0f) toward = Vec3(0.0f, 0.0f, 10.0f);
  GameObject& face = scene.CreateObject("plzRotate");
  face.GetTransform().SetPosition(at + toward);

  // The manager is created after the world it points at and before the interface binds to it; its
  // creation hook runs when the scene goes live, after the persistent services have started.
  GameObject& manager_object = scene.CreateObject("GameManager");
  GameManager& gm = manager_object.AddComponent<GameManager>();
  manager_object.AddComponent<NeverSleepInvoker>();
  // The desktop cursor stays locked for the camera while playing; Escape frees it for the on-screen
  // controls and the menus.
  HideMouse& mouse = manager_object.AddComponent<HideMouse>();
  gm.ActivePlayer = player.GetRef();
  gm.RobotPlayer = player.GetRef();
  gm.RobotCamera = camera.GetRef();
  gm.PlayerCamera = camera.GetRef();
  gm.EnergyShield = player.GetTransform().Find("EnergyShield")->Owner().GetRef();
  gm.plzRotate = face.GetRef();
  // The run starts with the rifle in hand (slot 2, after the sword and the SMG).
  gm.StartingGun = GameManager::kStartingGun;
  // Roaming soldiers fill the streets around the player.
  AddEnemyWaves(scene, gm, player);
  if (!options.ground && options.city_life) AddCityLife(scene, gm, options.city, options.life);
  if (!options.ground && options.police) AddPolice(scene, gm, layout);
  BuildInterface(scene, gm);
  AddGameplayMaps(scene, gm, player, camera, layout);
  // Screens that are answered with the pointer free the cursor while they are up.
  for (const Ref<GameObject>* screen : {&gm.PauseScreen, &gm.DeathScreen, &gm.FailedScreen,
                                        &gm.RewardedVideoQuestionWindow, &gm.RewardedVideoFailureWindow,
                                        &gm.RewardedVideoSuccessWindow, &gm.InventoryInterface})
    if (*screen) mouse.pointerScreens.push_back(*screen);
  AddRobotCombatControls(scene, *gm.RobotControls.Get(), player, gm);
  AddRobotPowerControls(scene, *gm.RobotControls.Get(), player);
  AddGunHud(scene, *gm.UserInterface.Get(), *gm.RobotControls.Get(), player, camera, gm);
  AddPlayerForms(scene, gm, player);
  AddCallScreen(scene, gm, player);
  mouse.pointerScreens.push_back(gm.CallScreen);
  // Flying enemies launch around the flying car; the boss waits by a square for its quest.
  AddFlyingEnemies(scene, gm);
  AddBoss(scene, gm, layout.player_spawn, layout.open_squares);
  AddTurretShowCommands(scene);
  // The quests join the call screen's list and use its instruction line.
  AddQuestHud(scene, gm, *gm.UserInterface.Get());
  AddQuestChain(scene, gm, layout);
  if (HandleGamePlayButtons* buttons = player.GetComponent<HandleGamePlayButtons>())
    for (Button* button : {gm.GroundSmashButton.Get(), gm.EnergyLightningButton.Get()})
      if (button) buttons->abilitiesButtons.push_back(button->Owner().GetRef());
  BuildSoundPlayers(scene);
  BuildSaveProblemNotice(scene);

  // The loader sits on its own canvas above everything; Restart and Home retarget it before showing it.
  GameObject& loader_canvas = BuildCanvas(scene, "LoaderCanvas");
  loader_canvas.GetComponent<Canvas>()->SetSortOrder(100);
  SplashScript& loader = BuildLoadingOverlay(scene, loader_canvas, GameManager::kGameplaySceneIndex);
  loader.Owner().SetName("Loader");
  gm.Loader = RefOf(loader);
  BuildAdScreens(scene, gm);
  AddSelectedLooks(scene, player);
}

}  // namespace mc
