// Turrets: the tank and helicopter guns, the missile, the plain bodies and their show commands.
#include "content/enemies/Turrets.h"
#include "content/common/ShapeKit.h"

#include <string>
#include <vector>

#include "city/EnemyHelicopterAI.h"
#include "city/EnemyMissile.h"
#include "city/EnemyTankAI.h"
#include "content/city/CityGenerator.h"
#include "content/enemies/Soldier.h"
#include "content/robot/Robot.h"
#include "core/GameManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"

namespace mc {

namespace {

// Callers keep the result in a function-local static, so one material serves all vehicles built
// from the same shape code.
std::shared_ptr<Material> TurretPaint(const char* name, const Vec4& colour, bool glow = false) {
  return KitPaint(name, colour, glow ? KitGlow::Additive : KitGlow::None);
}

// Built on the first call and shared by the flashes of all turrets, so changing this material at
// run time changes them together.
const std::shared_ptr<Material>& TurretFlashMaterial() {
  static const auto m = TurretPaint("TurretFlash", {1.0f, 0.8f, 0.3f, 1.0f}, true);
  return m;
}

// The kit's burst settings are the base and the end of a particle's life is overridden: whatever
// colour it starts with, it fades to transparent grey, so fire turns into smoke.
ParticleSystem& TurretBurst(GameObject& o, int count, float lifetime, float speed, float size, const Vec4& colour) {
  ParticleSettings s = KitBurstSettings(count, lifetime, speed, size, colour);
  s.end_size = 0.2f;
  s.end_color = Vec4(0.3f, 0.3f, 0.3f, 0.0f);
  s.shape_radius = 0.2f;
  return KitParticles(o, s);
}

// A physics body the vehicle already has is returned untouched, so its own mass and motion
// settings survive. One made here is kinematic and without gravity, so gaining a turret cannot
// make a vehicle fall.
RigidBody& TurretBodyOf(GameObject& vehicle) {
  if (RigidBody* body = vehicle.GetComponent<RigidBody>()) return *body;
  RigidBody& body = vehicle.AddComponent<RigidBody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  return body;
}

}  // namespace

// Fills in `ai`, which the caller has already added to the vehicle. With TankMount() the three
// paths are empty, so the range sphere (radius 40, at 0, 1, 0) and the muzzle (at 0, 1.45, 3)
// become children of the vehicle itself.
GameObject& AttachTurretGun(GameObject& vehicle, const TurretMount& mount, bool tracer, TurretAI& ai) {
  Engine& engine = vehicle.GetEngine();
  // The returned reference is not needed; the call is made so that the range volume below has a
  // physics body to report to.
  TurretBodyOf(vehicle);
  ai.chaseWithAgent = mount.chase;
  // An empty path means that no turning part was asked for, which is normal. A path that finds
  // nothing is logged and then treated the same way.
  Transform* pivot = mount.aim_path.empty() ? nullptr : vehicle.GetTransform().Find(mount.aim_path);
  if (!mount.aim_path.empty() && !pivot)
    engine.GetLog().Warning("Turret: " + vehicle.Name() + " has no " + mount.aim_path + "; the body turns instead");
  if (pivot) ai.aimPivot = Ref<Transform>(pivot, pivot->Owner().Life());
  // The turret's own range volume and muzzle go under the turning part when there is one, so they
  // swing with it. Their mount offsets are then measured from that part and not from the vehicle's
  // root.
  GameObject& holder = pivot ? pivot->Owner() : vehicle;

  // One range volume only: the turret hears every trigger of its body, so a second would confuse its count.
  Transform* range = mount.range_path.empty() ? nullptr : vehicle.GetTransform().Find(mount.range_path);
  // A range volume found on the body is used as it stands: its layer and size are left alone, and
  // mount.range and mount.range_centre play no part. A range path that finds nothing also leads
  // here, without a log line.
  if (!range) {
    GameObject& own = KitChild(holder, "TurretRange", mount.range_centre);
    own.SetLayer(soldier::kSenseLayer);  // meets only the player's bodies
    own.AddComponent<SphereCollider>(mount.range).SetTrigger(true);
  }

  Transform* muzzle_at = mount.muzzle_path.empty() ? nullptr : vehicle.GetTransform().Find(mount.muzzle_path);
  // With a muzzle part on the body, mount.muzzle is ignored and the flash and tracer hang from
  // that part.
  GameObject& spawner = muzzle_at ? muzzle_at->Owner() : KitChild(holder, "GunBulletSpawner", mount.muzzle);
  GameObject& flash = KitChild(spawner, "GunMuzzle", Vec3(0.0f));
  flash.GetTransform().SetLocalScale(Vec3(0.5f));
  flash.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Sphere), TurretFlashMaterial());
  // Hidden at rest; the turret reaches it through ai.GunMuzzle, set just below.
  flash.SetActive(false);
  ai.GunBulletSpawner = spawner.GetRef();
  ai.GunMuzzle = flash.GetRef();
  ai.layerMask = turrets::TurretShotMask();
  // The line gets its two points but no positions here, so it stays hidden until the turret has a
  // shot to draw. A launcher passes false and its TargetLine is left unset.
  if (tracer) {
    GameObject& line_object = KitChild(spawner, "TargetLine", Vec3(0.0f));
    LineRenderer& line = line_object.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetWidth(0.08f);
    line.SetColor({1.0f, 0.75f, 0.3f, 0.9f});
    line_object.SetActive(false);
    ai.TargetLine = RefOf(line);
  }
  return spawner;
}

