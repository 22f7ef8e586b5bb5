// The police content: policemen, the police car and its transformer, the tank and helicopter bodies, built
// from simple shapes, and their placement around the player's start.
#include "content/enemies/PoliceVehicles.h"
#include "content/common/ShapeKit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "city/EnemyHelicopterAI.h"
#include "city/EnemyTankAI.h"
#include "city/PoliceCarAI.h"
#include "city/PoliceCarHealth.h"
#include "city/Rotator.h"
#include "content/city/CityGenerator.h"
#include "content/enemies/Soldier.h"
#include "content/enemies/Turrets.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registries.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

using namespace police;

constexpr float kPoliceLightPeriod = 0.25f;  // seconds each colour of the light bar is lit

// The light bar: red and blue lit in turn while the car is out.
class PoliceLightBar : public Component {
 public:
  Ref<GameObject> Red, Blue;
  void OnUpdate() override {
    elapsed_ += GetTime().DeltaTime();
    // Whole periods are counted and even ones are red: 0.3 s is one period, so blue, and 0.6 s is
    // two, so red.
    const bool red = static_cast<int>(elapsed_ / kPoliceLightPeriod) % 2 == 0;
    if (red != red_) {
      red_ = red;
      SetActiveIfPresent(Red, red);
      SetActiveIfPresent(Blue, !red);
    }
  }

 private:
  float elapsed_ = 0.0f;
  // Starts false although the first period is red, so the first update sees a change and switches
  // the blue lamp off; both lamps are built lit.
  bool red_ = false;
};

// The tank's and helicopter's chase over the navigation mesh to the active player body, standing off at the
// agent's stopping distance.
class PoliceVehicleChase : public Component {
 public:
  // Plans a route to the player only when there is none, the old one was lost, or the player has
  // moved far enough, instead of asking for a new path each frame.
  void OnUpdate() override {
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    GameManager* gm = GameManager::Instance.Get();
    GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
    if (!agent || !agent->Enabled() || !player || !agent->IsOnNavMesh()) return;
    const Vec3 target = player->GetTransform().Position();
    // A path still being computed does not count as lost; otherwise the request would be repeated
    // until it was answered.
    const bool lost = !agent->HasPath() && !agent->PathPending();
    // Measured from the player's position at the last plan, not from the last frame, so slow
    // movement adds up: three moves of 0.4 m in one direction make 1.2 m and bring a new plan.
    if (planned_ && !lost && Distance(target, planned_for_) < 1.0f) return;
    Vec3 point = target;
    // The player may stand off the mesh. The nearest mesh point around him is tried first; failing
    // that, the search is made again under or over him at the vehicle's own height, which serves a
    // player high above the street. If both miss, his raw position is used.
    if (NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>()) {
      if (auto hit = nav->SamplePosition(target, EnemyAIPre::kChaseSnapDistance))
        point = hit->position;
      else if (auto below = nav->SamplePosition(Vec3(target.x, GetTransform().Position().y, target.z),
                                                EnemyAIPre::kChaseReachBelow))
        point = below->position;
    }
    // A refused destination leaves planned_ false, so the next update tries again even if the
    // player has not moved.
    planned_ = agent->SetDestination(point);
    // Keeps the player's own position, not the snapped point, because the distance test above
    // compares it with the player.
    planned_for_ = target;
  }
  // Forgets the plan, so a vehicle that is switched on again asks for a route at once, even if the
  // player stands where he stood before.
  void OnDisable() override { planned_ = false; }

 private:
  bool planned_ = false;
  Vec3 planned_for_{0.0f};
};

// The trace's view of the police: vehicles and policemen out and alive ("police"), the flat distance from the
// player to the nearest police car that is out ("police_car_distance", -1 without one) and the policemen
// engaged and firing at the player ("police_shooting").
class PoliceCensus : public Component {
 public:
  void OnCreate() override {
    StateRegistry& state = GetEngine().State();
    state.Register("police", [this] { return StateValue(static_cast<double>(Count())); }, Life());
    state.Register(
        "police_car_distance",
        [this] {
          // Rounded to a tenth of a metre, so 12.34 is reported as 12.3; the negative "no car"
          // answer goes through as exactly -1.
          const float d = NearestCar();
          return StateValue(d < 0.0f ? -1.0 : static_cast<double>(std::round(d * 10.0f) / 10.0f));
        },
        Life());
    state.Register("police_shooting", [this] { return StateValue(static_cast<double>(Shooting())); }, Life());
  }
  // Returns -1 when there is no active player or no car is found. The same negative value marks
  // "none yet" inside the loop, so the first car is taken whatever its distance.
  float NearestCar() const {
    GameManager* gm = GameManager::Instance.Get();
    GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
    if (!player) return -1.0f;
    const Vec3 at = player->GetTransform().Position();
    float best = -1.0f;
    for (const PoliceCarAI* car : GetEngine().FindAll<PoliceCarAI>()) {
      Vec3 d = car->GetTransform().Position() - at;
      // Height is dropped before measuring, so a player in the air above a car reads as close to
      // it.
      d.y = 0.0f;
      if (best < 0.0f || Length(d) < best) best = Length(d);
    }
    return best;
  }
  int Shooting() const {
    int n = 0;
    for (const EnemyAIPre* ai : GetEngine().FindAll<EnemyAIPre>()) {
      const Animator* animator = ai->GetComponent<Animator>();
      // BuildPoliceman sets PoliceEnemy on the AI of men and robots alike, so this one flag covers
      // both kinds here.
      if (ai->PoliceEnemy && ai->Once && animator && animator->GetBool("Shooting")) ++n;
    }
    return n;
  }
  // Tank and helicopter carry PoliceCarHealth as well, so the first loop covers all the vehicles.
  // Policemen are told from ordinary soldiers by the two flags on their health: a man has
  // PoliceEnemy and a robot PoliceRobotEnemy, so both must be tested.
  int Count() const {
    int n = 0;
    for (const PoliceCarHealth* vehicle : GetEngine().FindAll<PoliceCarHealth>())
      if (!vehicle->IsDead) ++n;
    for (const EnemyHealth* man : GetEngine().FindAll<EnemyHealth>())
      if ((man->PoliceEnemy || man->PoliceRobotEnemy) && !man->Dead) ++n;
    return n;
  }
};

