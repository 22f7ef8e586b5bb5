// The city's service points: where they stand, and the figures, markers, sounds and recharge times.
#include "content/city/CityServicePoints.h"
#include "content/common/ShapeKit.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "content/city/CityPlan.h"
#include "core/ATMTrigger.h"
#include "core/EnergyChargerTrigger.h"
#include "core/FoodStallTrigger.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllerLayer.h"
#include "platform/anim/AnimatorState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

namespace mc {

namespace {

// Places up to sixteen service points on the sidewalks of the inner blocks and builds each from
// simple shapes. AddServicePoints picks the block, side and kind and calls the matching Build
// function. That function gets a tagged object with a trigger volume from ServiceRoot, adds shapes
// and a trigger component, and gives the component its recharge time and references to the objects
// it works with, such as the marker from ServiceMarker. An icon high above puts the point on the
// map. What happens when a point is used is left to the trigger components.
enum class ServicePointKind { ATM, EnergyCharger, FoodStall };

// Recharge times in game seconds: long enough that a fight cannot be won standing on one.
constexpr float kServiceATMRecharge = 60.0f;
constexpr float kServiceEnergyRecharge = 30.0f;
constexpr float kServiceFoodRecharge = 45.0f;
constexpr int kServiceFoodHealth = 400;
constexpr Vec3 kServiceTriggerSize{3.0f, 3.0f, 3.0f};

// One colour per kind, shared by its glowing parts, beam, sparks and map icon, so a point and its
// icon match.
constexpr Vec4 kServiceATMColour{0.2f, 0.9f, 0.35f, 1.0f};
constexpr Vec4 kServiceEnergyColour{0.25f, 0.75f, 1.0f, 1.0f};
constexpr Vec4 kServiceFoodColour{1.0f, 0.55f, 0.15f, 1.0f};

std::shared_ptr<Material> ServicePaint(const std::string& name, const Vec4& colour, bool glow = false) {
  return KitPaint(name, colour, glow ? KitGlow::Emission : KitGlow::None);
}

// The marker: a translucent beam of the point's colour over it and a slow rise of sparks; hidden while the
// point recharges, so a glance down the street tells which ones are ready.
GameObject& ServiceMarker(Scene& scene, GameObject& parent, const Vec4& colour) {
  // Beam and sparks are children of this one object, so switching it off hides both. The Build
  // functions store a reference to it in the trigger's Particles field.
  GameObject& marker = scene.CreateObject("Particles", &parent.GetTransform());
  marker.SetLayer(parent.Layer());
  // Each beam gets a material of its own at 28 percent opacity; the alpha needs the transparent
  // blend mode set below to show.
  auto beam_paint = std::make_shared<Material>("ServiceBeam", Vec4(colour.r, colour.g, colour.b, 0.28f));
  beam_paint->SetBlend(BlendMode::Transparent);
  KitShape(marker, "Beam", PrimitiveType::Cylinder, {0.0f, 7.0f, 0.0f}, {0.9f, 5.0f, 0.9f}, beam_paint);
  GameObject& sparks = scene.CreateObject("Sparks", &marker.GetTransform());
  sparks.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
  sparks.GetTransform().SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));  // cones open along forward: point up
  ParticleSettings& s = sparks.AddComponent<ParticleSystem>().Settings();
  s.duration = 2.0f;
  s.start_lifetime = 1.6f;
  s.lifetime_variation = 0.3f;
  s.start_speed = 1.8f;
  s.speed_variation = 0.4f;
  s.start_size = 0.35f;
  s.end_size = 0.1f;
  // Sparks fade from the kind's colour to fully clear while they shrink, so they don't pop out of
  // sight.
  s.start_color = colour;
  s.end_color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  s.rate_over_time = 8.0f;
  s.shape = ParticleShape::Cone;
  s.shape_radius = 0.8f;
  s.shape_angle = 10.0f;
  return marker;
}

GameObject& ServiceRoot(Scene& scene, GameObject& city, const char* name, const char* tag, const Vec3& at,
                        float yaw) {
  GameObject& o = scene.CreateObject(name, &city.GetTransform());
  o.SetTag(tag);
  o.SetLayer(0);
  // World position and rotation, since the plan's coordinates are world coordinates; the city
  // object is just the parent.
  o.GetTransform().SetPosition(at);
  o.GetTransform().SetRotation(Euler(0.0f, yaw, 0.0f));
  BoxCollider& volume = o.AddComponent<BoxCollider>();
  volume.SetSize(kServiceTriggerSize);
  // The box is placed by its middle, so it is raised by half its height to stand on the pavement,
  // from 0 to 3 m above it.
  volume.SetCenter({0.0f, kServiceTriggerSize.y * 0.5f, 0.0f});
  volume.SetTrigger(true);
  return o;
}