namespace {

// The static keeps one template for all tanks; the lambda builds the burst on whatever root it is
// given.
std::shared_ptr<const Template> TurretShellHitTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"TankShellHit", [](GameObject& root) {
    TurretBurst(root, 24, 0.6f, 5.0f, 0.5f, {1.0f, 0.6f, 0.2f, 1.0f});
  }});
  return t;
}

// Same scheme as the shell hit, but with more, faster and larger particles (40 against 24), so a
// missile's end reads as the bigger blast.
std::shared_ptr<const Template> TurretMissileBurstTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"MissileBurst", [](GameObject& root) {
    TurretBurst(root, 40, 0.9f, 7.0f, 0.9f, {1.0f, 0.5f, 0.15f, 1.0f});
  }});
  return t;
}

// The missile is built along +Z, tip in front and exhaust behind, so it must be launched with its
// forward axis on the line of flight.
void BuildEnemyMissile(GameObject& root) {
  Engine& engine = root.GetEngine();
  static const auto shell = TurretPaint("MissileShell", {0.35f, 0.37f, 0.4f, 1.0f});
  static const auto flame = TurretPaint("MissileFlame", {1.0f, 0.55f, 0.15f, 1.0f}, true);
  // Drawn larger than its body, so a missile reads in flight at a distance.
  GameObject& body = KitShape(root, "MissileBody", PrimitiveType::Cylinder, Vec3(0.0f), {0.55f, 1.0f, 0.55f}, shell);
  // A cylinder stands along Y; a quarter turn about X lays it along Z, the flight direction.
  body.GetTransform().SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
  KitShape(root, "MissileTip", PrimitiveType::Sphere, {0.0f, 0.0f, 1.0f}, Vec3(0.56f), shell);
  GameObject& exhaust = KitShape(root, "MissileExhaust", PrimitiveType::Sphere, {0.0f, 0.0f, -1.05f}, Vec3(0.7f), flame);
  ParticleSystem& trail = exhaust.AddComponent<ParticleSystem>();
  ParticleSettings& s = trail.Settings();
  s.looping = true;
  s.play_on_enable = true;
  s.start_lifetime = 0.5f;
  s.start_speed = 0.5f;
  s.start_size = 0.8f;
  s.end_size = 2.0f;
  s.start_color = Vec4(0.85f, 0.85f, 0.85f, 0.7f);
  s.end_color = Vec4(0.6f, 0.6f, 0.6f, 0.0f);
  // At 40 particles a second living 0.5 s, about 20 are alive at once, so the cap of 40 leaves
  // room and the trail has no gaps.
  s.rate_over_time = 40.0f;
  s.max_particles = 40;
  // Smoke stays where it was emitted. In local space it would travel with the missile and leave no
  // trail.
  s.simulation_space = SimulationSpace::World;
  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(turrets::kMissileMass);
  // No gravity keeps the flight straight, and frozen rotation stops a glancing contact from making
  // the missile tumble.
  rigid.SetUseGravity(false);
  rigid.SetConstraints(BodyConstraints::FreezeRotation);
  root.AddComponent<SphereCollider>(0.35f);
  EnemyMissile& missile = root.AddComponent<EnemyMissile>();
  missile.DestructionParticles = TurretMissileBurstTemplate();
  missile.AutoDestroyTime = turrets::kMissileLifetime;
  missile.Damage = turrets::kMissileDamage;
  // Speed is an impulse, hence the factor of mass: 40 * 5 = 200, which on a 5 kg body gives 40
  // m/s. Changing kMissileMass therefore leaves the flight speed as it is.
  missile.Speed = turrets::kMissileSpeed * turrets::kMissileMass;
  (void)engine;
}