std::shared_ptr<Material> PoliceLamp(const char* name, const Vec4& colour) {
  auto m = KitPaint(name, colour, KitGlow::Emission);
  // Unlit, so the lamp shows its full colour in shadow and at night.
  m->SetLit(false);
  return m;
}

// The vehicles and policemen share these materials. To change the look of one object, give its
// renderer another material, as is done with the wreck paint, and do not edit one of these in
// place.
struct PoliceLooks {
  std::shared_ptr<Material> white = KitPaint("PoliceWhite", {0.92f, 0.93f, 0.95f, 1.0f});
  std::shared_ptr<Material> blue = KitPaint("PoliceBlue", {0.08f, 0.16f, 0.45f, 1.0f});
  std::shared_ptr<Material> navy = KitPaint("PoliceNavy", {0.06f, 0.08f, 0.2f, 1.0f});
  std::shared_ptr<Material> olive = KitPaint("PoliceOlive", {0.25f, 0.3f, 0.22f, 1.0f});
  std::shared_ptr<Material> glass = KitPaint("PoliceGlass", {0.12f, 0.18f, 0.24f, 1.0f});
  std::shared_ptr<Material> tyre = KitPaint("PoliceTyre", {0.05f, 0.05f, 0.05f, 1.0f});
  std::shared_ptr<Material> steel = KitPaint("PoliceSteel", {0.5f, 0.55f, 0.62f, 1.0f});
  std::shared_ptr<Material> wreck = KitPaint("PoliceWreck", {0.07f, 0.06f, 0.05f, 1.0f});
  std::shared_ptr<Material> red = PoliceLamp("PoliceLightRed", {1.0f, 0.08f, 0.05f, 1.0f});
  std::shared_ptr<Material> lamp_blue = PoliceLamp("PoliceLightBlue", {0.1f, 0.35f, 1.0f, 1.0f});
};
const PoliceLooks& PoliceSharedLooks() {
  // Built on the first call rather than at program start, and kept for the rest of the run.
  static const PoliceLooks looks;
  return looks;
}

// Returns the renderer because the body parts are wired into the health as BodyMesh; callers that
// need the object itself go on through Owner().
MeshRenderer& PolicePart(GameObject& parent, const char* name, PrimitiveType type, const Vec3& position,
                         const Vec3& size, const std::shared_ptr<Material>& material) {
  return *KitShape(parent, name, type, position, size, material).GetComponent<MeshRenderer>();
}

// Returns the settings held by the new particle system, so a caller can go on adjusting them, as
// the explosion does.
ParticleSettings& PoliceSmoke(GameObject& o, float rate, float size, float lifetime, const Vec4& colour) {
  return KitParticles(o, KitSmokeSettings(rate, size, lifetime, 1.5f, colour)).Settings();
}

// Light and heavy smoke and the explosion under `parent` at `at`, all hidden; wired into the health.
void PoliceDamageEffects(GameObject& parent, const Vec3& at, PoliceCarHealth& health) {
  GameObject& light = KitChild(parent, "LightSmoke", at);
  PoliceSmoke(light, 8.0f, 0.6f, 1.8f, {0.75f, 0.75f, 0.75f, 0.5f});
  light.SetActive(false);
  GameObject& heavy = KitChild(parent, "HeavySmoke", at);
  PoliceSmoke(heavy, 22.0f, 1.2f, 2.5f, {0.15f, 0.15f, 0.15f, 0.8f});
  heavy.SetActive(false);
  GameObject& explosion = KitChild(parent, "DeathExplosion", at);
  ParticleSettings& fire = PoliceSmoke(explosion, 40.0f, 1.6f, 1.2f, {1.0f, 0.55f, 0.1f, 1.0f});
  // The burst comes on top of the steady 40 a second. With a lifetime of 1.2 s that is about 70 +
  // 48 = 118 particles at once, which the limit of 150 leaves room for.
  fire.bursts = {ParticleBurst{0.0f, 70}};
  fire.start_speed = 3.5f;
  fire.max_particles = 150;
  // The soot is a child of the explosion, so it appears with it and needs no reference of its own.
  PoliceSmoke(KitChild(explosion, "Soot", {0.0f, 1.0f, 0.0f}), 15.0f, 1.5f, 3.0f, {0.1f, 0.1f, 0.1f, 0.8f});
  explosion.SetActive(false);
  health.LightSmoke = light.GetRef();
  health.HeavySmoke = heavy.GetRef();
  health.DeathExplosion = explosion.GetRef();
}