void BuildATM(Scene& scene, GameObject& city, const Vec3& at, float yaw, int number) {
  // The name is a temporary string whose pointer holds until the end of this statement, long
  // enough for the call. Numbers start at 0: ATM0, ATM1.
  GameObject& o = ServiceRoot(scene, city, ("ATM" + std::to_string(number)).c_str(), "ATM", at, yaw);
  KitShape(o, "ATMBody", PrimitiveType::Box, {0.0f, 1.1f, 0.4f}, {1.1f, 2.2f, 0.7f},
              ServicePaint("ATMBody", {0.22f, 0.26f, 0.34f, 1.0f}));
  // The screen lies on the body's street side: the body's front is at 0.4 - 0.35 = 0.05 and the
  // screen fills 0.01 to 0.05.
  KitShape(o, "ATMScreen", PrimitiveType::Box, {0.0f, 1.55f, 0.03f}, {0.8f, 0.5f, 0.04f},
              ServicePaint("ATMScreen", kServiceATMColour, true));
  KitShape(o, "ATMSign", PrimitiveType::Box, {0.0f, 2.4f, 0.4f}, {1.2f, 0.3f, 0.75f},
              ServicePaint("ATMSign", kServiceATMColour, true));
  ATMTrigger& atm = o.AddComponent<ATMTrigger>();
  atm.ATMRechargeTime = kServiceATMRecharge;
  atm.Particles = ServiceMarker(scene, o, kServiceATMColour).GetRef();
  // Gold coins burst out of the machine when it pays.
  GameObject& shower = scene.CreateObject("CoinShower", &o.GetTransform());
  shower.GetTransform().SetLocalPosition({0.0f, 1.5f, -0.2f});
  shower.GetTransform().SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));
  ParticleSettings& s = shower.AddComponent<ParticleSystem>().Settings();
  s.duration = 1.5f;
  s.looping = false;
  s.start_lifetime = 1.2f;
  s.start_speed = 5.0f;
  s.speed_variation = 0.5f;
  s.start_size = 0.3f;
  s.start_color = {1.0f, 0.85f, 0.2f, 1.0f};
  s.end_color = {1.0f, 0.85f, 0.2f, 0.0f};
  s.gravity_modifier = 0.8f;
  // No steady flow: the 40 coins come in a single burst at the start, and with looping off they
  // come once each time the effect plays.
  s.rate_over_time = 0.0f;
  s.bursts = {ParticleBurst{0.0f, 40}};
  s.shape_angle = 35.0f;
  s.simulation_space = SimulationSpace::World;
  // Starts switched off so that no coins fly when the city is built; the reference below lets the
  // trigger turn it on.
  shower.SetActive(false);
  atm.CoinShower = shower.GetRef();
  AddMapIcon(scene, o, "ATMIcon", kServiceATMColour, 12.0f);
}

void BuildEnergyCharger(Scene& scene, GameObject& city, const Vec3& at, float yaw, int number) {
  GameObject& o =
      ServiceRoot(scene, city, ("EnergyCharger" + std::to_string(number)).c_str(), "EnergyCharger", at, yaw);
  KitShape(o, "ChargerPad", PrimitiveType::Cylinder, {0.0f, 0.06f, 0.0f}, {2.6f, 0.06f, 2.6f},
              ServicePaint("ChargerPad", {0.15f, 0.2f, 0.28f, 1.0f}));
  KitShape(o, "ChargerRing", PrimitiveType::Cylinder, {0.0f, 0.13f, 0.0f}, {2.0f, 0.02f, 2.0f},
              ServicePaint("ChargerRing", kServiceEnergyColour, true));
  // Pole and lamp stand 1.2 m behind the centre, away from the street, which leaves the pad free
  // to stand on.
  KitShape(o, "ChargerPole", PrimitiveType::Box, {0.0f, 1.3f, 1.2f}, {0.35f, 2.6f, 0.35f},
              ServicePaint("ChargerPole", {0.3f, 0.34f, 0.4f, 1.0f}));
  KitShape(o, "ChargerLamp", PrimitiveType::Sphere, {0.0f, 2.75f, 1.2f}, {0.6f, 0.6f, 0.6f},
              ServicePaint("ChargerLamp", kServiceEnergyColour, true));
  EnergyChargerTrigger& charger = o.AddComponent<EnergyChargerTrigger>();
  charger.EnergyRechargeTime = kServiceEnergyRecharge;
  charger.Particles = ServiceMarker(scene, o, kServiceEnergyColour).GetRef();
  AddMapIcon(scene, o, "EnergyChargerIcon", kServiceEnergyColour, 12.0f);
}

