// The player robot's guns: their models and tuning, the shared pools and their effects, the shooter
// ability and the aim and reload states.
#include "content/robot/RobotGuns.h"
#include "content/common/ShapeKit.h"

#include <memory>
#include <string>

#include "character/CharacterInventory.h"
#include "character/RobotController.h"
#include "combat/BulletLine.h"
#include "combat/BulletProjectile.h"
#include "combat/ObjectPooler.h"
#include "combat/RangedWeapon.h"
#include "combat/ReloadAnimatioCallBack.h"
#include "combat/RpgProjectile.h"
#include "combat/ShooterAbility.h"
#include "content/Sounds.h"
#include "content/robot/Robot.h"
#include "content/robot/RobotAnimator.h"
#include "content/robot/RobotPoses.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanBone.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

using namespace robot_guns;
using robot_pose::Keys;
using robot_pose::Rotate;

// A pooled effect goes back to its ring by hiding itself a moment after it is shown.
class GunsPooledTimeout : public Component {
 public:
  float seconds = 1.5f;
  // Restarts the countdown on each showing. A pooled object comes back with left_ at or below zero
  // from its last use, so without this it would hide again on its first update.
  void OnEnable() override { left_ = seconds; }
  void OnUpdate() override {
    left_ -= GetTime().DeltaTime();
    if (left_ <= 0.0f) Owner().SetActive(false);
  }

 private:
  // Seconds left before hiding. It is reloaded from seconds in OnEnable, so changing seconds while
  // the object is showing has no effect until the next showing.
  float left_ = 0.0f;
};

// Sets the emission to the base colour, so the shape keeps its colour without relying on scene
// light. Each call makes a new material, so recolouring one shape leaves the others alone.
std::shared_ptr<Material> GunsGlow(const char* name, Vec4 colour, bool transparent = false) {
  auto m = std::make_shared<Material>(name, colour);
  m->SetColor("_EmissionColor", colour);
  if (transparent) m->SetBlend(BlendMode::Transparent);
  return m;
}

GameObject& GunsPart(GameObject& parent, const char* name, Vec3 local, Vec3 scale, PrimitiveType type,
                     const std::shared_ptr<Material>& material) {
  return KitShape(parent, name, type, local, scale, material);
}

// Starts from the shared burst settings and overrides what a gun effect needs. Particles cool as
// they fade: green drops to half, blue to 30 percent and alpha to zero, so {1, 0.6, 0.15, 1} ends
// at {1, 0.3, 0.045, 0}.
ParticleSystem& GunsBurst(GameObject& o, Vec4 colour, int count, float speed, float size, float lifetime,
                          ParticleShape shape, float angle) {
  ParticleSettings s = KitBurstSettings(count, lifetime, speed, size, colour);
  s.duration = 0.3f;
  s.lifetime_variation = 0.3f;
  s.speed_variation = 0.4f;
  s.size_variation = 0.3f;
  s.end_color = Vec4(colour.r, colour.g * 0.5f, colour.b * 0.3f, 0.0f);
  s.end_size = 1.6f;
  // Puts back the platform's default particle cap in place of the one KitBurstSettings chose.
  s.max_particles = ParticleSettings{}.max_particles;
  s.shape = shape;
  s.shape_radius = 0.3f;
  s.shape_angle = angle;
  return KitParticles(o, s);
}

// ---------------------------------------------------------------------------------------------------------
// Pool templates.

void BuildTracer(GameObject& root) {
  // This layer is what keeps the tracer from meeting the robot and other shots. The streak is 3
  // long and centred 1.5 behind the root, so it spans z -3 to 0 and the root marks its head.
  root.SetLayer(kPlayerProjectileLayer);
  // A long thin streak, pointing where the tracer flies.
  GunsPart(root, "TracerStreak", {0.0f, 0.0f, -1.5f}, {0.09f, 0.09f, 3.0f}, PrimitiveType::Box,
           GunsGlow("TracerGlow", {1.0f, 0.85f, 0.35f, 1.0f}));
  root.AddComponent<BulletLine>();
  root.SetActive(false);
}

