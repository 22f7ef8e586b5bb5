// PlayerForms: builds the car, flying car and horse from simple shapes, with their cameras, panels, button
// groups and the transformation particles, and wires them into GameManager.
#include "content/vehicles/PlayerForms.h"

#include <memory>
#include <string>

#include "character/BullController.h"
#include "character/FlightSystem.h"
#include "character/FlightView.h"
#include "combat/SmashCollider.h"
#include "content/city/CityGenerator.h"
#include "content/robot/Robot.h"
#include "content/vehicles/FormsParts.h"
#include "content/vehicles/TransformationVideos.h"
#include "content/vehicles/VehicleGear.h"
#include "core/HudShortcut.h"
#include "core/GameManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/packages/VehicleCamera.h"
#include "platform/packages/VehicleController.h"
#include "platform/packages/VehicleControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

// Assembles the car, flying car and horse at run time from primitive shapes, colliders and
// controllers, then gives them cameras, on-screen panels and transformation buttons.
// AddPlayerForms drives it all: it builds the three bodies, attaches cameras that follow them,
// switches bodies and cameras off, and stores references to them in GameManager, whose change
// methods the buttons call. The input panels come last because they look up components on the
// finished bodies and copy clip references out of GameManager. Controls and vehicles meet through
// named virtual buttons, so a name has to match on both sides.
constexpr Vec4 kFormsSky{0.53f, 0.72f, 0.92f, 1.0f};
// What pulls a chase camera in front of it: plain props, the ground and the buildings.
constexpr std::uint32_t kFormsCameraWalls = (1u << 0) | (1u << kGroundLayer) | (1u << kBuildingsLayer);

// With a zero emission the property is left unset rather than written as black. Shapes given the
// same returned pointer share one material, so a later colour change shows on all of them.
std::shared_ptr<Material> FormsPaint(const char* name, Vec4 colour, Vec4 emission = Vec4(0.0f)) {
  auto m = std::make_shared<Material>(name, colour);
  if (emission != Vec4(0.0f)) m->SetColor("_EmissionColor", emission);
  return m;
}

std::shared_ptr<Mesh> FormsMesh(Scene& scene, PrimitiveType type) {
  return RenderSystem::PrimitiveMesh(scene.GetEngine(), type);
}

GameObject& FormsChild(Scene& scene, GameObject& parent, const char* name, const Vec3& position) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(position);
  return o;
}

// The size becomes the object's local scale, so anything parented to a shape is scaled with it.
// Parts that must keep their own proportions hang from an unscaled FormsChild instead.
GameObject& FormsShape(Scene& scene, GameObject& parent, const char* name, PrimitiveType type, const Vec3& position,
                       const Vec3& size, const std::shared_ptr<Material>& material, const Vec3& euler = Vec3(0.0f)) {
  GameObject& o = FormsChild(scene, parent, name, position);
  o.GetTransform().SetLocalScale(size);
  o.GetTransform().SetLocalRotation(Euler(euler));
  o.AddComponent<MeshRenderer>(FormsMesh(scene, type), material);
  return o;
}

// Pairs the transform's address with the life of the object that owns it, because the address
// alone says nothing about when that object goes away.
Ref<Transform> FormsTransformRef(GameObject& o) { return Ref<Transform>(&o.GetTransform(), o.Life()); }

// The object carries the main camera tag and its own audio listener. AddPlayerForms switches off
// the cameras made here, directly or through their parent, so building them does not leave extra
// active views and listeners beside the robot's.
GameObject& FormsCamera(Scene& scene, const char* name, GameObject* parent = nullptr) {
  GameObject& o = scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
  o.SetTag("MainCamera");
  Camera& camera = o.AddComponent<Camera>();
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(kFormsSky);
  camera.SetFarClipPlane(800.0f);
  o.AddComponent<AudioListenerComponent>();
  return o;
}

// Adds an endless flame that starts with its object. Particles shrink to a fifth of their size and
// fade out while losing green and blue: the thrusters' {0.4, 0.85, 1.0, 0.9} ends as {0.4, 0.425,
// 0.3, 0}.
ParticleSystem& FormsParticles(GameObject& o, Vec4 colour, float rate, float size, float speed, float lifetime) {
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  ParticleSettings& s = p.Settings();
  s.looping = true;
  s.duration = 1.0f;
  s.play_on_enable = true;
  s.start_lifetime = lifetime;
  s.lifetime_variation = 0.3f;
  s.start_speed = speed;
  s.speed_variation = 0.4f;
  s.start_size = size;
  s.end_size = size * 0.2f;
  s.start_color = colour;
  s.end_color = Vec4(colour.r, colour.g * 0.5f, colour.b * 0.3f, 0.0f);
  s.rate_over_time = rate;
  // A ceiling far above what the thrusters need: 30 particles a second living about 0.3 seconds
  // keeps roughly 9 alive at once. A much higher rate or lifetime would run into it.
  s.max_particles = 200;
  s.shape = ParticleShape::Cone;
  s.shape_radius = 0.15f;
  s.shape_angle = 12.0f;
  // Particles are simulated in world space, so those already emitted stay behind as the craft
  // moves on instead of being carried along with it.
  s.simulation_space = SimulationSpace::World;
  auto m = std::make_shared<Material>("FormsFlame", colour);
  m->SetBlend(BlendMode::Additive);
  p.SetMaterial(m);
  return p;
}