// The vendor's controller: she stands, and hands a meal over the counter on "GiveHealth".
std::shared_ptr<AnimatorController> SalesWomanController() {
  // Built on the first call and then shared by all vendors, each of whom has her own Animator. A
  // change to the controller or its clips therefore shows at every stall.
  static const std::shared_ptr<AnimatorController> controller = [] {
    const AnimationCurve none;
    auto idle = AnimationClip::Create("SalesWomanIdle", 2.0f, true);
    idle->SetBoneRotation("RightArm", AnimationCurve({{0.0f, 0.0f}, {0.5f, 4.0f}, {1.0f, 0.0f}}), none, none);
    // The arm goes to -85, stays there between keys 0.4 and 0.8 and returns to 0, the angle at
    // which the idle clip starts, so the two join without a jump.
    auto give = AnimationClip::Create("SalesWomanGive", 1.2f, false);
    give->SetBoneRotation("RightArm", AnimationCurve({{0.0f, 0.0f}, {0.4f, -85.0f}, {0.8f, -85.0f}, {1.0f, 0.0f}}),
                          none, none);
    auto c = AnimatorController::Create("SalesWoman");
    c->AddTrigger("GiveHealth");
    AnimatorControllerLayer& base = c->AddLayer("Base");
    base.AddState("Idle", idle);
    // The trigger can start the gesture from any state; the way back needs no trigger, since the
    // next transition leaves near the clip's end.
    base.AddAnyStateTransition("GiveHealth").If("GiveHealth").WithFixedDuration(0.1f);
    base.AddState("GiveHealth", give).AddTransition("Idle").WithExitTime(0.95f).WithFixedDuration(0.1f);
    return c;
  }();
  return controller;
}

void BuildFoodStall(Scene& scene, GameObject& city, const Vec3& at, float yaw, int number) {
  GameObject& o = ServiceRoot(scene, city, ("FoodStall" + std::to_string(number)).c_str(), "FoodStall", at, yaw);
  KitShape(o, "StallCounter", PrimitiveType::Box, {0.0f, 0.55f, 0.0f}, {2.6f, 1.1f, 0.9f},
              ServicePaint("StallCounter", {0.75f, 0.6f, 0.4f, 1.0f}));
  KitShape(o, "StallAwning", PrimitiveType::Box, {0.0f, 2.5f, 0.4f}, {3.0f, 0.12f, 2.0f},
              ServicePaint("StallAwning", kServiceFoodColour, true));
  for (float x : {-1.35f, 1.35f})
    KitShape(o, "StallPost", PrimitiveType::Box, {x, 1.25f, 1.2f}, {0.12f, 2.5f, 0.12f},
                ServicePaint("StallPost", {0.4f, 0.3f, 0.2f, 1.0f}));
  // The vendor stands behind the counter (the stall faces the street along -Z).
  GameObject& vendor = scene.CreateObject("SalesWoman", &o.GetTransform());
  vendor.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.9f});
  vendor.GetTransform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
  KitShape(vendor, "VendorBody", PrimitiveType::Capsule, {0.0f, 1.0f, 0.0f}, {0.55f, 0.55f, 0.45f},
              ServicePaint("VendorBody", {0.85f, 0.25f, 0.35f, 1.0f}));
  KitShape(vendor, "VendorHead", PrimitiveType::Sphere, {0.0f, 1.85f, 0.0f}, {0.36f, 0.36f, 0.36f},
              ServicePaint("VendorHead", {0.9f, 0.72f, 0.58f, 1.0f}));
  // This object at the shoulder serves as the joint: the arm's box is centred 0.3 m below it, half
  // its length, so it swings from its upper end. The name must stay equal to the one in
  // SalesWomanController's clips.
  GameObject& arm = scene.CreateObject("RightArm", &vendor.GetTransform());
  arm.GetTransform().SetLocalPosition({0.34f, 1.5f, 0.0f});
  KitShape(arm, "VendorArm", PrimitiveType::Box, {0.0f, -0.3f, 0.0f}, {0.12f, 0.6f, 0.12f},
              ServicePaint("VendorArm", {0.85f, 0.25f, 0.35f, 1.0f}));
  // Sits on the vendor, not on the stall, so RightArm is a direct child of the animated object.
  Animator& animator = vendor.AddComponent<Animator>(SalesWomanController());
  FoodStallTrigger& stall = o.AddComponent<FoodStallTrigger>();
  stall.FoodStallRechargeTime = kServiceFoodRecharge;
  stall.HealthPoints = kServiceFoodHealth;
  stall.SalesWoman = RefOf(animator);
  stall.Particles = ServiceMarker(scene, o, kServiceFoodColour).GetRef();
  AddMapIcon(scene, o, "FoodStallIcon", kServiceFoodColour, 12.0f);
}