// The body spans z -0.5 to 0.5 and the flame about -0.825 to -0.475, so the flame overlaps the
// tail slightly and no gap shows between them.
void BuildRocket(GameObject& root) {
  root.SetLayer(kPlayerProjectileLayer);
  GunsPart(root, "RocketBody", {0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 1.0f}, PrimitiveType::Box,
           GunsGlow("RocketShell", {0.35f, 0.4f, 0.3f, 1.0f}));
  GunsPart(root, "RocketFlame", {0.0f, 0.0f, -0.65f}, {0.25f, 0.25f, 0.35f}, PrimitiveType::Sphere,
           GunsGlow("RocketFlameGlow", {1.0f, 0.55f, 0.1f, 1.0f}));
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(1.0f);
  // With gravity off the rocket does not drop on its way, so it can fly straight to where it was
  // aimed.
  body.SetUseGravity(false);
  // A trigger reports an overlap without the rocket bouncing off. Its radius of 0.6 is well over
  // the body's half width of 0.15, so a near miss still counts as contact.
  root.AddComponent<SphereCollider>(0.6f).SetTrigger(true);
  root.AddComponent<RpgProjectile>();
  root.SetActive(false);
}

void BuildExplosion(GameObject& root) {
  root.SetLayer(kPlayerProjectileLayer);
  GunsBurst(root, {1.0f, 0.6f, 0.15f, 1.0f}, 90, 12.0f, 1.6f, 0.8f, ParticleShape::Sphere, 80.0f);
  // The smoke is a child with its own particle system, so its colour, speed and lifetime differ
  // from the fire's while it still appears and goes with the root.
  GameObject& smoke = root.GetEngine().CreateObjectIn(root.GetScene(), "ExplosionSmoke", &root.GetTransform());
  GunsBurst(smoke, {0.3f, 0.28f, 0.25f, 0.8f}, 40, 4.0f, 2.5f, 1.4f, ParticleShape::Sphere, 80.0f);
  GameObject& ball = GunsPart(root, "ExplosionFlash", Vec3(0.0f), Vec3(5.0f), PrimitiveType::Sphere,
                              GunsGlow("ExplosionGlow", {1.0f, 0.7f, 0.2f, 0.55f}, true));
  ball.AddComponent<GunsPooledTimeout>().seconds = 0.25f;
  AudioSource& boom = root.AddComponent<AudioSource>();
  boom.SetClip(Sounds::Explosion());
  // Showing the pooled explosion is enough to sound it; no separate play call is needed.
  boom.SetPlayOnEnable(true);
  // Hides the whole explosion. The 1.6 seconds must stay above the base lifetimes of the fire
  // (0.8) and the smoke (1.4), or the effect is cut short.
  root.AddComponent<GunsPooledTimeout>().seconds = 1.6f;
  root.SetActive(false);
}

// The trail narrows from 0.15 to nothing over 0.3 seconds of travel. Nothing here moves or hides
// it, so that is up to the code that takes it from the pool.
void BuildTrail(GameObject& root) {
  root.SetLayer(kPlayerProjectileLayer);
  TrailRenderer& trail = root.AddComponent<TrailRenderer>();
  trail.SetTime(0.3f);
  trail.SetStartWidth(0.15f);
  trail.SetEndWidth(0.0f);
  root.SetActive(false);
}

// Has the same trigger and gravity-free body as the rocket but no projectile component, so
// whatever takes it from the pool has to set it moving.
void BuildFireBall(GameObject& root) {
  root.SetLayer(kPlayerProjectileLayer);
  GunsPart(root, "FireBallCore", Vec3(0.0f), Vec3(0.9f), PrimitiveType::Sphere,
           GunsGlow("FireBallGlow", {1.0f, 0.45f, 0.1f, 1.0f}));
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetMass(1.0f);
  body.SetUseGravity(false);
  root.AddComponent<SphereCollider>(0.6f).SetTrigger(true);
  // Sends the fireball back after 5 seconds, so one that hits nothing does not stay out of the
  // ring.
  root.AddComponent<GunsPooledTimeout>().seconds = 5.0f;
  root.SetActive(false);
}