// The trigger sphere on the sense layer, which meets only the player.
GameObject& PoliceRangeSphere(GameObject& parent, const Vec3& at, float radius) {
  // The object's name is part of the wiring: the tank and helicopter mounts look the sphere up by
  // a path ending in this name.
  GameObject& range = KitChild(parent, "EnemyRangeSphere", at);
  range.SetLayer(soldier::kSenseLayer);
  range.AddComponent<SphereCollider>(radius).SetTrigger(true);
  return range;
}

// A police body on the enemy layer, tagged "Police", moved by its agent (a kinematic body).
RigidBody& PoliceBody(GameObject& root, float mass) {
  RegisterSoldierTemplate(root.GetEngine());
  root.SetTag("Police");
  root.SetLayer(soldier::kEnemyLayer);
  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(mass);
  // The agent moves the object, so the body must not be pushed or pulled down by the physics at
  // the same time.
  rigid.SetKinematic(true);
  rigid.SetUseGravity(false);
  return rigid;
}

NavMeshAgent& PoliceAgent(GameObject& root, float speed, float radius, float stopping) {
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.speed = speed;
  agent.acceleration = 10.0f;
  agent.angular_speed = 140.0f;
  agent.radius = radius;
  agent.height = 2.0f;
  // The agent halts this far from its destination, which is what gives the tank and helicopter
  // their stand-off.
  agent.stopping_distance = stopping;
  return agent;
}

// The falling sweep is laid in at 0.6 s, where the rising one ends, and both meet at 980 Hz. The
// fall ends at the 620 Hz the rise starts from, so the 1.2 s clip loops without a jump in pitch.
// It is synthesised once and shared by the cars.
AudioClipPtr PoliceSirenClip() {
  static const AudioClipPtr clip = [] {
    AudioSynth synth;
    AudioClip up = synth.Sweep("SirenUp", Waveform::Triangle, 620.0f, 980.0f, 0.6f, 0.5f);
    AudioClip down = synth.Sweep("SirenDown", Waveform::Triangle, 980.0f, 620.0f, 0.6f, 0.5f);
    return std::make_shared<const AudioClip>(synth.Mix("PoliceSiren", {{&up, 1.0f, 0.0f}, {&down, 1.0f, 0.6f}}));
  }();
  return clip;
}

AnimationCurve PoliceKeys(std::initializer_list<Keyframe> keys) { return AnimationCurve(keys); }

// The clips find their parts by name, so LeftDoor, RightDoor, Hood, Roof and Chassis must match
// the objects made in BuildPoliceCarRoot; renaming one there without changing it here leaves that
// part unanimated.
std::shared_ptr<AnimatorController> BuildPoliceCarController() {
  const AnimationCurve none;
  const AnimationCurve shut = AnimationCurve::Constant(0.0f);
  auto drive = AnimationClip::Create("PoliceCarDrive", 1.0f, true);
  // Driving holds both doors at zero rather than leaving them alone, so a car that returns to this
  // state has them closed again.
  drive->SetBoneRotation("LeftDoor", none, shut, none).SetBoneRotation("RightDoor", none, shut, none);
  // The doors swing out and stay open.
  auto doors = AnimationClip::Create("PoliceCarDoorOpen", 0.6f, false);
  // The two doors get opposite signs, -70 and 70 degrees, so that they open as mirror images.
  doors->SetBoneRotation("LeftDoor", none, PoliceKeys({{0.0f, 0.0f}, {0.6f, -70.0f}}), none);
  doors->SetBoneRotation("RightDoor", none, PoliceKeys({{0.0f, 0.0f}, {0.6f, 70.0f}}), none);
  // The transformer folds its hood and roof up and rises before it is gone.
  auto transform = AnimationClip::Create("PoliceCarTransform", 0.5f, false);
  transform->SetBoneRotation("Hood", PoliceKeys({{0.0f, 0.0f}, {0.5f, -80.0f}}), none, none);
  transform->SetBoneRotation("Roof", PoliceKeys({{0.0f, 0.0f}, {0.5f, 60.0f}}), none, none);
  // The lift starts at height 0, the chassis's built position, so the car does not jump as the
  // clip begins.
  transform->SetBonePosition("Chassis", none, PoliceKeys({{0.0f, 0.0f}, {0.5f, 1.2f}}), none);

  auto controller = AnimatorController::Create("PoliceCar");
  controller->AddTrigger("DoorOpen").AddTrigger("TransformToRobot");
  AnimatorControllerLayer& base = controller->AddLayer("Base");
  AnimatorState& drive_state = base.AddState("Drive", drive);
  // Both triggers are answered from Drive alone, and neither target state has a transition out.
  // Their clips do not loop, so the doors stay open and the transformed pose is held.
  drive_state.AddTransition("DoorOpen").If("DoorOpen").WithFixedDuration(0.05f);
  drive_state.AddTransition("TransformToRobot").If("TransformToRobot").WithFixedDuration(0.05f);
  base.AddState("DoorOpen", doors);
  base.AddState("TransformToRobot", transform);
  return controller;
}