// The kinds in placement order: spread along the city, six ATMs, six chargers and four stalls per sixteen.
constexpr ServicePointKind kServiceOrder[] = {
    ServicePointKind::EnergyCharger, ServicePointKind::ATM,  ServicePointKind::FoodStall,
    ServicePointKind::EnergyCharger, ServicePointKind::ATM,  ServicePointKind::EnergyCharger,
    ServicePointKind::ATM,           ServicePointKind::FoodStall, ServicePointKind::EnergyCharger,
    ServicePointKind::ATM,           ServicePointKind::FoodStall, ServicePointKind::EnergyCharger,
    ServicePointKind::ATM,           ServicePointKind::EnergyCharger, ServicePointKind::ATM,
    ServicePointKind::FoodStall};

}  // namespace

GameObject& AddMapIcon(Scene& scene, GameObject& parent, const char* name, const Vec4& colour, float size) {
  GameObject& icon = scene.CreateObject(name, &parent.GetTransform());
  icon.SetLayer(kMapIconLayer);
  // Over every roof, just above the map plane, so the map cameras always see it.
  const Vec3 at = parent.GetTransform().Position();
  // An absolute height, whatever the parent's own. As a child the icon moves along with its parent
  // afterwards, so the parent must be in position before this call.
  icon.GetTransform().SetPosition({at.x, kMapPlaneHeight + 2.0f, at.z});
  icon.GetTransform().SetLocalScale({size, 0.2f, size});
  icon.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(scene.GetEngine(), PrimitiveType::Box),
                                  ServicePaint(std::string(name) + "Paint", colour, true));
  return icon;
}

void AddServicePoints(Scene& scene, GameObject& root, const CityPlan& plan) {
  scene.GetEngine().Layers().Define(kMapIconLayer, "MapIcons");
  // Inner blocks in a stride that walks across the grid, so each kind is spread over the whole city.
  std::vector<const CityBlock*> blocks;
  // These pointers lead into plan.blocks and hold as long as that vector doesn't change; the plan
  // is const here.
  for (const CityBlock& b : plan.blocks)
    if (!b.outer) blocks.push_back(&b);
  // Without an inner block the remainder taken below would divide by zero.
  if (blocks.empty()) return;
  const int wanted = static_cast<int>(std::size(kServiceOrder));
  // 36 inner blocks give a stride of 2 and use blocks 1, 3 and so on up to 31; 100 give 6 and use
  // 3, 9 up to 93. With fewer than 16 the stride is 1 and each block gets one point, so the end of
  // kServiceOrder goes unused.
  const int stride = std::max(1, static_cast<int>(blocks.size()) / wanted);
  const float half_walk = plan.settings.sidewalk_width * 0.5f;
  // Running numbers for the object names, one count per kind: ATMs, chargers, stalls.
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < wanted && i * stride < static_cast<int>(blocks.size()); ++i) {
    const CityBlock& b = *blocks[static_cast<std::size_t>(i * stride + stride / 2) % blocks.size()];
    // Mid-block on one of the four sidewalks, facing the road (local -Z toward the street).
    const Vec2 c = b.pad.Centre();
    Vec3 at;
    float yaw = 0.0f;
    // The sides take turns. At yaw 0 the front looks along -Z, which suits the low-Z side; 270
    // turns it to +X, 180 to +Z and 90 to -X. Position and yaw belong together: change one alone
    // and the point no longer faces its road.
    switch (i % 4) {
      case 0: at = {c.x, plan.kerb_height, b.pad.z0 + half_walk}; yaw = 0.0f; break;
      case 1: at = {b.pad.x1 - half_walk, plan.kerb_height, c.y}; yaw = 270.0f; break;
      case 2: at = {c.x, plan.kerb_height, b.pad.z1 - half_walk}; yaw = 180.0f; break;
      default: at = {b.pad.x0 + half_walk, plan.kerb_height, c.y}; yaw = 90.0f; break;
    }
    switch (kServiceOrder[i]) {
      case ServicePointKind::ATM: BuildATM(scene, root, at, yaw, numbers[0]++); break;
      case ServicePointKind::EnergyCharger: BuildEnergyCharger(scene, root, at, yaw, numbers[1]++); break;
      case ServicePointKind::FoodStall: BuildFoodStall(scene, root, at, yaw, numbers[2]++); break;
    }
  }
}

}  // namespace mc
