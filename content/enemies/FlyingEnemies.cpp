// FlyingEnemies: the gun drone's template and motion, the pool, the spawn points and the census.
#include "content/enemies/FlyingEnemies.h"
#include "content/common/ShapeKit.h"

#include <string>

#include "city/FlyingEnemyAI.h"
#include "city/FlyingTankDeactivate.h"
#include "city/FlyingTankHealth.h"
#include "content/enemies/Soldier.h"
#include "content/enemies/Turrets.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registries.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"

namespace mc {

namespace {

using namespace flyingenemies;

// Keeps a launched drone near the player: it closes to its stand-off distance on the side it came from, a
// little above, and keeps its nose on the player. A wreck stays where it burst.
class FlyingEnemyHover : public Component {
 public:
  // The goal is worked out afresh in each physics step from where both stand, so the drone follows
  // a moving player with no stored path. With the player at the origin and the drone at (30, 10,
  // 0), the flat direction away is +x and the goal is (24, 4, 0). A dead drone, a missing player
  // or a missing body ends the step before anything moves.
  void OnPhysicsStep() override {
    const FlyingTankHealth* health = GetComponent<FlyingTankHealth>();
    GameManager* gm = GameManager::Instance.Get();
    GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
    RigidBody* body = GetComponent<RigidBody>();
    if ((health && health->IsDead) || !player || !body) return;
    const Vec3 me = GetTransform().Position();
    const Vec3 target = player->GetTransform().Position();
    Vec3 away(me.x - target.x, 0.0f, me.z - target.z);
    // Right above or below the player the flat offset is near zero and has no direction to
    // normalise, so world +z is used instead.
    away = SqrLength(away) > 1e-4f ? Normalized(away) : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 goal = target + away * kStandOff + Vec3(0.0f, 4.0f, 0.0f);
    const Vec3 to_goal = goal - me;
    const float step = kCruiseSpeed * GetTime().FixedDeltaTime();
    // The move is capped at one step of cruise speed: 22 m/s over a 0.02 s step is 0.44 m. Within
    // that distance it takes the goal itself, which stops it overshooting and trembling around the
    // point.
    const Vec3 next = SqrLength(to_goal) > step * step ? me + Normalized(to_goal) * step : goal;
    body->MovePosition(next);
    // Aims from the new position rather than the old one, so the nose agrees with where this step
    // leaves the body.
    if (SqrLength(target - next) > 1e-4f) body->MoveRotation(LookRotation(Normalized(target - next)));
  }
};

// The trace's "flying_enemies": launched drones that are not wrecks.
class FlyingEnemyCensus : public Component {
 public:
  std::vector<Ref<GameObject>> members;

  void OnCreate() override {
    // The callback captures this component, so its Life() is handed over along with it.
    GetEngine().State().Register("flying_enemies", [this] { return StateValue(static_cast<double>(Count())); }, Life());
  }

  // Destroyed drones, drones waiting inactive in the pool and wrecks are passed over; a drone
  // without a health component would still count.
  int Count() const {
    int n = 0;
    for (const Ref<GameObject>& ref : members) {
      const GameObject* drone = ref.Get();
      if (!drone || !drone->ActiveInHierarchy()) continue;
      if (const FlyingTankHealth* health = drone->GetComponent<FlyingTankHealth>(); health && health->IsDead) continue;
      ++n;
    }
    return n;
  }
};

std::shared_ptr<Material> DronePaint(const char* name, const Vec4& colour, bool glow = false) {
  return KitPaint(name, colour, glow ? KitGlow::Emission : KitGlow::None);
}

void BuildFlyingEnemy(GameObject& root) {
  Engine& engine = root.GetEngine();
  RegisterSoldierTemplate(engine);
  root.SetTag("FlyingEnemy");
  root.SetLayer(soldier::kEnemyLayer);
  // The paints are static, so all drones share one set of materials; changing one of them in place
  // would recolour the whole pool.
  static const auto hull = DronePaint("DroneHull", {0.55f, 0.12f, 0.12f, 1.0f});
  static const auto wing = DronePaint("DroneWing", {0.2f, 0.2f, 0.22f, 1.0f});
  static const auto eye = DronePaint("DroneEye", {1.0f, 0.3f, 0.1f, 1.0f}, true);
  static const auto charred = DronePaint("DroneCharred", {0.08f, 0.07f, 0.07f, 1.0f});

  GameObject& body = KitShape(root, "DroneBody", PrimitiveType::Sphere, Vec3(0.0f), {1.8f, 1.2f, 2.6f}, hull);
  for (float side : {-1.0f, 1.0f}) {
    KitShape(root, side < 0 ? "LeftWing" : "RightWing", PrimitiveType::Box, {1.6f * side, 0.0f, -0.2f},
               {1.8f, 0.12f, 1.2f}, wing);
    KitShape(root, side < 0 ? "LeftPod" : "RightPod", PrimitiveType::Cylinder, {2.5f * side, 0.0f, -0.2f},
               {0.6f, 0.25f, 0.6f}, wing);
  }
  KitShape(root, "DroneEye", PrimitiveType::Sphere, {0.0f, 0.15f, 1.2f}, Vec3(0.45f), eye);
  GameObject& gun = KitShape(root, "DroneGun", PrimitiveType::Cylinder, {0.0f, -0.45f, 1.3f}, {0.18f, 0.5f, 0.18f}, wing);
  gun.GetTransform().SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));