// The body and the navigation agent are added before the turret, so AttachTurretGun finds a
// RigidBody and keeps it.
void BuildPlainTank(GameObject& root) {
  RegisterSoldierTemplate(root.GetEngine());  // the sense layer of the range volume
  root.SetLayer(soldier::kEnemyLayer);
  static const auto armour = TurretPaint("TankArmour", {0.33f, 0.36f, 0.24f, 1.0f});
  static const auto tracks = TurretPaint("TankTracks", {0.1f, 0.1f, 0.1f, 1.0f});
  KitShape(root, "Hull", PrimitiveType::Box, {0.0f, 0.9f, 0.0f}, {3.0f, 1.0f, 5.0f}, armour);
  // The sign places the track and picks its name: -1 gives LeftTrack at x = -1.65, +1 gives
  // RightTrack at x = 1.65.
  for (float side : {-1.0f, 1.0f})
    KitShape(root, side < 0 ? "LeftTrack" : "RightTrack", PrimitiveType::Box, {1.65f * side, 0.5f, 0.0f},
                {0.6f, 1.0f, 5.4f}, tracks);
  // Turret and barrel are separate children of the root, and the default mount names no aim path,
  // so they do not turn by themselves: the whole tank faces its target.
  GameObject& turret = KitShape(root, "Turret", PrimitiveType::Box, {0.0f, 1.75f, -0.3f}, {2.0f, 0.8f, 2.4f}, armour);
  (void)turret;
  GameObject& barrel = KitShape(root, "Barrel", PrimitiveType::Cylinder, {0.0f, 1.45f, 2.1f}, {0.25f, 1.3f, 0.25f},
                                   tracks);
  barrel.GetTransform().SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
  RigidBody& body = root.AddComponent<RigidBody>();
  // Kinematic, so that contacts and gravity do not push the tank about while its agent steers it.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  // The centre height is half of the box height (0.95 of 1.9), so the box rests on the root's
  // ground level.
  root.AddComponent<BoxCollider>(Vec3(3.2f, 1.9f, 5.4f)).SetCenter({0.0f, 0.95f, 0.0f});
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.speed = 4.0f;
  agent.angular_speed = 90.0f;
  // Well inside the 40 m range volume, so the tank comes to rest while the player is still in its
  // range.
  agent.stopping_distance = 10.0f;
  agent.radius = 1.8f;
  agent.height = 2.0f;
  AttachTankTurret(root.GetEngine(), root, false);
}