void BuildPoliceCarRoot(GameObject& root, const PoliceCarSettings& settings) {
  const PoliceLooks& look = PoliceSharedLooks();
  // Length, width and body height in metres; wheel is the tyre's radius and also the height of its
  // axle, which puts the bottom of the tyre at ground level.
  const float L = 5.0f, W = 2.2f, H = 0.85f, wheel = 0.45f;
  RigidBody& rigid = PoliceBody(root, 1500.0f);
  // The car may turn about its upright axis but cannot pitch or roll over.
  rigid.SetConstraints(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
  // The box is 0.85 + 0.8 = 1.65 m high with its centre at 0.45 + 0.825 - 0.2 = 1.075 m, so it
  // reaches from 0.25 m to 1.9 m and clears the road surface.
  root.AddComponent<BoxCollider>(Vec3(W, H + 0.8f, L)).SetCenter({0.0f, wheel + (H + 0.8f) * 0.5f - 0.2f, 0.0f});
  PoliceAgent(root, kCarSpeed, 1.3f, 2.0f);
  root.AddComponent<Animator>(PoliceCarController());

  // Everything that moves with a transformation hangs under the chassis.
  GameObject& chassis = KitChild(root, "Chassis", Vec3(0.0f));
  MeshRenderer& body = PolicePart(chassis, "Body", PrimitiveType::Box, {0.0f, wheel + H * 0.5f, 0.0f}, {W, H, L},
                                  look.white);
  // The stripe is 0.02 m wider than the body, so it stands 1 cm proud on either side and does not
  // flicker against the white paint.
  PolicePart(chassis, "Stripe", PrimitiveType::Box, {0.0f, wheel + H * 0.45f, 0.0f}, {W + 0.02f, 0.22f, L * 0.7f},
             look.blue);
  // The pivot sits near the nose and the 1.5 m panel is centred 0.75 m behind it, so the hood
  // turns about its front edge. Moving the panel's centre onto the pivot would make it spin about
  // its middle.
  GameObject& hood = KitChild(chassis, "Hood", {0.0f, wheel + H, L * 0.5f - 0.1f});
  PolicePart(hood, "HoodPanel", PrimitiveType::Box, {0.0f, 0.03f, -0.75f}, {W * 0.96f, 0.06f, 1.5f}, look.white);
  GameObject& roof = KitChild(chassis, "Roof", {0.0f, wheel + H, -L * 0.1f});
  PolicePart(roof, "Cabin", PrimitiveType::Box, {0.0f, 0.38f, 0.0f}, {W * 0.9f, 0.75f, L * 0.45f}, look.glass);
  PolicePart(roof, "RoofPanel", PrimitiveType::Box, {0.0f, 0.78f, 0.0f}, {W * 0.92f, 0.06f, L * 0.46f}, look.white);
  GameObject& bar = KitChild(roof, "LightBar", {0.0f, 0.88f, 0.0f});
  GameObject& red = PolicePart(bar, "LightRed", PrimitiveType::Box, {-0.45f, 0.0f, 0.0f}, {0.8f, 0.18f, 0.3f},
                               look.red).Owner();
  GameObject& blue = PolicePart(bar, "LightBlue", PrimitiveType::Box, {0.45f, 0.0f, 0.0f}, {0.8f, 0.18f, 0.3f},
                                look.lamp_blue).Owner();
  // Sits on the root, not on the bar, and works the two lamps by switching their objects on and
  // off.
  PoliceLightBar& lights = root.AddComponent<PoliceLightBar>();
  lights.Red = red.GetRef();
  lights.Blue = blue.GetRef();

  std::vector<Ref<GameObject>> wheels, doors;
  for (int i = 0; i < 4; ++i) {
    // Order of the wheels: 0 is front left, 1 front right, 2 rear left and 3 rear right.
    const float sx = (i % 2 == 0) ? -1.0f : 1.0f, sz = (i < 2) ? 1.0f : -1.0f;
    GameObject& pivot = KitChild(chassis, "Wheel", {sx * (W * 0.5f - 0.05f), wheel, sz * (L * 0.5f - 0.9f)});
    // The quarter turn that lays the cylinder on its side is kept on the tyre, so the pivot handed
    // to the health keeps plain axes.
    PolicePart(pivot, "Tyre", PrimitiveType::Cylinder, Vec3(0.0f), {wheel * 2.0f, 0.16f, wheel * 2.0f}, look.tyre)
        .Owner()
        .GetTransform()
        .SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
    wheels.push_back(pivot.GetRef());
  }
  // Doors hinge at their front edge; the policemen step out beside them.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& door = KitChild(chassis, side < 0 ? "LeftDoor" : "RightDoor",
                                   {side * (W * 0.5f + 0.03f), wheel + H * 0.5f, 0.55f});
    PolicePart(door, "DoorPanel", PrimitiveType::Box, {0.0f, 0.1f, -0.6f}, {0.06f, H + 0.5f, 1.2f}, look.blue);
    doors.push_back(door.GetRef());
  }
  // The spots hang on the root, not on the chassis, so they stay on the ground when the chassis
  // rises. At x = -(1.1 + 1.0) = -2.1 the man appears a metre clear of the car's side.
  GameObject& spot = KitChild(root, "PoliceManSpot", {-(W * 0.5f + 1.0f), 0.0f, -0.4f});
  spot.GetTransform().SetLocalRotation(Euler(0.0f, -60.0f, 0.0f));
  GameObject& spot_b = KitChild(root, "PoliceManSpotB", {W * 0.5f + 1.0f, 0.0f, -0.4f});
  spot_b.GetTransform().SetLocalRotation(Euler(0.0f, 60.0f, 0.0f));
  GameObject& range = PoliceRangeSphere(root, {0.0f, 1.0f, 0.0f}, kCarRangeRadius);

  AudioSource& siren = root.AddComponent<AudioSource>();
  siren.SetClip(PoliceSirenClip());
  siren.SetLoop(true);
  siren.SetVolume(0.25f);
  // Needs no call to start: the siren sounds when the finished car is activated.
  siren.SetPlayOnEnable(true);

  PoliceCarHealth& health = root.AddComponent<PoliceCarHealth>();
  health.Health = kCarHealth;
  health.LifeValue = kLifeValue;
  // The lists are moved, not copied, so wheels and doors are empty from here on.
  health.Wheels = std::move(wheels);
  health.Doors = std::move(doors);
  health.BodyMesh = RefOf(body);
  health.DeathMaterial = look.wreck;
  health.PoliceCar = true;
  health.TransformerCar = settings.transformer;
  health.PoolNumber = settings.pool_number;
  health.EnemyRangeSphere = range.GetRef();
  // The effects come out of the hood, at height 0.45 + 0.85 = 1.3 m and 1.75 m ahead of the
  // centre.
  PoliceDamageEffects(root, {0.0f, wheel + H, L * 0.35f}, health);

  PoliceCarAI& ai = root.AddComponent<PoliceCarAI>();
  ai.PoliceMan = settings.transformer ? RobotPolicemanTemplate() : PolicemanTemplate();
  // Each spot's Transform is referenced together with the Life() of its object, so the reference
  // is tied to the spot and not to the car's AI.
  ai.PoliceManSpot = Ref<Transform>(&spot.GetTransform(), spot.Life());
  ai.PoliceManSpotB = Ref<Transform>(&spot_b.GetTransform(), spot_b.Life());
  ai.OnPursuit = settings.on_pursuit;
  // A transformer carries one robot, so it overrides the dual setting: with both set, DualPolice
  // is false.
  ai.DualPolice = settings.dual && !settings.transformer;
  ai.TransformerPolice = settings.transformer;
}