// The id is the key the guns look up, while the name only labels the template. They can differ:
// the rocket pool has the id "Rpg" and the name "Rocket". The builder is stored as a function, so
// objects can be made later.
Pool GunsPool(const char* id, const char* name, void (*build)(GameObject&), int budget) {
  Pool pool;
  pool.poolId = id;
  pool.prefab = std::make_shared<Template>(Template{name, build});
  pool.budget = budget;
  return pool;
}

// Passed to RegisterAsset as a factory, so the pools are described here but not tied to one robot.
// The tracer budget of 24 covers three full shotgun blasts of eight pellets.
std::shared_ptr<ObjectPooler> BuildGunsPooler() {
  auto pooler = std::make_shared<ObjectPooler>();
  // The shotgun's eight pellets and the SMG's rate keep about this many tracers in the air at once.
  pooler->pools.push_back(GunsPool(kTracerPool, "Tracer", &BuildTracer, 24));
  pooler->pools.push_back(GunsPool(kRocketPool, "Rocket", &BuildRocket, 5));
  pooler->pools.push_back(GunsPool(kExplosionPool, "Explosion", &BuildExplosion, 5));
  pooler->pools.push_back(GunsPool(kTrailPool, "BulletTrail", &BuildTrail, 5));
  pooler->pools.push_back(GunsPool(kFireBallPool, "FireBall", &BuildFireBall, 5));
  return pooler;
}

// ---------------------------------------------------------------------------------------------------------
// The guns.

struct GunSpec {
  // Names the gun's object and prefixes its two materials, as in "SMGBody" and "SMGMetal".
  const char* name;
  // Serves as both the weapon id and the inventory index. Rows must rise by slot, because
  // AddRobotGuns pads the inventory up to this index and then appends; a row out of order would
  // land at the wrong index.
  int slot;
  float damage;
  float fire_rate;
  float magazine;
  float reserve;
  float spread;
  // Damage applies to each pellet, so a shotgun blast that lands all eight deals 8 x 25 = 200.
  float pellets;
  // Also chooses the pool: true draws tracers, false launches rockets.
  bool raycast;
  // Zero for the raycast guns; only the launcher's row sets a speed.
  float bullet_speed;
  float length;  // body length, metres
  Vec4 colour;
  float kick_z;  // recoil push-back, metres
  float kick_y;  // recoil tilt (x 90 degrees)
};

// Damage per pellet; a soldier falls to any hit (its health counts hits, not amounts).
constexpr GunSpec kGunSpecs[kGunCount] = {
    {"SMG", kSmgSlot, 20.0f, 0.08f, 40.0f, 250.0f, 2.5f, 1.0f, true, 0.0f, 1.0f, {0.2f, 0.2f, 0.25f, 1.0f}, -0.08f, 0.04f},
    {"Rifle", kRifleSlot, 35.0f, 0.3f, 30.0f, 100.0f, 0.6f, 1.0f, true, 0.0f, 1.6f, {0.25f, 0.3f, 0.2f, 1.0f}, -0.15f, 0.06f},
    {"Shotgun", kShotgunSlot, 25.0f, 0.7f, 8.0f, 40.0f, 6.0f, 8.0f, true, 0.0f, 1.4f, {0.35f, 0.22f, 0.12f, 1.0f}, -0.3f, 0.15f},
    {"RocketLauncher", kRocketSlot, 0.0f, 1.2f, 1.0f, 12.0f, 0.0f, 1.0f, false, 1.5f, 2.0f, {0.3f, 0.35f, 0.3f, 1.0f}, -0.35f, 0.12f},
};