// ---------------------------------------------------------------------------------------------------------
// The car.

GameObject& BuildPlayerCar(Scene& scene, GameManager& gm) {
  using T = PlayerFormsTuning;
  // The root holds the body, colliders and controller, while the visible shapes sit on children.
  // Positions below are local to this root, whose origin is at ground level under the middle of
  // the car.
  GameObject& car = scene.CreateObject("CarPlayer");
  car.SetTag("Player");
  RigidBody& body = car.AddComponent<RigidBody>();
  body.SetMass(T::kCarMass);
  body.SetAngularDrag(0.3f);
  // Two volumes, so the body's centre of mass stays at the object's origin near the ground: the car is hard
  // to roll over.
  car.AddComponent<BoxCollider>(Vec3(1.9f, 0.55f, 4.3f)).SetCenter({0.0f, 0.75f, 0.0f});
  // The two boxes repeat the centres and sizes of the Chassis and Cabin shapes, so change them
  // together. The lower one spans y 0.475 to 1.025 and the upper one 1.02 to 1.52, so they overlap
  // slightly and leave no gap.
  car.AddComponent<BoxCollider>(Vec3(1.6f, 0.5f, 2.1f)).SetCenter({0.0f, 1.27f, -0.25f});

  auto paint = FormsPaint("CarPaint", {0.85f, 0.12f, 0.1f, 1.0f});
  auto glass = FormsPaint("CarGlass", {0.15f, 0.22f, 0.3f, 1.0f});
  auto tyre = FormsPaint("CarTyre", {0.08f, 0.08f, 0.08f, 1.0f});
  auto rim = FormsPaint("CarRim", {0.75f, 0.75f, 0.78f, 1.0f});
  // Both brake lights and CarBrakeLights share this one material, so a single colour write
  // switches the pair. Its starting colours equal the unlit ones CarBrakeLights writes, so the
  // first update brings no visible jump.
  auto lamp = FormsPaint("CarBrakeLamp", {0.45f, 0.05f, 0.05f, 1.0f}, {0.25f, 0.0f, 0.0f, 1.0f});
  auto head = FormsPaint("CarHeadLamp", {1.0f, 1.0f, 0.85f, 1.0f}, {0.8f, 0.8f, 0.6f, 1.0f});

  GameObject& shell = FormsChild(scene, car, "CarBody", Vec3(0.0f));
  FormsShape(scene, shell, "Chassis", PrimitiveType::Box, {0.0f, 0.75f, 0.0f}, {1.9f, 0.55f, 4.3f}, paint);
  FormsShape(scene, shell, "Cabin", PrimitiveType::Box, {0.0f, 1.27f, -0.25f}, {1.6f, 0.5f, 2.1f}, glass);
  FormsShape(scene, shell, "Roof", PrimitiveType::Box, {0.0f, 1.54f, -0.3f}, {1.62f, 0.06f, 1.9f}, paint);
  FormsShape(scene, shell, "Spoiler", PrimitiveType::Box, {0.0f, 1.2f, -2.05f}, {1.8f, 0.06f, 0.35f}, paint);
  for (float side : {-1.0f, 1.0f}) {
    FormsShape(scene, shell, side < 0 ? "BrakeLightL" : "BrakeLightR", PrimitiveType::Box,
               {0.65f * side, 0.85f, -2.16f}, {0.4f, 0.14f, 0.04f}, lamp);
    FormsShape(scene, shell, side < 0 ? "HeadLightL" : "HeadLightR", PrimitiveType::Box, {0.65f * side, 0.82f, 2.16f},
               {0.38f, 0.14f, 0.04f}, head);
  }

  // The controller is created before the wheels because the loop below appends one entry to its
  // list for each wheel, in the order of the table.
  VehicleController& controller = car.AddComponent<VehicleController>();
  const float half_base = T::kCarWheelBase * 0.5f;
  const float half_track = T::kCarTrack * 0.5f;
  // Wheel mounts in car space: negative x is left and positive z is front. They are derived from
  // the tuning's wheel base and track, so changing those moves the visible wheels and the
  // controller's mounts together.
  const struct {
    const char* name;
    Vec3 at;
    bool front;
  } wheels[] = {{"WheelFL", {-half_track, 0.75f, half_base}, true},
                {"WheelFR", {half_track, 0.75f, half_base}, true},
                {"WheelRL", {-half_track, 0.75f, -half_base}, false},
                {"WheelRR", {half_track, 0.75f, -half_base}, false}};
  for (const auto& w : wheels) {
    // The visible wheel starts 0.45 below its mount: a mount at y 0.75 puts the pivot at y 0.30.
    // The pivot itself stays unscaled and unrotated, leaving the tyre's axle turn on the shape
    // below it.
    GameObject& pivot = FormsChild(scene, car, w.name, w.at - Vec3(0.0f, 0.45f, 0.0f));
    // A cylinder lies along its own y; turned onto the axle it rolls about x.
    FormsShape(scene, pivot, "Tyre", PrimitiveType::Cylinder, Vec3(0.0f), {0.84f, 0.15f, 0.84f}, tyre,
               {0.0f, 0.0f, 90.0f});
    // The rim is a flat bar across the wheel, 0.5 by 0.12, and not round, so the wheel's spin can
    // be seen.
    FormsShape(scene, pivot, "Rim", PrimitiveType::Box, Vec3(0.0f), {0.32f, 0.5f, 0.12f}, rim);
    // The controller receives the mount point and the pivot's transform, not the tyre's. Tyre and
    // rim are children of that pivot, so they follow whatever it does.
    controller.wheels.push_back({w.at, w.front, true, FormsTransformRef(pivot)});
  }
  CarBrakeLights& lights = car.AddComponent<CarBrakeLights>();
  lights.car = RefOf(controller);
  lights.lamp = lamp;

  AddCarGear(scene, car, controller, gm);
  // The layer is set after the shapes, wheels and gear have been added, because the call covers
  // the children present at that moment. Parts added under the car later need their layer set
  // separately.
  car.SetLayerRecursively(kPlayerLayer);
  return car;
}