// Picks the parts by the name of their material, so it depends on the soldier template calling it
// "SoldierUniform"; parts with other materials keep them. Renderers are given a different shared
// material instead of having theirs recoloured, so ordinary soldiers do not change. Inactive parts
// are included.
void RepaintPolice(GameObject& root, const std::shared_ptr<Material>& uniform, const std::shared_ptr<Material>& cap) {
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
    const std::shared_ptr<Material>& m = r->SharedMaterial();
    if (!m) continue;
    if (m->Name() == "SoldierUniform") r->SetSharedMaterial(r->Owner().Name() == "Helmet" ? cap : uniform);
  }
}

void BuildPoliceman(GameObject& root, bool robot) {
  // The complete soldier comes first, because everything below adjusts the parts and components it
  // adds.
  SoldierTemplate()->build(root);
  const PoliceLooks& look = PoliceSharedLooks();
  RepaintPolice(root, robot ? look.steel : look.blue, look.navy);
  if (EnemyAIPre* ai = root.GetComponent<EnemyAIPre>()) {
    ai->PoliceEnemy = true;
    ai->ShootDamage = robot ? kRobotPolicemanShootDamage : kPolicemanShootDamage;
  }
  EnemyHealth* health = root.GetComponent<EnemyHealth>();
  if (Animator* animator = root.GetComponent<Animator>()) {
    // Stepping out of the car is the animation's until the car hands the man to his own AI.
    animator->SetApplyRootMotion(true);
    // Switched off until the car takes over, so the soldier's animation does not play in the
    // meantime.
    animator->SetEnabled(false);
  }
  if (!robot) {
    if (health) {
      health->PoliceEnemy = true;
      health->maxHealth = kPolicemanHealth;
    }
    // A man is finished here and keeps the soldier's size, agent and AI as they are; what follows
    // applies to the robot.
    return;
  }
  // Scales the whole figure, including the visor added below, whose offset and size are therefore
  // in unscaled soldier measures.
  root.GetTransform().SetLocalScale(Vec3(1.6f));
  if (health) {
    health->PoliceRobotEnemy = true;
    health->maxHealth = kRobotPolicemanHealth;
  }
  // The car switches its chase on as it transforms.
  if (NavMeshAgent* agent = root.GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
  // Agent and AI are both off, so a robot that has just been created neither walks nor shoots.
  if (EnemyAIPre* ai = root.GetComponent<EnemyAIPre>()) ai->SetEnabled(false);
  // Added after the repainting and hung on the spine, so it keeps its red lamp material and moves
  // with that bone.
  PolicePart(root.GetTransform().Find("Spine")->Owner(), "RobotVisor", PrimitiveType::Box, {0.0f, 0.84f, 0.15f},
             {0.28f, 0.07f, 0.05f}, look.red);
}

}  // namespace