// Builds one gun under the hand and returns its weapon, still hidden. The sizes and offsets along
// the barrel come from def.length, so a new length moves the body, barrel, flash and left hand
// together.
RangedWeapon& BuildGun(GameObject& hand, const GunSpec& def, std::uint32_t ray_layers) {
  Engine& engine = hand.GetEngine();
  GameObject& gun = engine.CreateObjectIn(hand.GetScene(), def.name, &hand.GetTransform());
  gun.SetLayer(hand.Layer());
  // Held in the fist below the wrist, barrel along the hand's forward.
  gun.GetTransform().SetLocalPosition({0.0f, -0.25f, 0.1f});
  auto body = GunsGlow((std::string(def.name) + "Body").c_str(), def.colour);
  // Cancels the glow that GunsGlow just set, so the gun body is shaded by the scene's light.
  body->SetColor("_EmissionColor", Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  auto metal = std::make_shared<Material>((std::string(def.name) + "Metal").c_str(), Vec4(0.12f, 0.12f, 0.14f, 1.0f));
  const float thick = def.slot == kRocketSlot ? 0.4f : 0.22f;
  // The offset of -0.2 keeps the back end at z -0.2 whatever the length. The rifle, 1.6 long, is
  // centred at 0.6 and reaches from -0.2 to 1.4.
  GunsPart(gun, "GunBody", {0.0f, 0.0f, def.length * 0.5f - 0.2f}, {thick, thick + 0.08f, def.length},
           PrimitiveType::Box, body);
  GunsPart(gun, "GunGrip", {0.0f, -0.25f, 0.0f}, {0.14f, 0.4f, 0.18f}, PrimitiveType::Box, metal);
  if (def.slot == kShotgunSlot || def.slot == kSmgSlot)
    GunsPart(gun, "GunMagazine", {0.0f, -0.3f, 0.4f}, {0.12f, 0.45f, 0.16f}, PrimitiveType::Box, metal);
  // A point 0.1 past the front of the body. For the rifle it is 1.5: the barrel spans 1.25 to 1.55
  // and the flash sits at 1.6, just clear of the tip.
  const float muzzle_z = def.length - 0.2f + 0.1f;
  GunsPart(gun, "GunBarrel", {0.0f, 0.05f, muzzle_z - 0.1f}, {thick * 0.6f, thick * 0.6f, 0.3f}, PrimitiveType::Box,
           metal);

  GameObject& flash_object = engine.CreateObjectIn(gun.GetScene(), "MuzzleFlash", &gun.GetTransform());
  flash_object.SetLayer(gun.Layer());
  flash_object.GetTransform().SetLocalPosition({0.0f, 0.05f, muzzle_z + 0.1f});
  ParticleSystem& flash = GunsBurst(flash_object, {1.0f, 0.8f, 0.3f, 1.0f}, def.slot == kShotgunSlot ? 30 : 14,
                                    6.0f, 0.35f, 0.08f, ParticleShape::Cone, 20.0f);
  // Drawing a gun activates its object, which must not set off the flash. The weapon holds a
  // reference to the system instead. The sound below is silenced on enable for the same reason.
  flash.Settings().play_on_enable = false;
  // Local space keeps the flash at the muzzle while the gun kicks or the robot runs; in world
  // space it would be left behind.
  flash.Settings().simulation_space = SimulationSpace::Local;

  AudioSource& sound = gun.AddComponent<AudioSource>();
  sound.SetClip(def.slot == kRocketSlot ? Sounds::Explosion() : Sounds::Shot());
  sound.SetPlayOnEnable(false);

  RangedWeapon& weapon = gun.AddComponent<RangedWeapon>();
  // The weapon has two separate id fields, differing only in case, and both need the slot.
  weapon.weaponId = def.slot;
  weapon.weaponID = def.slot;
  weapon.damage = def.damage;
  weapon.fireRate = def.fire_rate;
  weapon.magzineSize = def.magazine;
  // The gun starts loaded, and the magazine is not taken out of the reserve: the rifle begins with
  // 30 here and 100 in totalAmmo.
  weapon.currentAmmo = def.magazine;
  weapon.totalAmmo = def.reserve;
  weapon.spread = def.spread;
  weapon.range = 150.0f;
  weapon.numOfBulletsPerShot = def.pellets;
  weapon.raycastShoot = def.raycast;
  // Must match an id that BuildGunsPooler registers, as the gun knows its projectile only by this
  // string.
  weapon.bullet_Id = def.raycast ? kTracerPool : kRocketPool;
  weapon.bulletSpeed = def.bullet_speed;
  weapon.muzzleFlash = RefOf(flash);
  weapon.aud = RefOf(sound);
  weapon.rayLayers = ray_layers;
  // Both recoil curves peak at 30 percent and end at zero, so the gun kicks fast, settles slowly
  // and returns to rest. The shotgun is pushed back 0.3 metres and tilts 0.15 x 90 = 13.5 degrees.
  weapon.recoilZ = Keys({{0.0f, 0.0f}, {0.3f, def.kick_z}, {1.0f, 0.0f}});
  weapon.recoilY = Keys({{0.0f, 0.0f}, {0.3f, def.kick_y}, {1.0f, 0.0f}});
  // The fist in front of the shoulder at almost full reach, a little toward the middle; the left hand
  // under the barrel.
  weapon.ikSettings.righHandPosition = {-0.25f, -0.35f, 1.45f};
  weapon.ikSettings.rightHandRotation = Vec3(0.0f);
  weapon.leftHandIK = {0.0f, 0.0f, def.length * 0.6f};
  // All four guns sit at the same spot in the hand, so each stays hidden until it is equipped.
  gun.SetActive(false);
  return weapon;
}

// ---------------------------------------------------------------------------------------------------------
// Animator states: an upper-body layer that holds the gun up while aiming and plays the reload.

using GunsClip = std::shared_ptr<AnimationClip>;

// Each track has equal values at both ends, which makes the clip a held pose rather than a
// movement.
GunsClip AimClip() {
  GunsClip c = AnimationClip::Create("RobotAim", 1.0f);
  // The right arm is placed by the hand IK; the left one reaches under the barrel.
  Rotate(*c, HumanBone::RightUpperArm, Keys({{0.0f, -80.0f}, {1.0f, -80.0f}}));
  Rotate(*c, HumanBone::RightLowerArm, Keys({{0.0f, -10.0f}, {1.0f, -10.0f}}));
  // X swings the arm forward. A negative Z would lift a left limb outward, so the positive 25
  // degrees brings it across the body toward the gun.
  Rotate(*c, HumanBone::LeftUpperArm, Keys({{0.0f, -70.0f}, {1.0f, -70.0f}}), {}, Keys({{0.0f, 25.0f}, {1.0f, 25.0f}}));
  Rotate(*c, HumanBone::LeftLowerArm, Keys({{0.0f, -45.0f}, {1.0f, -45.0f}}), Keys({{0.0f, -30.0f}, {1.0f, -30.0f}}));
  return c;
}

GunsClip ReloadClip() {
  GunsClip c = AnimationClip::Create("RobotReload", kReloadLength, false);
  // The gun comes down across the chest, the left hand swaps the magazine, and it goes back up.
  Rotate(*c, HumanBone::RightUpperArm, Keys({{0.0f, -60.0f}, {0.25f, -30.0f}, {0.75f, -30.0f}, {1.0f, -60.0f}}), {},
         Keys({{0.0f, 0.0f}, {0.25f, -15.0f}, {0.75f, -15.0f}, {1.0f, 0.0f}}));
  Rotate(*c, HumanBone::RightLowerArm, Keys({{0.0f, -30.0f}, {0.25f, -80.0f}, {0.75f, -80.0f}, {1.0f, -30.0f}}));
  // The left arm is furthest back at the middle, 0.6 seconds in, and the elbow below opens at the
  // same key, so the two read as one reach for the magazine.
  Rotate(*c, HumanBone::LeftUpperArm, Keys({{0.0f, -40.0f}, {0.35f, -20.0f}, {0.5f, 10.0f}, {0.65f, -30.0f}, {1.0f, -40.0f}}),
         {}, Keys({{0.0f, 20.0f}, {1.0f, 20.0f}}));
  Rotate(*c, HumanBone::LeftLowerArm, Keys({{0.0f, -60.0f}, {0.5f, -20.0f}, {1.0f, -60.0f}}));
  return c;
}

void AddGunStates(AnimatorController& controller) {
  if (controller.FindLayer(kUpperLayer) >= 0) return;  // shared controller: added once
  for (const char* name : {"isAiming", "attackInput"})
    if (controller.FindParameter(name) < 0) controller.AddBool(name);
  // Parameters are added only when absent, since other parts of the robot's controller may already
  // have declared them.
  if (controller.FindParameter("weaponId") < 0) controller.AddInt("weaponId");
  if (controller.FindParameter("reload") < 0) controller.AddTrigger("reload");
  AnimatorControllerLayer& upper = controller.AddLayer(kUpperLayer, 1.0f);
  // No tracks: the base layer shows through.
  upper.AddState(kUpperEmpty);
  AnimatorState& aim = upper.AddState(kAim, AimClip());
  AnimatorState& reload = upper.AddState(kReload, ReloadClip());
  reload.AddBehaviour<ReloadAnimatioCallBack>();
  // Guns are weapons 1 to 4; the sword (10) and bare hands (0) never aim.
  upper.states[0].AddTransition(kAim).If("isAiming").Greater("weaponId", 0.5f).Less("weaponId", 4.5f).WithFixedDuration(0.1f);
  aim.AddTransition(kUpperEmpty).IfNot("isAiming").WithFixedDuration(0.2f);
  // Conditions chained on one transition must all hold, so a second transition is needed for
  // either cause, lowering the gun or emptying the hands, to end the pose.
  aim.AddTransition(kUpperEmpty).Less("weaponId", 0.5f).WithFixedDuration(0.2f);
  // Starting from any state lets a reload begin both while aiming and with the gun lowered.
  upper.AddAnyStateTransition(kReload).If("reload").WithFixedDuration(0.1f);
  // Both exits fall due when the clip has played through. This one is added first because the one
  // below has no condition, and a robot still aiming should go straight back to the aim pose.
  reload.AddTransition(kAim).WithExitTime(1.0f).If("isAiming").WithFixedDuration(0.1f);
  reload.AddTransition(kUpperEmpty).WithExitTime(1.0f).WithFixedDuration(0.2f);
}

}  // namespace