// ---------------------------------------------------------------------------------------------------------
// The flying car.

GameObject& BuildPlayerFlyingCar(Scene& scene, GameObject& robot) {
  using T = PlayerFormsTuning;
  // A craft that stays up without lift: gravity is off, so it does not sink at zero speed, and
  // rotation is frozen in the body, so collisions cannot set it spinning.
  GameObject& craft = scene.CreateObject("FlyingCarPlayer");
  craft.SetTag("Player");
  RigidBody& body = craft.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetConstraints(BodyConstraints::FreezeRotation);
  craft.AddComponent<BoxCollider>(Vec3(2.0f, 0.9f, 4.4f)).SetCenter({0.0f, 0.0f, 0.0f});

  auto paint = FormsPaint("FlyingCarPaint", {0.15f, 0.55f, 0.9f, 1.0f});
  auto trim = FormsPaint("FlyingCarTrim", {0.9f, 0.9f, 0.95f, 1.0f});
  auto glass = FormsPaint("FlyingCarGlass", {0.1f, 0.15f, 0.25f, 1.0f});
  auto glow = FormsPaint("FlyingCarThrusterGlow", {0.3f, 0.9f, 1.0f, 1.0f}, {0.3f, 0.9f, 1.0f, 1.0f});
  GameObject& shell = FormsChild(scene, craft, "FlyingCarBody", Vec3(0.0f));
  FormsShape(scene, shell, "Hull", PrimitiveType::Box, Vec3(0.0f), {1.9f, 0.5f, 4.4f}, paint);
  FormsShape(scene, shell, "Canopy", PrimitiveType::Sphere, {0.0f, 0.35f, 0.2f}, {1.4f, 0.6f, 2.2f}, glass);
  FormsShape(scene, shell, "Nose", PrimitiveType::Box, {0.0f, -0.05f, 2.35f}, {1.4f, 0.3f, 0.5f}, trim);
  FormsShape(scene, shell, "Fin", PrimitiveType::Box, {0.0f, 0.55f, -1.9f}, {0.1f, 0.7f, 0.7f}, trim);
  for (float side : {-1.0f, 1.0f})
    for (float end : {-1.0f, 1.0f}) {
      // Positive end is the front and negative side the left, so end 1 with side -1 gives
      // "ThrusterFL" and its flame "ThrusterFLFlame".
      const std::string name = std::string("Thruster") + (end > 0 ? "F" : "R") + (side < 0 ? "L" : "R");
      GameObject& pod = FormsShape(scene, shell, name.c_str(), PrimitiveType::Cylinder,
                                   {1.25f * side, -0.1f, 1.4f * end}, {0.8f, 0.18f, 0.8f}, trim);
      // Values here are in the pod's scaled space. With a pod scale of {0.8, 0.18, 0.8}, the
      // offset of -0.6 becomes about -0.11 and the glow ends up 0.64 wide, just below the pod's
      // middle.
      FormsShape(scene, pod, "Glow", PrimitiveType::Cylinder, {0.0f, -0.6f, 0.0f}, {0.8f, 0.3f, 0.8f}, glow);
      // The flame hangs from the shell and not from the pod, so the pod's uneven scale does not
      // reach it. That is why its position repeats the pod's x and z.
      GameObject& flame = FormsChild(scene, shell, (name + "Flame").c_str(), {1.25f * side, -0.35f, 1.4f * end});
      // A quarter turn about x points the object's local z axis straight down.
      flame.GetTransform().SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
      FormsParticles(flame, {0.4f, 0.85f, 1.0f, 0.9f}, 30.0f, 0.35f, 4.0f, 0.3f);
    }

  FlightSystem& flight = craft.AddComponent<FlightSystem>();
  // The starting attitude is read from here when the craft is switched on. The change has already turned
  // the craft to the old form's heading, so it reads its own: the robot's would be stale after the car.
  flight.playerRobot = FormsTransformRef(craft);
  (void)robot;
  flight.SpeedMax = T::kFlyingCarSpeedMax;
  flight.settingSpeed = T::kFlyingCarCruise;
  flight.MoveSpeed = 0.0f;
  flight.Speed = 0.0f;  // a craft switched on with the stick released hovers from its first step
  flight.SpeedPitch = T::kFlyingCarPitchRate;
  flight.SpeedRoll = T::kFlyingCarRollRate;
  // Pitch and roll ease back toward level, so a held stick climbs or banks instead of looping.
  flight.SimpleControl = true;
  flight.FixedX = true;
  flight.FixedZ = true;
  // The flight component starts disabled, so activating the craft is not enough to fly it; it has
  // to be enabled as well. FlyingCarBoost checks the same state and ignores "Nitro" until then.
  flight.SetEnabled(false);
  craft.AddComponent<FlyingCarBoost>().flight = RefOf(flight);
  craft.SetLayerRecursively(kPlayerLayer);
  return craft;
}