void BuildPlainHelicopter(GameObject& root) {
  RegisterSoldierTemplate(root.GetEngine());
  root.SetLayer(soldier::kEnemyLayer);
  static const auto hull = TurretPaint("HelicopterHull", {0.2f, 0.24f, 0.2f, 1.0f});
  static const auto glass = TurretPaint("HelicopterGlass", {0.12f, 0.18f, 0.28f, 1.0f});
  static const auto blade = TurretPaint("HelicopterBlade", {0.08f, 0.08f, 0.08f, 1.0f});
  KitShape(root, "Cabin", PrimitiveType::Sphere, Vec3(0.0f), {2.4f, 2.2f, 4.0f}, hull);
  KitShape(root, "Canopy", PrimitiveType::Sphere, {0.0f, 0.3f, 1.2f}, {1.8f, 1.4f, 1.8f}, glass);
  KitShape(root, "TailBoom", PrimitiveType::Box, {0.0f, 0.3f, -3.6f}, {0.45f, 0.45f, 4.0f}, hull);
  KitShape(root, "TailFin", PrimitiveType::Box, {0.0f, 0.9f, -5.4f}, {0.15f, 1.3f, 0.8f}, hull);
  KitShape(root, "Mast", PrimitiveType::Cylinder, {0.0f, 1.3f, 0.0f}, {0.3f, 0.4f, 0.3f}, blade);
  // Both blades hang under one child, so a single rotation of it turns the cross.
  GameObject& rotor = KitChild(root, "MainRotor", {0.0f, 1.6f, 0.0f});
  KitShape(rotor, "BladeA", PrimitiveType::Box, Vec3(0.0f), {9.0f, 0.08f, 0.4f}, blade);
  KitShape(rotor, "BladeB", PrimitiveType::Box, Vec3(0.0f), {0.4f, 0.08f, 9.0f}, blade);
  for (float side : {-1.0f, 1.0f})
    KitShape(root, side < 0 ? "LeftSkid" : "RightSkid", PrimitiveType::Box, {0.9f * side, -1.3f, 0.0f},
                {0.12f, 0.12f, 3.2f}, blade);
  // There is no NavMeshAgent here, and a kinematic body without gravity stays at the height where
  // it was placed.
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  // The box has the cabin's measures and is centred on the root; the tail and the rotor reach
  // beyond it.
  root.AddComponent<BoxCollider>(Vec3(2.4f, 2.2f, 4.0f));
  AttachHelicopterTurret(root.GetEngine(), root, false);
}

// The show commands: a plain vehicle in front of the player, facing it.
class TurretShowCommands : public Component {
 public:
  static constexpr float kShowDistance = 30.0f;
  static constexpr float kHelicopterHeight = 12.0f;
  static constexpr float kShowAside = 10.0f;

  void OnCreate() override {
    // Off to either side of the line ahead, so the robot in front of the camera does not hide them.
    Register("tank-show", PlainTankTemplate(), 0.0f, kShowAside);
    Register("helicopter-show", PlainHelicopterTemplate(), kHelicopterHeight, -kShowAside);
  }