void AddRobotGuns(Scene& scene, GameObject& robot, RobotController& controller) {
  // The ability is added further down in this same function, so its presence stands for the whole
  // setup.
  if (robot.GetComponent<ShooterAbility>()) return;  // already armed
  Engine& engine = scene.GetEngine();
  engine.Layers().Define(kPlayerProjectileLayer, "PlayerProjectile");
  // Without a physics world only the collision rules are skipped; the guns are still built.
  if (PhysicsWorld* physics = PhysicsWorld::Of(engine)) {
    physics->IgnoreLayerCollision(kPlayerProjectileLayer, kPlayerLayer);
    // Keeps pellets of one blast, or a rocket among tracers, from striking each other.
    physics->IgnoreLayerCollision(kPlayerProjectileLayer, kPlayerProjectileLayer);
  }
  ObjectPoolerHandler::RegisterAsset("ObjectPooler", &BuildGunsPooler);

  // Shots and the aim ray pass through the robot itself and its projectiles.
  const std::uint32_t rays = RangedWeapon::kDefaultRayLayers & ~(1u << kPlayerLayer) & ~(1u << kPlayerProjectileLayer);
  ShooterAbility& shooter = robot.AddComponent<ShooterAbility>();
  // The aim ray and the guns share one mask, so what the player aims at and what a shot can hit
  // follow the same rules.
  shooter.aimLayers = rays;
  shooter.lockOnRange = 25.0f;
  controller.allAbilities.push_back(RefOf<CharacterAbility>(shooter));

  Transform* hand = nullptr;
  if (Animator* animator = controller.Anim()) hand = animator->GetBoneTransform(HumanBone::RightHand);
  // Without an animator or a right hand bone the guns hang from the robot's root instead.
  GameObject& holder = hand ? hand->Owner() : robot;
  CharacterInventory* inventory = robot.GetComponent<CharacterInventory>();
  for (const GunSpec& def : kGunSpecs) {
    RangedWeapon& gun = BuildGun(holder, def, rays);
    if (!inventory) continue;
    // Slots follow the specs: a missing earlier slot (no sword) is left empty rather than shifting the guns.
    while (static_cast<int>(inventory->weapons.size()) < def.slot) inventory->weapons.emplace_back();
    // With the sword in slot 0 the list holds one entry and the SMG lands at index 1. This relies
    // on no more than one weapon being there beforehand; extra ones would push the guns past their
    // slots.
    inventory->weapons.push_back(RefOf<Weapon>(gun));
  }

  if (Animator* animator = controller.Anim())
    if (const auto& states = animator->Controller()) AddGunStates(*states);
}

}  // namespace mc