// ---------------------------------------------------------------------------------------------------------
// The horse.

std::shared_ptr<AnimatorController> BuildHorseController() {
  // An empty curve fills the axis slots that a clip has no keys for.
  const AnimationCurve none;
  auto keys = [](std::initializer_list<Keyframe> k) { return AnimationCurve(k); };
  // Bone names in these clips are the names of the child objects made in BuildPlayerHorse ("Body",
  // "Neck", "LegFL" and so on). Renaming one there without changing it here would leave the clip
  // without its target.
  auto stand = AnimationClip::Create("HorseStand", 2.0f, true);
  stand->SetBoneRotation("Neck", keys({{0.0f, -30.0f}, {0.5f, -26.0f}, {1.0f, -30.0f}}), none, none);
  // Builds a looping gait in which diagonal legs move together: front left with rear right, front
  // right with rear left. With a swing of 30 the first pair goes 30, -30, 30 while the other goes
  // -30, 30, -30. First and last keys are equal, so the loop closes without a jerk.
  auto gallop = [&](const char* name, float length, float swing) {
    auto clip = AnimationClip::Create(name, length, true);
    const AnimationCurve a = keys({{0.0f, swing}, {0.5f, -swing}, {1.0f, swing}});
    const AnimationCurve b = keys({{0.0f, -swing}, {0.5f, swing}, {1.0f, -swing}});
    clip->SetBoneRotation("LegFL", a, none, none);
    clip->SetBoneRotation("LegRR", a, none, none);
    clip->SetBoneRotation("LegFR", b, none, none);
    clip->SetBoneRotation("LegRL", b, none, none);
    clip->SetBoneRotation("Neck", keys({{0.0f, -35.0f}, {0.5f, -25.0f}, {1.0f, -35.0f}}), none, none);
    return clip;
  };
  auto movement = gallop("HorseMovement", 0.6f, 30.0f);
  auto fastrun = gallop("HorseFastRun", 0.4f, 45.0f);
  auto jump = AnimationClip::Create("HorseJump", 0.8f, false);
  jump->SetBoneRotation("Body", keys({{0.0f, 0.0f}, {0.3f, -25.0f}, {0.7f, 10.0f}, {1.0f, 0.0f}}), none, none);
  // The height starts and ends at 1.7, the local y at which BuildPlayerHorse places "Body"; the
  // two must agree or the horse would snap when the clip begins or ends. The peak of 3.2 lifts the
  // visible body by 1.5, but not the collider, which sits on the root.
  jump->SetBonePosition("Body", none, keys({{0.0f, 1.7f}, {0.4f, 3.2f}, {1.0f, 1.7f}}), none);
  auto both = AnimationClip::Create("HorseJumpBothLegs", 0.9f, false);
  both->SetBoneRotation("Body", keys({{0.0f, 0.0f}, {0.4f, -40.0f}, {0.75f, 5.0f}, {1.0f, 0.0f}}), none, none);
  // The front legs are back at 0 by key 0.75, the moment the body dips to 5 degrees, and the body
  // settles level after that.
  both->SetBoneRotation("LegFL", keys({{0.0f, 0.0f}, {0.4f, -70.0f}, {0.75f, 0.0f}}), none, none);
  both->SetBoneRotation("LegFR", keys({{0.0f, 0.0f}, {0.4f, -70.0f}, {0.75f, 0.0f}}), none, none);
  auto action = AnimationClip::Create("HorseAction", 0.7f, false);
  action->SetBoneRotation("Neck", keys({{0.0f, -30.0f}, {0.4f, 20.0f}, {1.0f, -30.0f}}), none, none);
  action->SetBoneRotation("LegRL", keys({{0.0f, 0.0f}, {0.4f, 60.0f}, {1.0f, 0.0f}}), none, none);
  action->SetBoneRotation("LegRR", keys({{0.0f, 0.0f}, {0.4f, 60.0f}, {1.0f, 0.0f}}), none, none);
  auto death = AnimationClip::Create("HorseDeath", 1.2f, false);
  // The body rolls 85 degrees about z and the clip does not loop or return, so it ends with the
  // horse on its side.
  death->SetBoneRotation("Body", none, none, keys({{0.0f, 0.0f}, {1.0f, 85.0f}}));

  auto controller = AnimatorController::Create("Horse");
  // "Speed" chooses between standing and moving. "Action" and "Death" are triggers used by the
  // any-state transitions at the end.
  controller->AddFloat("Speed").AddTrigger("Action").AddTrigger("Death");
  AnimatorControllerLayer& base = controller->AddLayer("Base");
  // Both directions use the same threshold with strict comparisons: at 0.6 a standing horse starts
  // to move, at 0.4 a moving one stops, and at exactly 0.5 it stays in the state it is in.
  base.AddState("Stand", stand).AddTransition("Movement").Greater("Speed", 0.5f).WithFixedDuration(0.15f);
  base.AddState("Movement", movement).AddTransition("Stand").Less("Speed", 0.5f).WithFixedDuration(0.2f);
  // No transition in this controller leads to "fastrun", "Jump" or "JumpBothLegs", so they can be
  // entered only by asking for the state by name. Those names are therefore part of the contract
  // with the code that plays them. "fastrun" also has no exit on "Speed", so leaving it normally
  // takes another such request.
  base.AddState("fastrun", fastrun);
  // One-shot states play to their end and then go to "Movement", whatever the speed. If the horse
  // is not moving by then, the "Speed" test there carries it on to "Stand".
  base.AddState("Jump", jump).AddTransition("Movement").WithExitTime(1.0f).WithFixedDuration(0.1f);
  base.AddState("JumpBothLegs", both).AddTransition("Movement").WithExitTime(1.0f).WithFixedDuration(0.1f);
  base.AddState("Action", action).AddTransition("Movement").WithExitTime(1.0f).WithFixedDuration(0.1f);
  base.AddState("Death", death);
  base.AddAnyStateTransition("Action").If("Action").WithFixedDuration(0.1f);
  base.AddAnyStateTransition("Death").If("Death").WithFixedDuration(0.1f);
  return controller;
}