 private:
  // The lambda holds the template by shared pointer, but it also uses `this`, so the registration
  // is given this component's Life() to tie the command to it.
  void Register(const char* name, std::shared_ptr<const Template> kind, float height, float aside) {
    GetEngine().Commands().Register(
        name,
        [this, kind, height, aside](const std::vector<std::string>& args, std::string& error) {
          if (!args.empty()) {
            error = "takes no arguments";
            return false;
          }
          GameManager* gm = GameManager::Instance.Get();
          GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
          if (!player) {
            error = "no player";
            return false;
          }
          const Transform& p = player->GetTransform();
          // The heading is flattened so that the distance is measured along the ground. A player
          // facing straight up or down leaves a near-zero vector, which cannot be normalised, so
          // world +Z stands in.
          Vec3 ahead = p.Forward();
          ahead.y = 0.0f;
          ahead = SqrLength(ahead) > 1e-6f ? Normalized(ahead) : Vec3(0.0f, 0.0f, 1.0f);
          // A quarter turn in the ground plane: ahead (0, 0, 1) gives right (1, 0, 0). For a
          // player at the origin facing +Z the tank lands at (10, 0, 30) and the helicopter at
          // (-10, 12, 30).
          const Vec3 right(ahead.z, 0.0f, -ahead.x);
          Vec3 at = p.Position() + ahead * kShowDistance + right * aside;
          // Height 0 marks a ground vehicle, which is moved to the navigation mesh its agent
          // needs. If no mesh is found near the spot, the unadjusted position is kept.
          if (height <= 0.0f) {
            if (NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>())
              if (auto on_mesh = nav->SamplePosition(at, 10.0f)) at = on_mesh->position;
          } else {
            at.y = p.Position().y + height;
          }
          // Flattened so that the vehicle stays level, even from 12 m up. The offsets put it about
          // 31.6 m away, so the vector to normalise is not zero.
          Vec3 back = p.Position() - at;
          back.y = 0.0f;
          GetEngine().Instantiate(*kind, at, LookRotation(Normalized(back)));
          return true;
        },
        Life());
  }
};

}  // namespace

namespace turrets {

// One bit per layer. The soldiers' layer is absent, so the ray passes through soldiers and plain
// vehicles instead of ending on them.
std::uint32_t TurretShotMask() { return (1u << kPlayerLayer) | (1u << kGroundLayer) | (1u << kBuildingsLayer); }

}  // namespace turrets

// The muzzle height of 1.45 is that of the plain tank's barrel. The range centre, the empty paths
// and chase = true stay at the struct's defaults.
TurretMount TankMount() {
  TurretMount mount;
  mount.muzzle = {0.0f, 1.45f, 3.0f};
  mount.range = turrets::kTankRange;
  return mount;
}

// The helicopter's root is the middle of its cabin, not the ground, so the range sphere is centred
// on it and the muzzle sits below, under the nose.
TurretMount HelicopterMount() {
  TurretMount mount;
  mount.muzzle = {0.0f, -0.6f, 3.0f};
  mount.range_centre = Vec3(0.0f);
  mount.range = turrets::kHelicopterRange;
  return mount;
}

// The AI comes first because AttachTurretGun writes into it. Damage is set on the AI here, as a
// hit-scan gun has no projectile to carry it.
void AttachTankTurret(Engine& /*engine*/, GameObject& tank, bool policeEnemy, const TurretMount& mount) {
  EnemyTankAI& ai = tank.AddComponent<EnemyTankAI>();
  AttachTurretGun(tank, mount, true, ai);
  ai.GunHit = TurretShellHitTemplate();
  ai.ShootDamage = turrets::kTankShootDamage;
  ai.PoliceEnemy = policeEnemy;
}

// No tracer and no shot damage are set: the damage travels with the missile template.
void AttachHelicopterTurret(Engine& /*engine*/, GameObject& helicopter, bool policeEnemy, const TurretMount& mount) {
  EnemyHelicopterAI& ai = helicopter.AddComponent<EnemyHelicopterAI>();
  AttachTurretGun(helicopter, mount, false, ai);
  ai.Missile = EnemyMissileTemplate();
  ai.PoliceEnemy = policeEnemy;
}

std::shared_ptr<const Template> EnemyMissileTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"EnemyMissile", BuildEnemyMissile});
  return t;
}

std::shared_ptr<const Template> PlainTankTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"EnemyTank", BuildPlainTank});
  return t;
}

std::shared_ptr<const Template> PlainHelicopterTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"EnemyHelicopter", BuildPlainHelicopter});
  return t;
}

// The commands belong to the component on this new object, so they need the object to stay in the
// scene.
void AddTurretShowCommands(Scene& scene) { scene.CreateObject("TurretShow").AddComponent<TurretShowCommands>(); }

}  // namespace mc