std::shared_ptr<const Template> PolicemanTemplate() {
  // One template serves all callers, so the cars refer to the same object instead of each building
  // their own.
  static const auto t =
      std::make_shared<const Template>(Template{"Policeman", [](GameObject& root) { BuildPoliceman(root, false); }});
  return t;
}

std::shared_ptr<const Template> RobotPolicemanTemplate() {
  static const auto t = std::make_shared<const Template>(
      Template{"RobotPoliceman", [](GameObject& root) { BuildPoliceman(root, true); }});
  return t;
}

std::shared_ptr<AnimatorController> PoliceCarController() {
  // The clips and states are built once; all police cars share this controller, so changes to it
  // reach them all.
  static const auto controller = BuildPoliceCarController();
  return controller;
}

GameObject& BuildPoliceCar(Scene& scene, const Vec3& position, const Quat& rotation,
                           const PoliceCarSettings& settings) {
  GameObject& root = scene.CreateObject(settings.transformer ? "PoliceTransformerCar" : "PoliceCar");
  // Built switched off, so every component starts from its finished settings even in a running scene.
  root.SetActive(false);
  root.GetTransform().SetPositionAndRotation(position, rotation);
  BuildPoliceCarRoot(root, settings);
  // Transformer cars come back from their pool at their reset size.
  if (settings.transformer) root.GetTransform().SetLocalScale(Vec3(PoliceCarHealth::kTransformerScale));
  // Comes last on purpose: activation starts the siren and the AI, and by now the references
  // between health, AI and parts are set.
  root.SetActive(true);
  return root;
}