GameObject& BuildPlayerHorse(Scene& scene) {
  using T = PlayerFormsTuning;
  // The horse's root keeps the physics and scripts while the nested parts exist to be posed by
  // clips: legs, neck and tail hang from "Body", so turning that one child tilts the whole visible
  // horse. Frozen rotation keeps the tall collider from toppling.
  GameObject& horse = scene.CreateObject("HorseModel");
  horse.SetTag("Player");
  RigidBody& body = horse.AddComponent<RigidBody>();
  body.SetMass(600.0f);
  body.SetConstraints(BodyConstraints::FreezeRotation);
  // From the hooves to the back, so the horse stands on its feet.
  horse.AddComponent<BoxCollider>(Vec3(1.2f, 2.5f, 3.0f)).SetCenter({0.0f, 1.3f, 0.0f});

  auto coat = FormsPaint("HorseCoat", {0.45f, 0.28f, 0.15f, 1.0f});
  auto mane = FormsPaint("HorseMane", {0.12f, 0.08f, 0.05f, 1.0f});
  auto hoof = FormsPaint("HorseHoof", {0.1f, 0.1f, 0.1f, 1.0f});
  // Heights add up through the parents. The barrel's top is at 1.7 + 0.3 + 0.5 = 2.5 and a hoof's
  // underside at 1.7 - 0.1 - 1.52 - 0.07 = 0.01, which fits the collider's span of 0.05 to 2.55.
  GameObject& torso = FormsChild(scene, horse, "Body", {0.0f, 1.7f, 0.0f});
  FormsShape(scene, torso, "Barrel", PrimitiveType::Box, {0.0f, 0.3f, 0.0f}, {1.0f, 1.0f, 2.6f}, coat);
  GameObject& neck = FormsChild(scene, torso, "Neck", {0.0f, 0.6f, 1.2f});
  FormsShape(scene, neck, "NeckShape", PrimitiveType::Box, {0.0f, 0.55f, 0.0f}, {0.5f, 1.2f, 0.55f}, coat);
  FormsShape(scene, neck, "Mane", PrimitiveType::Box, {0.0f, 0.6f, -0.3f}, {0.12f, 1.1f, 0.15f}, mane);
  FormsShape(scene, neck, "Head", PrimitiveType::Box, {0.0f, 1.15f, 0.35f}, {0.45f, 0.45f, 0.9f}, coat);
  FormsShape(scene, torso, "Tail", PrimitiveType::Box, {0.0f, 0.3f, -1.45f}, {0.15f, 0.9f, 0.15f}, mane,
             {30.0f, 0.0f, 0.0f});
  for (const auto& [name, x, z] : {std::tuple{"LegFL", -0.35f, 1.0f}, std::tuple{"LegFR", 0.35f, 1.0f},
                                   std::tuple{"LegRL", -0.35f, -1.0f}, std::tuple{"LegRR", 0.35f, -1.0f}}) {
    GameObject& leg = FormsChild(scene, torso, name, {x, -0.1f, z});
    // The shape is 1.5 long and centred 0.75 below the leg object, which puts its top at the leg's
    // origin. Rotating the leg therefore swings it from the hip and not about its middle.
    FormsShape(scene, leg, "LegShape", PrimitiveType::Box, {0.0f, -0.75f, 0.0f}, {0.25f, 1.5f, 0.3f}, coat);
    FormsShape(scene, leg, "Hoof", PrimitiveType::Box, {0.0f, -1.52f, 0.03f}, {0.28f, 0.14f, 0.34f}, hoof);
  }

  Animator& animator = horse.AddComponent<Animator>(BuildHorseController());
  // Playing a clip does not move the horse object itself; the clips pose "Body" and the parts
  // under it.
  animator.SetApplyRootMotion(false);
  horse.AddComponent<AudioSource>();
  BullController& bull = horse.AddComponent<BullController>();
  bull.speed = T::kHorseSpeed;
  bull.turnSpeed = T::kHorseTurnSpeed;
  bull.animator = RefOf(animator);
  bull.JumpSound = HorseJumpSound();
  bull.AttackSound = HorseStompSound();

  // The stomp's damage volume: a trigger sphere of radius 3 centred 2 units ahead, so it reaches
  // from 1 unit behind the horse's origin to 5 in front.
  GameObject& stomp = FormsChild(scene, horse, "Smashollider", {0.0f, 0.8f, 2.0f});
  stomp.SetTag("SmashCollider");
  stomp.AddComponent<SphereCollider>(3.0f).SetTrigger(true);
  stomp.AddComponent<SmashCollider>().SmashDamage = 60;
  stomp.AddComponent<HideAfterSeconds>().seconds = 0.6f;
  // The volume waits switched off. Activating it starts HideAfterSeconds, which switches it off
  // again after 0.6 seconds, so whatever shows it does not have to hide it.
  stomp.SetActive(false);
  bull.Smashollider = stomp.GetRef();
  horse.SetLayerRecursively(kPlayerLayer);
  return horse;
}