  RigidBody& rigid = root.AddComponent<RigidBody>();
  // Kinematic and without gravity, because FlyingEnemyHover places the body itself through
  // MovePosition and MoveRotation.
  rigid.SetKinematic(true);
  rigid.SetUseGravity(false);
  // Half the width is 2.6 m, just past the wing tips at 1.6 + 0.9 = 2.5 m.
  root.AddComponent<BoxCollider>(Vec3(5.2f, 1.2f, 2.6f));

  GameObject& explosion =
      engine.CreateObjectIn(root.GetScene(), "DeathExplosion", &root.GetTransform());
  ParticleSystem& burst = explosion.AddComponent<ParticleSystem>();
  ParticleSettings& s = burst.Settings();
  s.duration = 1.2f;
  s.looping = false;
  s.play_on_enable = true;
  s.start_lifetime = 1.2f;
  s.lifetime_variation = 0.4f;
  s.start_speed = 6.0f;
  s.speed_variation = 0.5f;
  s.start_size = 1.4f;
  s.end_size = 0.3f;
  s.start_color = Vec4(1.0f, 0.55f, 0.15f, 1.0f);
  s.end_color = Vec4(0.2f, 0.2f, 0.2f, 0.0f);
  // No steady stream: the single burst of 50 at time zero is the whole explosion, and
  // max_particles is just large enough to hold it.
  s.rate_over_time = 0.0f;
  s.bursts = {ParticleBurst{0.0f, 50}};
  s.max_particles = 50;
  s.shape = ParticleShape::Sphere;
  s.shape_radius = 0.5f;
  s.simulation_space = SimulationSpace::World;
  // Stays hidden until it is wanted; play_on_enable then sets the burst off by activation alone.
  explosion.SetActive(false);

  FlyingEnemyAI& ai = root.AddComponent<FlyingEnemyAI>();
  TurretMount mount;
  // The muzzle lies 0.7 m ahead of the collider's front face at z = 1.3, so shots start outside
  // the drone's own box.
  mount.muzzle = Vec3(0.0f, -0.45f, 2.0f);
  mount.range_centre = Vec3(0.0f);
  // Hovering 24 m out and 4 m up puts the drone about 24.3 m from the player, well inside this 45
  // m range.
  mount.range = kRange;
  AttachTurretGun(root, mount, true, ai);
  ai.ShootDamage = kShootDamage;
  ai.GunHit = GunHitEffectTemplate();

  FlyingTankHealth& health = root.AddComponent<FlyingTankHealth>();
  health.Health = kHealth;
  health.BodyMesh = RefOf(*body.GetComponent<MeshRenderer>());
  health.DeathMaterial = charred;
  health.DeathExplosion = explosion.GetRef();
  root.AddComponent<FlyingTankDeactivate>();
  root.AddComponent<FlyingEnemyHover>();
}

}  // namespace

std::shared_ptr<const Template> FlyingEnemyTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"FlyingEnemy", BuildFlyingEnemy});
  return t;
}

void AddFlyingEnemies(Scene& scene, GameManager& gm) {
  GameObject& root = scene.CreateObject("FlyingEnemies");
  FlyingEnemyCensus& census = root.AddComponent<FlyingEnemyCensus>();
  GameObject* craft = gm.FlyingCarPlayer.Get();
  // The census is already in place here, so without a craft "flying_enemies" is still registered
  // and reads 0.
  if (!craft) return;
  // Around the craft and turning with it: ahead on both sides, behind, and high ahead. The second nearest
  // is the one used, so a drone never appears right on top of the player.
  const Vec3 points[] = {{-35.0f, 8.0f, 40.0f}, {35.0f, 8.0f, 40.0f}, {0.0f, 12.0f, -45.0f}, {0.0f, 25.0f, 60.0f}};
  GameObject& holder = scene.CreateObject("FlyingSpawnPoints", &craft->GetTransform());
  gm.FlyingSpawnPoints.clear();
  int index = 0;
  for (const Vec3& at : points) {
    GameObject& point = scene.CreateObject("FlyingSpawnPoint" + std::to_string(index++), &holder.GetTransform());
    point.GetTransform().SetLocalPosition(at);
    gm.FlyingSpawnPoints.push_back(point.GetRef());
  }
  // One distance slot for each spawn point, in the same order; the two lists must keep equal
  // lengths.
  gm.DistanceToFlyingSpawnPoints.assign(gm.FlyingSpawnPoints.size(), 0.0f);
  gm.FlyingEnemyPool.clear();
  for (int i = 0; i < kPoolSize; ++i) {
    // Built 200 m below the origin, out of sight, and then switched off to wait in the pool.
    GameObject& drone = scene.GetEngine().Instantiate(*FlyingEnemyTemplate(), Vec3(0.0f, -200.0f, 0.0f), kIdentity,
                                                      &root.GetTransform());
    drone.SetActive(false);
    gm.FlyingEnemyPool.push_back(drone.GetRef());
    // The census and the pool hold references to the same drones, so a drone added to one must be
    // added to the other to be counted.
    census.members.push_back(drone.GetRef());
  }
}

}  // namespace mc