GameObject& BuildPoliceTank(Scene& scene, const Vec3& position, const Quat& rotation) {
  GameObject& root = scene.CreateObject("PoliceTank");
  // Switched off while it is put together, as the car is, and activated at the end.
  root.SetActive(false);
  root.GetTransform().SetPositionAndRotation(position, rotation);
  const PoliceLooks& look = PoliceSharedLooks();
  PoliceBody(root, 30000.0f).SetConstraints(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
  root.AddComponent<BoxCollider>(Vec3(3.4f, 2.4f, 6.4f)).SetCenter({0.0f, 1.2f, 0.0f});
  // The tank stops at kTankStandOff while its range sphere below reaches 6 m further, so a player
  // it has stopped for is still inside the range.
  PoliceAgent(root, kTankSpeed, 1.8f, kTankStandOff);
  root.AddComponent<PoliceVehicleChase>();

  MeshRenderer& hull = PolicePart(root, "Hull", PrimitiveType::Box, {0.0f, 1.1f, 0.0f}, {3.0f, 1.1f, 6.0f}, look.olive);
  PolicePart(root, "PoliceMark", PrimitiveType::Box, {0.0f, 1.12f, 0.0f}, {3.02f, 0.25f, 3.0f}, look.blue);
  // A tank has no wheels; its two tracks take their place in the health's list.
  std::vector<Ref<GameObject>> tracks;
  for (float side : {-1.0f, 1.0f})
    tracks.push_back(PolicePart(root, side < 0 ? "LeftTrack" : "RightTrack", PrimitiveType::Box,
                                {side * 1.6f, 0.5f, 0.0f}, {0.7f, 1.0f, 6.4f}, look.tyre)
                         .Owner()
                         .GetRef());
  GameObject& turret = KitChild(root, "Turret", {0.0f, 1.95f, -0.3f});
  PolicePart(turret, "TurretBody", PrimitiveType::Box, Vec3(0.0f), {2.0f, 0.8f, 2.4f}, look.olive);
  PolicePart(turret, "Barrel", PrimitiveType::Cylinder, {0.0f, 0.1f, 2.4f}, {0.3f, 1.8f, 0.3f}, look.navy)
      .Owner()
      .GetTransform()
      .SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
  PolicePart(turret, "TankLight", PrimitiveType::Box, {0.0f, 0.5f, -0.6f}, {0.5f, 0.2f, 0.3f}, look.red);
  // Hangs on the turret, level with the barrel, so the muzzle turns with the gun.
  KitChild(turret, "GunBulletSpawner", {0.0f, 0.1f, 4.3f});
  GameObject& range = PoliceRangeSphere(root, {0.0f, 1.5f, 0.0f}, kTankStandOff + 6.0f);

  PoliceCarHealth& health = root.AddComponent<PoliceCarHealth>();
  health.Health = kTankHealth;
  health.LifeValue = kLifeValue * 2;
  health.Wheels = std::move(tracks);
  health.BodyMesh = RefOf(hull);
  health.DeathMaterial = look.wreck;
  health.TankCar = true;
  health.PoolNumber = 2;
  health.EnemyRangeSphere = range.GetRef();
  PoliceDamageEffects(root, {0.0f, 2.4f, 0.0f}, health);
  // The gun fires from the turret's muzzle once the player is inside the range sphere; the chase above
  // keeps driving the agent.
  TurretMount mount = TankMount();
  // Paths are relative to the root and must follow the names and nesting used above.
  mount.range_path = "EnemyRangeSphere";
  mount.muzzle_path = "Turret/GunBulletSpawner";
  // PoliceVehicleChase already sets the agent's destination; a second chase in the turret would
  // give the same agent competing orders.
  mount.chase = false;
  AttachTankTurret(scene.GetEngine(), root, true, mount);
  // Has to come after the turret is attached, because nothing before that adds an EnemyTankAI to
  // the root.
  health.TankAI = RefOf(*root.GetComponent<EnemyTankAI>());
  root.SetActive(true);
  return root;
}

GameObject& BuildPoliceHelicopter(Scene& scene, const Vec3& position, const Quat& rotation) {
  GameObject& root = scene.CreateObject("PoliceHelicopter");
  root.SetActive(false);
  root.GetTransform().SetPositionAndRotation(position, rotation);
  const PoliceLooks& look = PoliceSharedLooks();
  const float up = kHelicopterHoverHeight;
  // The agent walks the street below; the airframe hovers above it, and falls with the body when shot down.
  PoliceBody(root, 20000.0f).SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ);
  // The box is lifted to the hover height, so shots must hit the airframe and the street below
  // stays clear. Centred 1.2 m back, it reaches from z = -5.7 to 3.3 and takes in most of the
  // tail.
  root.AddComponent<BoxCollider>(Vec3(2.8f, 2.6f, 9.0f)).SetCenter({0.0f, up, -1.2f});
  PoliceAgent(root, kHelicopterSpeed, 1.5f, kHelicopterStandOff);
  root.AddComponent<PoliceVehicleChase>();

  // This origin is at the hover height, so the positions of the parts below are measured from the
  // middle of the fuselage and not from the street.
  GameObject& airframe = KitChild(root, "Airframe", {0.0f, up, 0.0f});
  MeshRenderer& fuselage = PolicePart(airframe, "Fuselage", PrimitiveType::Box, Vec3(0.0f), {2.4f, 2.2f, 4.8f},
                                      look.navy);
  PolicePart(airframe, "Cockpit", PrimitiveType::Sphere, {0.0f, 0.1f, 2.3f}, {2.2f, 1.9f, 2.2f}, look.glass);
  PolicePart(airframe, "Stripe", PrimitiveType::Box, {0.0f, -0.2f, 0.0f}, {2.42f, 0.3f, 4.6f}, look.white);
  PolicePart(airframe, "TailBoom", PrimitiveType::Box, {0.0f, 0.4f, -4.4f}, {0.5f, 0.5f, 4.4f}, look.navy);
  PolicePart(airframe, "TailFin", PrimitiveType::Box, {0.0f, 1.1f, -6.4f}, {0.12f, 1.4f, 0.8f}, look.white);
  for (float side : {-1.0f, 1.0f})
    PolicePart(airframe, "Skid", PrimitiveType::Box, {side * 1.0f, -1.45f, 0.2f}, {0.12f, 0.12f, 4.4f}, look.steel);
  // The hub and both crossed blades hang on this one pivot, so a single Rotator turns them
  // together.
  GameObject& rotor = KitChild(airframe, "Rotor", {0.0f, 1.35f, 0.0f});
  PolicePart(rotor, "RotorHub", PrimitiveType::Cylinder, Vec3(0.0f), {0.4f, 0.15f, 0.4f}, look.steel);
  PolicePart(rotor, "Blade", PrimitiveType::Box, Vec3(0.0f), {0.35f, 0.06f, 11.0f}, look.steel);
  PolicePart(rotor, "Blade", PrimitiveType::Box, Vec3(0.0f), {11.0f, 0.06f, 0.35f}, look.steel);
  Rotator& spinner = rotor.AddComponent<Rotator>();
  // Takes its speed from the constant in PoliceCarHealth, so the two cannot drift apart.
  spinner.Speed = PoliceCarHealth::kRotorSpeed;
  GameObject& light = KitChild(airframe, "SearchLights", {0.0f, -1.2f, 1.4f});
  PolicePart(light, "LightRed", PrimitiveType::Box, {-0.4f, 0.0f, 0.0f}, {0.35f, 0.15f, 0.3f}, look.red);
  PolicePart(light, "LightBlue", PrimitiveType::Box, {0.4f, 0.0f, 0.0f}, {0.35f, 0.15f, 0.3f}, look.lamp_blue);
  KitChild(airframe, "GunBulletSpawner", {0.0f, -1.0f, 3.0f});
  // The sphere is centred on the airframe, so part of its radius is used up reaching the ground.
  // With a hover height of 10 m the radius is 24 m, which leaves about 21.8 m of flat reach at
  // street level, since 24² - 10² = 476.
  GameObject& range = PoliceRangeSphere(airframe, Vec3(0.0f), up + 14.0f);

  PoliceCarHealth& health = root.AddComponent<PoliceCarHealth>();
  health.Health = kHelicopterHealth;
  health.LifeValue = kLifeValue * 2;
  health.BodyMesh = RefOf(fuselage);
  health.DeathMaterial = look.wreck;
  health.Helicopter = true;
  health.PoolNumber = 3;
  health.HeliCopterRotator = RefOf(spinner);
  health.EnemyRangeSphere = range.GetRef();
  // Placed under the airframe, so the smoke and fire stay with the hovering machine and not with
  // the root on the street.
  PoliceDamageEffects(airframe, {0.0f, 1.0f, -1.0f}, health);
  // The airframe turns to the player and launches from below its nose, clear of the body's own volume.
  TurretMount mount = HelicopterMount();
  mount.range_path = "Airframe/EnemyRangeSphere";
  mount.aim_path = "Airframe";
  // Relative to the airframe, the body's box ends at y = -1.3 and z = 3.3, so this point is 0.3 m
  // below it and 1.7 m ahead of it.
  mount.muzzle = Vec3(0.0f, -1.6f, 5.0f);
  // As with the tank, PoliceVehicleChase is left as the one driver of the agent.
  mount.chase = false;
  AttachHelicopterTurret(scene.GetEngine(), root, true, mount);
  // Read back after the turret is attached, which is the step that provides the helicopter's AI.
  health.HelicopterAI = RefOf(*root.GetComponent<EnemyHelicopterAI>());
  root.SetActive(true);
  return root;
}