// ---------------------------------------------------------------------------------------------------------
// Panels and button groups.

RectTransform& FormsRect(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  // Both anchors are the same point, so the size is absolute and the position is the distance from
  // that anchor to the rectangle's centre. A 92 by 92 button at {-80, 80} from the bottom right
  // corner covers 34 to 126 units from the right and bottom edges.
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

void FormsCaption(Scene& scene, GameObject& o, const std::string& caption, Vec4 colour) {
  GameObject& label = scene.CreateObject((o.Name() + "Label").c_str(), &o.GetTransform());
  label.AddComponent<RectTransform>().Stretch();
  Text& t = label.AddComponent<Text>();
  t.SetText(caption);
  t.SetFontSize(18.0f);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor(colour);
  // The label fills its parent, so it must not catch touches meant for the control underneath.
  t.SetRaycastTarget(false);
}

// A layer covers the whole parent, so the corner anchors of its children refer to the corners of
// the control area. One that is not shown can still be filled while inactive.
GameObject& FormsLayer(Scene& scene, const char* name, GameObject& parent, bool shown) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  if (!shown) o.SetActive(false);
  return o;
}

// A held on-screen control writing a virtual button (the same name the keys drive).
void FormsHoldButton(Scene& scene, GameObject& panel, const char* name, const char* virtual_button, Vec2 position,
                     const char* caption) {
  GameObject& o = scene.CreateObject(name, &panel.GetTransform());
  FormsRect(o, {1.0f, 0.0f}, position, {92.0f, 92.0f});
  o.AddComponent<Image>().SetColor({0.85f, 0.88f, 0.95f, 0.8f});
  o.AddComponent<TouchButton>().SetButtonName(virtual_button);
  FormsCaption(scene, o, caption, {0.08f, 0.10f, 0.16f, 1.0f});
}

void FormsStick(Scene& scene, GameObject& panel, const char* name) {
  GameObject& stick = scene.CreateObject(name, &panel.GetTransform());
  // Centred 150 units in from the bottom left corner and 200 wide, the stick covers 50 to 250 on
  // both axes.
  FormsRect(stick, {0.0f, 0.0f}, {150.0f, 150.0f}, {200.0f, 200.0f});
  stick.AddComponent<Image>().SetColor({1.0f, 1.0f, 1.0f, 0.2f});
  Joystick& joystick = stick.AddComponent<Joystick>();
  GameObject& handle = scene.CreateObject((std::string(name) + "Handle").c_str(), &stick.GetTransform());
  RectTransform& handle_rect = FormsRect(handle, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
  Image& knob = handle.AddComponent<Image>();
  knob.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
  // The knob ignores touches so that a press on it reaches the stick's own image, which carries
  // the Joystick.
  knob.SetRaycastTarget(false);
  // The handle is passed as a plain pointer, so it must exist as long as the stick does; being the
  // stick's child keeps the two together.
  joystick.SetHandle(&handle_rect);
}

// Describes one transformation button through pointers to GameManager members, so one builder
// serves all groups. Leaving out video means the button calls the change directly. FormsGroup
// tests video alone before reading both, so video and render must be given together.
struct FormsButtonSpec {
  const char* name;
  const char* key;  // virtual button of its desktop key
  const char* caption;
  void (GameManager::*change)();
  Ref<GameObject> GameManager::*video = nullptr;  // the clip played first while videos are on
  Ref<GameObject> GameManager::*render = nullptr;
};

// A group of transformation buttons down the left, under the gun window (the right holds the powers and
// the vehicles' own controls); each button starts one change.
GameObject& FormsGroup(Scene& scene, GameManager& gm, GameObject& parent, const char* name, bool shown,
                       std::initializer_list<FormsButtonSpec> buttons) {
  GameObject& group = FormsLayer(scene, name, parent, shown);
  // Offsets run down from the top left corner. Buttons 52 high at steps of 62 leave gaps of 10, so
  // three of them are centred at -272, -334 and -396.
  float y = -272.0f;
  for (const FormsButtonSpec& def : buttons) {
    GameObject& o = scene.CreateObject(def.name, &group.GetTransform());
    FormsRect(o, {0.0f, 1.0f}, {99.0f, y}, {150.0f, 52.0f});
    o.AddComponent<Image>().SetColor({0.2f, 0.75f, 0.95f, 0.9f});
    Button& button = o.AddComponent<Button>();
    if (def.video) {
      TransformationVideoButton& clip = o.AddComponent<TransformationVideoButton>();
      clip.change = def.change;
      // The references are read from GameManager now, while the button is being built. A clip
      // assigned to GameManager afterwards would not reach this button.
      clip.video = gm.*def.video;
      clip.render = gm.*def.render;
      button.AddListener(&clip, &TransformationVideoButton::Begin);
    } else {
      // The listener is bound to this GameManager's address, so it has to outlive the button.
      button.AddListener(&gm, def.change);
    }
    // Several groups reuse a key name for different changes: "ToRobot" appears in the car, flying
    // car and horse groups, and starts from a different form in each.
    o.AddComponent<HudShortcut>().buttonName = def.key;
    FormsCaption(scene, o, def.caption, {1.0f, 1.0f, 1.0f, 1.0f});
    y -= 62.0f;
  }
  return group;
}

// Without an AllControls object nothing is built, and the panel and group references in
// GameManager stay as they were. The component lookups below are dereferenced without a check, so
// the car and horse must already have their controllers.
void BuildFormPanels(Scene& scene, GameManager& gm, GameObject& car, GameObject& craft, GameObject& horse) {
  GameObject* all = gm.AllControls.Get();
  if (!all) return;
  // Car: stick or W/S/A/D, pedals, nitro, handbrake and the weapons.
  GameObject& car_panel = FormsLayer(scene, "CarControls", *all, false);
  VehicleControls& pedals = car_panel.AddComponent<VehicleControls>();
  pedals.carController = RefOf(*car.GetComponent<VehicleController>());
  AddCarPanelButtons(car_panel, car);
  FormsStick(scene, car_panel, "CarJoystick");
  FormsHoldButton(scene, car_panel, "GasButton", "CarGas", {-80.0f, 80.0f}, "GAS");
  FormsHoldButton(scene, car_panel, "BrakeButton", "CarBrake", {-185.0f, 70.0f}, "BRAKE");
  FormsHoldButton(scene, car_panel, "NitroButton", "Nitro", {-80.0f, 185.0f}, "NITRO");
  FormsHoldButton(scene, car_panel, "HandbrakeButton", "Handbrake", {-290.0f, 60.0f}, "HAND");
  FormsHoldButton(scene, car_panel, "MachineGunButton", "MachineGunFire", {-185.0f, 175.0f}, "GUNS");
  FormsHoldButton(scene, car_panel, "MissileButton", "MissileFire", {-80.0f, 290.0f}, "MISSILE");
  FormsHoldButton(scene, car_panel, "FireBallButton", "CarFireBall", {-185.0f, 280.0f}, "FIREBALL");
  FormsHoldButton(scene, car_panel, "RadioButton", "CarRadio", {-290.0f, 165.0f}, "RADIO");
  gm.CarControls = car_panel.GetRef();

  GameObject& fly_panel = FormsLayer(scene, "FlyingCarControls", *all, false);
  FormsStick(scene, fly_panel, "FlyingCarJoystick");
  // This writes the same "Nitro" button as the car's panel; here FlyingCarBoost picks it up.
  FormsHoldButton(scene, fly_panel, "BoostButton", "Nitro", {-80.0f, 80.0f}, "BOOST");
  gm.FlyingCarControls = fly_panel.GetRef();

  GameObject& horse_panel = FormsLayer(scene, "HorseControls", *all, false);
  horse_panel.AddComponent<BullButtons>().bull = RefOf(*horse.GetComponent<BullController>());
  FormsStick(scene, horse_panel, "HorseJoystick");
  // These four names must match the ones BullButtons polls. Run is the one where release matters
  // too, since letting go ends the run.
  FormsHoldButton(scene, horse_panel, "AttackBullButton", "HorseAction", {-80.0f, 80.0f}, "KICK");
  FormsHoldButton(scene, horse_panel, "JumpBullButton", "HorseJump", {-185.0f, 70.0f}, "JUMP");
  FormsHoldButton(scene, horse_panel, "StompBullButton", "HorseStomp", {-80.0f, 185.0f}, "STOMP");
  FormsHoldButton(scene, horse_panel, "RunBullButton", "HorseRun", {-185.0f, 175.0f}, "RUN");
  gm.HorseControls = horse_panel.GetRef();
  (void)craft;

  using G = GameManager;
  const FormsButtonSpec to_robot_from_car{"ToRobotButton", "ToRobot", "ROBOT [F5]", &G::TransformCarToRobot,
                                          &G::Car2RobotVideo, &G::Car2RobotRender};
  // The robot's group is the one that starts shown, as the other three forms begin switched off.
  // Clips are given for changes between robot and car and between robot and horse, in both
  // directions; the others happen directly.
  gm.RobotTransformationButtons =
      FormsGroup(scene, gm, *all, "RobotTransformationButtons", true,
                 {{"ToCarButton", "ToCar", "CAR [F6]", &G::TransformRobotToCar, &G::Robot2CarVideo, &G::Robot2CarRender},
                  {"ToFlyingCarButton", "ToFlyingCar", "FLYING CAR [F7]", &G::TransformRobotToFlyingCar},
                  {"ToHorseButton", "ToHorse", "HORSE [F8]", &G::TransformRobotToHorse, &G::Robot2HorseVideo,
                   &G::Robot2HorseRender}})
          .GetRef();
  gm.CarTransformationButtons =
      FormsGroup(scene, gm, *all, "CarTransformationButtons", false,
                 {to_robot_from_car,
                  {"ToFlyingCarButton", "ToFlyingCar", "FLYING CAR [F7]", &G::TransformCarToFlyingCar},
                  {"ToHorseButton", "ToHorse", "HORSE [F8]", &G::TransformCarToHorse}})
          .GetRef();
  gm.FlyingCarTransformationButtons =
      FormsGroup(scene, gm, *all, "FlyingCarTransformationButtons", false,
                 {{"ToRobotButton", "ToRobot", "ROBOT [F5]", &G::TransformFlyingCarToRobot},
                  {"ToCarButton", "ToCar", "CAR [F6]", &G::TransformFlyingCarToCar},
                  {"ToHorseButton", "ToHorse", "HORSE [F8]", &G::TransformFlyingCarToHorse}})
          .GetRef();
  // Despite the field's name, this group belongs to the horse: its buttons call the changes that
  // start from the horse.
  gm.PantharTransformationButtons =
      FormsGroup(scene, gm, *all, "PantharTransformationButtons", false,
                 {{"ToRobotButton", "ToRobot", "ROBOT [F5]", &G::TransformHorseToRobot, &G::Horse2RobotVideo,
                   &G::Horse2RobotRender},
                  {"ToCarButton", "ToCar", "CAR [F6]", &G::TransformHorseToCar},
                  {"ToFlyingCarButton", "ToFlyingCar", "FLYING CAR [F7]", &G::TransformHorseToFlyingCar}})
          .GetRef();
}

// A single puff of sparks for a change of form: emission over time is zero, and one burst at time
// 0 releases them all.
GameObject& BuildTransformationParticles(Scene& scene) {
  GameObject& o = scene.CreateObject("TransformationParticles");
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  ParticleSettings& s = p.Settings();
  s.looping = false;
  s.duration = 1.0f;
  s.play_on_enable = true;
  s.start_lifetime = 0.8f;
  s.lifetime_variation = 0.3f;
  s.start_speed = 7.0f;
  s.speed_variation = 0.5f;
  s.start_size = 1.2f;
  s.end_size = 0.2f;
  s.start_color = {0.5f, 0.9f, 1.0f, 1.0f};
  s.end_color = {1.0f, 1.0f, 1.0f, 0.0f};
  s.rate_over_time = 0.0f;
  s.bursts = {ParticleBurst{0.0f, 90}};
  // The limit equals the burst's 90, so a larger burst needs a larger limit or the extra sparks
  // would be lost.
  s.max_particles = 90;
  s.shape = ParticleShape::Sphere;
  s.shape_radius = 1.5f;
  s.simulation_space = SimulationSpace::World;
  auto m = std::make_shared<Material>("TransformationSpark", s.start_color);
  m->SetBlend(BlendMode::Additive);
  p.SetMaterial(m);
  // Kept off until needed. Because the effect plays on enable, activating the object is what fires
  // it, and it has to be switched off before it can fire that way again.
  o.SetActive(false);
  return o;
}

}  // namespace