void AddPolice(Scene& scene, GameManager& /*gm*/, const CityLayout& layout) {
  // Crossings a short drive from the start, nearest first: the police are on the player within the first
  // half minute.
  const Vec3 start = layout.player_spawn;
  std::vector<Vec3> crossings;
  for (const Vec3& p : layout.road_points) {
    // Measured flat, so a difference in height between start and crossing does not affect which
    // crossings qualify.
    const float d = Distance(Vec3(p.x, 0.0f, p.z), Vec3(start.x, 0.0f, start.z));
    if (d > kStartNearest && d < kStartFarthest) crossings.push_back(p);
  }
  // Squared lengths put the crossings in the same order as true lengths and spare the square root.
  std::sort(crossings.begin(), crossings.end(), [&](const Vec3& a, const Vec3& b) {
    return SqrLength(a - start) < SqrLength(b - start);
  });
  // Turns a vehicle towards the start about the upright axis; a point directly at the start has no
  // direction and gets the identity rotation.
  auto facing = [&](const Vec3& at) {
    Vec3 to = start - at;
    to.y = 0.0f;
    return SqrLength(to) > 1e-4f ? LookRotation(Normalized(to)) : kIdentity;
  };
  struct Placement {
    enum Kind { kCar, kTransformer, kTank, kHelicopter } kind;
  };
  // The order is also the priority: the first entries get the nearest crossings, and the last are
  // dropped when crossings run out.
  const Placement order[] = {{Placement::kCar}, {Placement::kTransformer}, {Placement::kCar}, {Placement::kTank},
                             {Placement::kHelicopter}};
  size_t next = 0;
  for (const Placement& place : order) {
    if (next >= crossings.size()) break;
    // Every other crossing, so the vehicles do not start nose to tail.
    const Vec3 at = crossings[next];
    // The indexes used are 0, 2, 4, 6 and 8, so all five vehicles need at least nine crossings.
    // With six crossings, indexes 0, 2 and 4 are filled and the tank and helicopter are not
    // placed.
    next += 2;
    switch (place.kind) {
      case Placement::kCar: BuildPoliceCar(scene, at, facing(at)); break;
      case Placement::kTransformer: {
        PoliceCarSettings transformer;
        transformer.transformer = true;
        transformer.pool_number = 4;
        BuildPoliceCar(scene, at, facing(at), transformer);
        break;
      }
      case Placement::kTank: BuildPoliceTank(scene, at, facing(at)); break;
      case Placement::kHelicopter: BuildPoliceHelicopter(scene, at, facing(at)); break;
    }
  }
  // Added even when no crossing qualified, so the three police values are still registered for the
  // trace.
  scene.CreateObject("PoliceCensus").AddComponent<PoliceCensus>();
}

}  // namespace mc