// Entry point, to be called once the robot has been placed and GameManager has its AllControls
// object, since both are read here.
void AddPlayerForms(Scene& scene, GameManager& gm, GameObject& robot) {
  GameObject& car = BuildPlayerCar(scene, gm);
  GameObject& craft = BuildPlayerFlyingCar(scene, robot);
  GameObject& horse = BuildPlayerHorse(scene);
  // The forms start where the robot stands; their heading is not copied here.
  for (GameObject* form : {&car, &craft, &horse}) form->GetTransform().SetPosition(robot.GetTransform().Position());

  // The car's camera: the chase rig moves, its camera sits on a child.
  GameObject& car_rig = scene.CreateObject("CarCamera");
  VehicleCamera& chase = car_rig.AddComponent<VehicleCamera>();
  chase.playerCar = FormsTransformRef(car);
  chase.cullingLayer = kFormsCameraWalls;
  AddCarCameraBoost(car_rig, car);
  // The chase component drives the rig, and the camera follows as its child. This leaves the
  // child's local transform free for offsets that the chase does not overwrite.
  FormsCamera(scene, "CarCameraView", &car_rig);

  GameObject& fly_camera = FormsCamera(scene, "FlyingCarCamera");
  FlightView& view = fly_camera.AddComponent<FlightView>();
  view.Target = craft.GetRef();
  view.CameraDistanceVector = Vec3(10.0f, 0.35f, 12.0f);

  GameObject& horse_camera = FormsCamera(scene, "HorseCam");
  // Unlike the car, the horse has its chase component on the camera object itself, with its own
  // distance and heights in place of the component's defaults.
  VehicleCamera& follow = horse_camera.AddComponent<VehicleCamera>();
  follow.playerCar = FormsTransformRef(horse);
  follow.TPSDistance = 9.0f;
  follow.TPSHeight = 4.5f;
  follow.TPSLookHeight = 2.0f;
  follow.cullingLayer = kFormsCameraWalls;

  // Everything is switched off only after it has been fully put together. The car's camera view is
  // not listed because it goes off with its rig.
  for (GameObject* o : {&car, &craft, &horse, &car_rig, &fly_camera, &horse_camera}) o->SetActive(false);

  gm.CarPlayer = car.GetRef();
  // Some objects fill two GameManager fields: the car here, and the car rig and flying camera
  // below. Replacing one of them means updating both fields.
  gm.CarPlayerForActivation = car.GetRef();
  gm.FlyingCarPlayer = craft.GetRef();
  gm.HorseModel = horse.GetRef();
  gm.CarCamera = car_rig.GetRef();
  gm.NewCarCamera = car_rig.GetRef();
  gm.FlyingCarCamera = fly_camera.GetRef();
  gm.FlyingCamera = fly_camera.GetRef();
  gm.HorseCam = horse_camera.GetRef();
  gm.TransformationParticles = BuildTransformationParticles(scene).GetRef();
  // This must run before the panels are built, because the transformation buttons copy their clip
  // references from GameManager at that point.
  AddTransformationVideos(scene, gm);
  BuildFormPanels(scene, gm, car, craft, horse);
}

}  // namespace mc
