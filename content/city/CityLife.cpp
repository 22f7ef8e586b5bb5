// The living city: routes from the city plan, the spawners of every block, parked cars, gangs, the traffic
// robot and the population counts of the trace.
#include "content/city/CityLife.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>

#include "city/CivilianHealth.h"
#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "city/LifeSpawner.h"
#include "city/MobInteractable.h"
#include "city/NPC.h"
#include "city/TrafficCarHealth.h"
#include "city/WayPoint.h"
#include "combat/AggressiveHitDetector.h"
#include "content/city/CityPlan.h"
#include "content/enemies/Soldier.h"
#include "content/robot/Robot.h"
#include "core/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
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

using namespace citylife;

// The trace's counts of the population: active pedestrians, active cars, and members lost and not yet back.
class CityLifeCensus : public Component {
 public:
  void OnCreate() override {
    StateRegistry& state = GetEngine().State();
    state.Register("npcs", [] { return StateValue(static_cast<double>(Count("NPC"))); }, Life());
    state.Register("cars", [] { return StateValue(static_cast<double>(Count("TrafficCar"))); }, Life());
    state.Register(
        "lost",
        [] {
          int lost = 0;
          for (LifeSpawner* spawner : LifeSpawner::All()) lost += spawner->TrafficLoss;
          return StateValue(static_cast<double>(lost));
        },
        Life());
    // "car-behind METRES": stands the player that far behind the nearest traffic car, facing its tail
    // (close enough that the car holds for it). "car-wreck": the nearest traffic car takes its whole health.
    CommandRegistry& commands = GetEngine().Commands();
    commands.Register(
        "car-behind",
        [](const std::vector<std::string>& args, std::string& error) {
          float metres = 3.0f;
          if (args.size() == 1) {
            char* end = nullptr;
            metres = std::strtof(args[0].c_str(), &end);
            if (!end || *end != '\0' || !(metres >= 0.0f && metres <= 50.0f)) {
              error = "car-behind: METRES must be a number from 0 to 50";
              return false;
            }
          }
          GameObject* player = nullptr;
          TrafficCarHealth* car = NearestCar(player);
          if (!car) {
            error = "car-behind: no traffic car about";
            return false;
          }
          const Transform& t = car->GetTransform();
          Vec3 back = -t.Forward();
          back.y = 0.0f;
          back = Normalized(back);
          // Off to one side of its tail and looking along the lane, so the robot does not hide the car from
          // the camera behind it.
          const Vec3 side(back.z, 0.0f, -back.x);
          const Vec3 at = t.Position() + back * (metres + 2.5f) + side * 3.5f;
          player->GetTransform().SetPosition({at.x, player->GetTransform().Position().y, at.z});
          if (RigidBody* body = player->GetComponent<RigidBody>()) body->SetVelocity(Vec3(0.0f));
          Engine& engine = player->GetEngine();
          GameObject* mark = engine.FindWithTag("CarView");
          if (!mark) {
            mark = &engine.CreateObjectIn(player->GetScene(), "CarViewMark");
            mark->SetTag("CarView");
          }
          mark->GetTransform().SetPosition(at - back * 40.0f);
          Log& log = engine.GetLog();
          return engine.Commands().Run("face-nearest", {"CarView"}, log);
        },
        Life());
    commands.Register(
        "car-wreck",
        [](const std::vector<std::string>&, std::string& error) {
          GameObject* player = nullptr;
          TrafficCarHealth* car = NearestCar(player);
          if (!car) {
            error = "car-wreck: no traffic car about";
            return false;
          }
          car->DealDamage(car->Health);
          return true;
        },
        Life());
  }

  // The nearest active, standing traffic car to the player (none without a player).
  static TrafficCarHealth* NearestCar(GameObject*& player) {
    GameManager* gm = GameManager::Instance.Get();
    player = gm ? gm->ActivePlayer.Get() : nullptr;
    if (!player) return nullptr;
    TrafficCarHealth* best = nullptr;
    float best_d = 1e30f;
    for (LifeSpawner* spawner : LifeSpawner::All())
      for (const Ref<GameObject>& ref : spawner->Members()) {
        GameObject* car = ref.Get();
        TrafficCarHealth* health = car ? car->GetComponent<TrafficCarHealth>() : nullptr;
        if (!health || health->IsDead || !car->ActiveInHierarchy()) continue;
        const float d = SqrLength(car->GetTransform().Position() - player->GetTransform().Position());
        if (d < best_d) {
          best_d = d;
          best = health;
        }
      }
    return best;
  }

  static int Count(const char* tag) {
    int n = 0;
    for (LifeSpawner* spawner : LifeSpawner::All())
      for (const Ref<GameObject>& ref : spawner->Members()) {
        GameObject* member = ref.Get();
        if (!member || !member->ActiveInHierarchy() || !member->CompareTag(tag)) continue;
        if (const CivilianHealth* civilian = member->GetComponent<CivilianHealth>(); civilian && civilian->IsDead)
          continue;
        if (const TrafficCarHealth* car = member->GetComponent<TrafficCarHealth>(); car && car->IsDead) continue;
        ++n;
      }
    return n;
  }
};

GameObject& CityLifeObject(Scene& scene, const std::string& name, GameObject* parent, const Vec3& position) {
  GameObject& o = scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
  o.GetTransform().SetPosition(position);
  return o;
}

// Points along the sides of a closed ring of corners, `spacing` apart, each side cut back `cut` metres from
// its corners. Returns the points and, per side, the index of its first point.
std::vector<Vec3> CityLifeRing(const Vec3 (&corners)[4], float spacing, float cut, std::vector<int>& side_starts) {
  std::vector<Vec3> points;
  side_starts.clear();
  for (int s = 0; s < 4; ++s) {
    const Vec3 a = corners[s], b = corners[(s + 1) % 4];
    const float length = Length(b - a);
    const Vec3 dir = (b - a) / std::max(length, 0.001f);
    const Vec3 from = a + dir * cut, to = b - dir * cut;
    const float run = std::max(0.0f, length - 2.0f * cut);
    const int steps = std::max(1, static_cast<int>(std::ceil(run / spacing)));
    side_starts.push_back(static_cast<int>(points.size()));
    // The side's last point is left out when the corner is not cut: it is the next side's first.
    const int last = cut > 0.0f ? steps : steps - 1;
    for (int k = 0; k <= last; ++k) points.push_back(from + (to - from) * (static_cast<float>(k) / steps));
  }
  return points;
}

float CityLifeSpacingFor(const Vec3 (&corners)[4], float spacing, float cut, int members) {
  float perimeter = 0.0f;
  for (int s = 0; s < 4; ++s) perimeter += std::max(0.0f, Length(corners[(s + 1) % 4] - corners[s]) - 2.0f * cut);
  // Every member needs its own point and the last is never drawn: leave a little more room than that.
  const float room = perimeter / static_cast<float>(members + 6);
  return std::min(spacing, std::max(0.5f, room));
}

struct CityLifeRoute {
  std::vector<GameObject*> points;
  std::vector<int> side_starts;
};

LifeSpawner& CityLifeSpawner(Scene& scene, GameObject& route, const std::string& area_name, const Vec3& centre,
                             int count, float distance, float spawn_time,
                             const std::vector<std::shared_ptr<const Template>>& kinds) {
  LifeSpawner& spawner = route.AddComponent<LifeSpawner>();
  GameObject& area = CityLifeObject(scene, area_name, nullptr, centre);
  // Shown by the spawner once the player is near; members of far areas are never even started.
  area.SetActive(false);
  spawner.SpawnerObject = area.GetRef();
  spawner.NumberToSpawn = count;
  spawner.SpawnerDistance = distance;
  spawner.SpawnTime = spawn_time;
  spawner.Traffic = kinds;
  return spawner;
}

// Crossing branches: the last point of each side continues straight across the crossing onto the same side
// of the neighbouring ring (when there is one).
void CityLifeBranch(std::vector<CityLifeRoute>& rings, const std::vector<int>& index_of, int nx, int nz,
                    int ix, int iz, int ox, int oz) {
  const int here = index_of[static_cast<size_t>((iz - oz) * nx + (ix - ox))];
  if (here < 0) return;
  CityLifeRoute& ring = rings[static_cast<size_t>(here)];
  static const int kStep[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // west side runs north, north side east...
  for (int s = 0; s < 4; ++s) {
    const int jx = ix + kStep[s][0], jz = iz + kStep[s][1];
    if (jx < ox || jz < oz || jx >= ox + nx || jz >= oz + nz) continue;
    const int there = index_of[static_cast<size_t>((jz - oz) * nx + (jx - ox))];
    if (there < 0) continue;
    const CityLifeRoute& next = rings[static_cast<size_t>(there)];
    const int end = s == 3 ? static_cast<int>(ring.points.size()) - 1 : ring.side_starts[static_cast<size_t>(s + 1)] - 1;
    WayPoint* from = ring.points[static_cast<size_t>(end)]->GetComponent<WayPoint>();
    WayPoint* to = next.points[static_cast<size_t>(next.side_starts[static_cast<size_t>(s)])]->GetComponent<WayPoint>();
    if (from && to) from->Branches.push_back(RefOf(*to));
  }
}

// One straight run of a lane between two crossings (or a crossing and a corner), in driving order.
struct CityLifeLaneRun {
  WayPoint* first = nullptr;
  WayPoint* last = nullptr;
  Vec3 heading{0.0f};
};

// The runs of a ring: one per side.
void CityLifeCollectRuns(const CityLifeRoute& ring, const Vec3 (&corners)[4], std::vector<CityLifeLaneRun>& runs) {
  for (int side = 0; side < 4; ++side) {
    const int start = ring.side_starts[static_cast<size_t>(side)];
    const int end = side == 3 ? static_cast<int>(ring.points.size()) - 1 : ring.side_starts[static_cast<size_t>(side + 1)] - 1;
    CityLifeLaneRun run;
    run.first = ring.points[static_cast<size_t>(start)]->GetComponent<WayPoint>();
    run.last = ring.points[static_cast<size_t>(end)]->GetComponent<WayPoint>();
    Vec3 d = corners[(side + 1) % 4] - corners[side];
    d.y = 0.0f;
    run.heading = Normalized(d);
    runs.push_back(run);
  }
}

// Crossing choices for the traffic: at the end of every run a car keeps to its own route (the turn to the
// right round its block), drives straight across or turns left, where such a lane exists. Every other
// lane point offers only itself, so a car that branches finds a branch wherever it arrives. The list ends
// with the point itself again, as the last entry is never drawn.
void CityLifeLaneBranches(const std::vector<CityLifeLaneRun>& runs, const std::vector<WayPoint*>& lane_points,
                          float across_straight, float across_turn) {
  for (WayPoint* point : lane_points)
    if (point->Branches.empty()) point->Branches.push_back(RefOf(*point));
  auto find_start = [&](const Vec3& heading, const Vec3& at) -> WayPoint* {
    for (const CityLifeLaneRun& run : runs) {
      if (Dot(run.heading, heading) < 0.9f) continue;
      Vec3 d = run.first->GetTransform().Position() - at;
      d.y = 0.0f;
      if (Dot(d, d) < 2.5f * 2.5f) return run.first;
    }
    return nullptr;
  };
  for (const CityLifeLaneRun& run : runs) {
    const Vec3 end = run.last->GetTransform().Position();
    const Vec3 left(-run.heading.z, 0.0f, run.heading.x);
    WayPoint* straight = find_start(run.heading, end + run.heading * across_straight);
    WayPoint* turn = find_start(left, end + (run.heading + left) * across_turn);
    if (!straight && !turn) continue;
    if (straight) run.last->Branches.push_back(RefOf(*straight));
    if (turn) run.last->Branches.push_back(RefOf(*turn));
    run.last->Branches.push_back(RefOf(*run.last));
  }
}

void CityLifeParkedCars(Scene& scene, const CityPlan& plan, const CityLifeSettings& settings, Random& random) {
  GameObject& parked = scene.CreateObject("ParkedCars");
  const float edge = plan.settings.road_width * 0.5f - 1.3f;
  const int nx = plan.settings.blocks_x, nz = plan.settings.blocks_z;
  for (int i = 0; i < settings.parked_cars; ++i) {
    const int ix = random.Range(0, nx), iz = random.Range(0, nz);
    const float x0 = plan.road_x[static_cast<size_t>(ix)], x1 = plan.road_x[static_cast<size_t>(ix + 1)];
    const float z0 = plan.road_z[static_cast<size_t>(iz)], z1 = plan.road_z[static_cast<size_t>(iz + 1)];
    const float t = random.Range(0.3f, 0.7f);
    Vec3 at(0.0f);
    float yaw = 0.0f;
    switch (random.Range(0, 4)) {
      case 0: at = {x0 + edge, 0.0f, z0 + (z1 - z0) * t}; yaw = 0.0f; break;
      case 1: at = {x0 + (x1 - x0) * t, 0.0f, z1 - edge}; yaw = 90.0f; break;
      case 2: at = {x1 - edge, 0.0f, z0 + (z1 - z0) * t}; yaw = 180.0f; break;
      default: at = {x0 + (x1 - x0) * t, 0.0f, z0 + edge}; yaw = 270.0f; break;
    }
    scene.GetEngine().Instantiate(*ParkedCarTemplate(), at, Euler(0.0f, yaw, 0.0f), &parked.GetTransform());
  }
}

std::shared_ptr<Material> CityLifeGlow(const char* name, const Vec4& colour) {
  auto m = std::make_shared<Material>(name, colour);
  m->SetColor("_EmissionColor", Vec4(Vec3(colour), 1.0f));
  m->SetBlend(BlendMode::Additive);
  m->SetLit(false);
  return m;
}

// A street gang: a glowing ring on the ground with a beacon, a marker overhead and two gangsters who turn on
// the player together.
GameObject& CityLifeGang(Scene& scene, GameManager& gm, const Vec3& centre, int index) {
  Engine& engine = scene.GetEngine();
  static const Vec4 kGangColours[] = {{1.0f, 0.45f, 0.1f, 0.55f}, {0.75f, 0.2f, 1.0f, 0.55f}, {0.1f, 0.9f, 0.5f, 0.55f}};
  const Vec4 colour = kGangColours[index % 3];
  GameObject& zone = CityLifeObject(scene, "GangZone " + std::to_string(index), nullptr, centre);
  zone.SetLayer(kNpcSenseLayer);
  zone.SetTag("GangZone");  // for the placement commands
  zone.AddComponent<SphereCollider>(7.0f).SetTrigger(true);
  MobTrigger& trigger = zone.AddComponent<MobTrigger>();
  MobInteractable& encounter = zone.AddComponent<MobInteractable>();

  GameObject& glow = CityLifeObject(scene, "GangGlow", &zone, centre + Vec3(0.0f, 0.05f, 0.0f));
  GameObject& ring = CityLifeObject(scene, "GangRing", &glow, centre + Vec3(0.0f, 0.05f, 0.0f));
  ring.GetTransform().SetLocalScale({14.0f, 0.04f, 14.0f});
  ring.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Cylinder), CityLifeGlow("GangRing", colour));
  ParticleSystem& beacon = glow.AddComponent<ParticleSystem>();
  ParticleSettings& p = beacon.Settings();
  p.looping = true;
  p.duration = 2.0f;
  p.start_lifetime = 2.5f;
  p.start_speed = 1.5f;
  p.start_size = 0.5f;
  p.end_size = 0.2f;
  p.start_color = Vec4(Vec3(colour), 0.9f);
  p.end_color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  p.rate_over_time = 30.0f;
  p.max_particles = 120;
  p.shape = ParticleShape::Sphere;
  p.shape_radius = 6.0f;
  p.gravity_modifier = -0.05f;
  trigger.Particles = glow.GetRef();

  GameObject& blip = CityLifeObject(scene, "GangBlip", &zone, centre + Vec3(0.0f, 9.0f, 0.0f));
  blip.GetTransform().SetLocalScale(Vec3(1.2f));
  blip.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Sphere),
                                  CityLifeGlow("GangBlip", Vec4(Vec3(colour), 0.9f)));
  trigger.MobBlip = blip.GetRef();

  AggressiveHitDetector* first = nullptr;
  for (int g = 0; g < 2; ++g) {
    const float side = g == 0 ? -1.0f : 1.0f;
    const Vec3 at = centre + Vec3(2.0f * side, 0.0f, 1.0f);
    const Quat facing = Euler(0.0f, g == 0 ? 60.0f : -60.0f, 0.0f);
    GameObject& gangster = engine.Instantiate(*SoldierTemplate(), at, facing, &zone.GetTransform());
    gangster.SetName("Gangster");
    EnemyHealth* health = gangster.GetComponent<EnemyHealth>();
    EnemyAIPre* ai = gangster.GetComponent<EnemyAIPre>();
    if (health) health->MobsterEnemy = true;
    if (ai) ai->SetEnabled(false);  // calm until provoked
    gangster.AddComponent<ParentPool>().MobTriggerPool = RefOf(encounter);
    AggressiveHitDetector& detector = gangster.AddComponent<AggressiveHitDetector>();
    if (ai) detector.EnemyIntelligence = RefOf(*ai);
    if (ai && ai->Gun) {
      Transform& gun = ai->Gun.Get()->GetTransform();
      GameObject& draw = CityLifeObject(scene, "GunDrawTransform", &gun.Parent()->Owner(), gun.Position());
      draw.GetTransform().SetLocalPosition(gun.LocalPosition());
      draw.GetTransform().SetLocalRotation(gun.LocalRotation());
      detector.GunDrawTransform = Ref<Transform>(&draw.GetTransform(), draw.Life());
    }
    if (first) {
      detector.PairGangster = RefOf(*first);
      first->PairGangster = RefOf(detector);
    } else {
      first = &detector;
    }
    encounter.Gangsters.push_back(gangster.GetRef());
    encounter.GangsterPositions.push_back({at, facing});
  }
  encounter.PoolSize = 2;
  // And a brawler of the NPC behaviour package who hangs about the ring and fights once hurt.
  GameObject& brawler = engine.Instantiate(*GangBrawlerTemplate(), centre + Vec3(0.0f, 0.0f, -2.5f), kIdentity,
                                           &zone.GetTransform());
  if (NPC* npc = brawler.GetComponent<NPC>())
    if (GameObject* player = gm.ActivePlayer.Get()) npc->player = Ref<Transform>(&player->GetTransform(), player->Life());
  return zone;
}

}  // namespace

void RegisterCityLifeLayers(Scene& scene) {
  Engine& engine = scene.GetEngine();
  RegisterSoldierTemplate(engine);
  engine.Layers().Define(kNpcLayer, "NPC");
  engine.Layers().Define(kTrafficLayer, "Traffic");
  engine.Layers().Define(kCarSensorLayer, "CarSensor");
  engine.Layers().Define(kNpcSenseLayer, "NpcSense");
  PhysicsWorld* physics = PhysicsWorld::Of(engine);
  if (!physics) return;
  for (int layer = 0; layer < 32; ++layer) {
    if (layer != kPlayerLayer) physics->IgnoreLayerCollision(kNpcSenseLayer, layer);
    if (layer != kTrafficLayer) physics->IgnoreLayerCollision(kCarSensorLayer, layer);
  }
  // Pedestrians and cars are moved by their routes: contacts among them or with the streets would only cost.
  for (int layer : {kNpcLayer, kTrafficLayer, kGroundLayer, kBuildingsLayer, soldier::kEnemyLayer, soldier::kSenseLayer})
    physics->IgnoreLayerCollision(kNpcLayer, layer);
  physics->IgnoreLayerCollision(kTrafficLayer, kTrafficLayer);
  physics->IgnoreLayerCollision(kTrafficLayer, soldier::kSenseLayer);
}

std::vector<GameObject*> LayRoute(Scene& scene, GameObject& route, const std::vector<Vec3>& points, float width) {
  std::vector<GameObject*> objects;
  std::vector<WayPoint*> waypoints;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject& o = CityLifeObject(scene, "WayPoint", &route, points[i]);
    o.SetTag("Waypoint");
    Vec3 ahead = points[(i + 1) % n] - points[i];
    ahead.y = 0.0f;
    if (Dot(ahead, ahead) > 1e-6f) o.GetTransform().SetRotation(LookRotation(Normalized(ahead)));
    WayPoint& point = o.AddComponent<WayPoint>();
    point.Width = width;
    objects.push_back(&o);
    waypoints.push_back(&point);
  }
  for (size_t i = 0; i < n && n > 1; ++i) {
    waypoints[i]->NextWayPoint = RefOf(*waypoints[(i + 1) % n]);
    waypoints[i]->PreviousWayPoint = RefOf(*waypoints[(i + n - 1) % n]);
  }
  return objects;
}

CityLife AddCityLife(Scene& scene, GameManager& gm, const CitySettings& city, const CityLifeSettings& settings) {
  CityLife life;
  RegisterCityLifeLayers(scene);
  Engine& engine = scene.GetEngine();
  scene.CreateObject("CityLifeCensus").AddComponent<CityLifeCensus>();
  const CityPlan plan = PlanCity(city);
  const CitySettings& s = plan.settings;
  const float kerb = plan.kerb_height;
  GameObject& routes = scene.CreateObject("Routes");

  // Sidewalks: one ring around every block's pad, walked clockwise by some and the other way by others.
  const int ox = -1, oz = -1, nx = s.blocks_x + 2, nz = s.blocks_z + 2;
  std::vector<CityLifeRoute> walks;
  std::vector<int> walk_index(static_cast<size_t>(nx * nz), -1);
  std::vector<LifeSpawner*> walk_spawners;
  for (const CityBlock& block : plan.blocks) {
    const CityRect r = block.pad.Inset(s.sidewalk_width * 0.5f);
    const Vec3 corners[4] = {{r.x0, kerb, r.z0}, {r.x0, kerb, r.z1}, {r.x1, kerb, r.z1}, {r.x1, kerb, r.z0}};
    const float spacing = CityLifeSpacingFor(corners, settings.sidewalk_spacing, 0.0f, settings.pedestrians_per_block);
    CityLifeRoute walk;
    const std::vector<Vec3> points = CityLifeRing(corners, spacing, 0.0f, walk.side_starts);
    const std::string id = std::to_string(block.ix) + "," + std::to_string(block.iz);
    GameObject& route = CityLifeObject(scene, "SidewalkRoute " + id, &routes, Vec3(0.0f));
    walk.points = LayRoute(scene, route, points, s.sidewalk_width);
    const Vec2 c = block.pad.Centre();
    // Walkers on navigation agents cost more than the kinematic ones: they walk only every third block.
    std::vector<std::shared_ptr<const Template>> kinds = PedestrianTemplates();
    if (walks.size() % 3 == 2) kinds.push_back(StrollerTemplate());
    LifeSpawner& spawner = CityLifeSpawner(scene, route, "Pedestrians " + id, {c.x, kerb, c.y},
                                           settings.pedestrians_per_block, settings.pedestrian_area,
                                           settings.spawn_time, kinds);
    walk_index[static_cast<size_t>((block.iz - oz) * nx + (block.ix - ox))] = static_cast<int>(walks.size());
    walks.push_back(std::move(walk));
    walk_spawners.push_back(&spawner);
    life.pedestrian_spawners.push_back(&spawner);
  }
  for (const CityBlock& block : plan.blocks) CityLifeBranch(walks, walk_index, nx, nz, block.ix, block.iz, ox, oz);

  // Lanes: a ring in the lane next to every inner block, driven with the block on the right. Together the
  // rings of neighbouring blocks fill both lanes of every street between them.
  const float lane = s.road_width * 0.25f;
  const int bx = s.blocks_x, bz = s.blocks_z;
  std::vector<CityLifeRoute> drives;
  std::vector<int> drive_index(static_cast<size_t>(bx * bz), -1);
  for (int iz = 0; iz < bz; ++iz)
    for (int ix = 0; ix < bx; ++ix) {
      const float x0 = plan.road_x[static_cast<size_t>(ix)] + lane, x1 = plan.road_x[static_cast<size_t>(ix + 1)] - lane;
      const float z0 = plan.road_z[static_cast<size_t>(iz)] + lane, z1 = plan.road_z[static_cast<size_t>(iz + 1)] - lane;
      const Vec3 corners[4] = {{x0, 0.0f, z0}, {x0, 0.0f, z1}, {x1, 0.0f, z1}, {x1, 0.0f, z0}};
      const float cut = 4.0f;
      const float spacing = CityLifeSpacingFor(corners, settings.lane_spacing, cut, settings.cars_per_block);
      CityLifeRoute drive;
      const std::vector<Vec3> points = CityLifeRing(corners, spacing, cut, drive.side_starts);
      const std::string id = std::to_string(ix) + "," + std::to_string(iz);
      GameObject& route = CityLifeObject(scene, "LaneRoute " + id, &routes, Vec3(0.0f));
      drive.points = LayRoute(scene, route, points, s.road_width * 0.5f - 2.5f);
      LifeSpawner& spawner =
          CityLifeSpawner(scene, route, "Traffic " + id, {(x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f},
                          settings.cars_per_block, settings.traffic_area, settings.spawn_time, TrafficCarTemplates());
      drive_index[static_cast<size_t>(iz * bx + ix)] = static_cast<int>(drives.size());
      drives.push_back(std::move(drive));
      life.traffic_spawners.push_back(&spawner);
    }

  // The outer lane of the outermost roads: one chain round the city, driven with the outskirts on the
  // right, laid as one route per stretch between crossings so that each stretch is an area of its own.
  const float cut = 4.0f;
  const float X0 = plan.road_x.front() - lane, X1 = plan.road_x.back() + lane;
  const float Z0 = plan.road_z.front() - lane, Z1 = plan.road_z.back() + lane;
  struct OuterSide {
    Vec3 from, to;
    std::vector<float> crossings;  // road centre lines met on the way, in driving order
    bool along_x;
  };
  std::vector<float> inner_x(plan.road_x.begin() + 1, plan.road_x.end() - 1);
  std::vector<float> inner_z(plan.road_z.begin() + 1, plan.road_z.end() - 1);
  std::vector<float> inner_x_back(inner_x.rbegin(), inner_x.rend());
  std::vector<float> inner_z_back(inner_z.rbegin(), inner_z.rend());
  const OuterSide outer_sides[4] = {
      {{X0, 0.0f, Z0}, {X1, 0.0f, Z0}, inner_x, true},
      {{X1, 0.0f, Z0}, {X1, 0.0f, Z1}, inner_z, false},
      {{X1, 0.0f, Z1}, {X0, 0.0f, Z1}, inner_x_back, true},
      {{X0, 0.0f, Z1}, {X0, 0.0f, Z0}, inner_z_back, false},
  };
  std::vector<CityLifeLaneRun> runs;
  for (size_t i = 0; i < drives.size(); ++i) {
    const CityLifeRoute& ring = drives[i];
    const Vec3 a = ring.points[static_cast<size_t>(ring.side_starts[0])]->GetTransform().Position();
    const Vec3 b = ring.points[static_cast<size_t>(ring.side_starts[2])]->GetTransform().Position();
    // Corners of the ring's lane, from its west side's first point and its east side's first point.
    const Vec3 corners[4] = {{a.x, 0.0f, a.z - cut}, {a.x, 0.0f, b.z + cut}, {b.x, 0.0f, b.z + cut}, {b.x, 0.0f, a.z - cut}};
    CityLifeCollectRuns(ring, corners, runs);
  }
  std::vector<std::vector<GameObject*>> outer_runs;
  for (const OuterSide& side : outer_sides) {
    const Vec3 dir = Normalized(side.to - side.from);
    const float length = Length(side.to - side.from);
    // Stops along the side, as distances from its start: the corner, each crossing's near and far edge,
    // the far corner.
    std::vector<float> bounds = {cut};
    for (float c : side.crossings) {
      const float at = side.along_x ? std::abs(c - side.from.x) : std::abs(c - side.from.z);
      bounds.push_back(at - lane - cut);
      bounds.push_back(at + lane + cut);
    }
    bounds.push_back(length - cut);
    for (size_t k = 0; k + 1 < bounds.size(); k += 2) {
      const float t0 = bounds[k], t1 = bounds[k + 1];
      const int steps = std::max(1, static_cast<int>(std::ceil((t1 - t0) / settings.lane_spacing)));
      std::vector<Vec3> points;
      for (int j = 0; j <= steps; ++j) points.push_back(side.from + dir * (t0 + (t1 - t0) * j / steps));
      const Vec3 mid = side.from + dir * ((t0 + t1) * 0.5f);
      const std::string id = std::to_string(outer_runs.size());
      GameObject& route = CityLifeObject(scene, "OuterLaneRoute " + id, &routes, Vec3(0.0f));
      outer_runs.push_back(LayRoute(scene, route, points, s.road_width * 0.5f - 2.5f));
      const int count = std::min(settings.cars_per_outer_run, static_cast<int>(points.size()) - 1);
      LifeSpawner& spawner = CityLifeSpawner(scene, route, "OuterTraffic " + id, mid, count, settings.traffic_area,
                                             settings.spawn_time, TrafficCarTemplates());
      life.traffic_spawners.push_back(&spawner);
      CityLifeLaneRun run;
      run.first = outer_runs.back().front()->GetComponent<WayPoint>();
      run.last = outer_runs.back().back()->GetComponent<WayPoint>();
      run.heading = dir;
      runs.push_back(run);
    }
  }
  // The stretches chain into one closed route round the city.
  for (size_t k = 0; k < outer_runs.size(); ++k) {
    GameObject& last = *outer_runs[k].back();
    GameObject& next = *outer_runs[(k + 1) % outer_runs.size()].front();
    WayPoint* from = last.GetComponent<WayPoint>();
    WayPoint* to = next.GetComponent<WayPoint>();
    from->NextWayPoint = RefOf(*to);
    to->PreviousWayPoint = RefOf(*from);
    Vec3 ahead = next.GetTransform().Position() - last.GetTransform().Position();
    ahead.y = 0.0f;
    if (Dot(ahead, ahead) > 1e-6f) last.GetTransform().SetRotation(LookRotation(Normalized(ahead)));
  }
  std::vector<WayPoint*> lane_points;
  for (const CityLifeRoute& ring : drives)
    for (GameObject* o : ring.points) lane_points.push_back(o->GetComponent<WayPoint>());
  for (const auto& run : outer_runs)
    for (GameObject* o : run) lane_points.push_back(o->GetComponent<WayPoint>());
  // Across a crossing: both lanes of the crossed road and the cut-backs on either side.
  CityLifeLaneBranches(runs, lane_points, 2.0f * (cut + lane), cut + 2.0f * lane);

  Random& random = engine.GetRandom();
  CityLifeParkedCars(scene, plan, settings, random);

  // Gangs wait in the squares nearest the start (not in the start square itself).
  std::vector<int> squares = plan.squares;
  std::erase(squares, plan.spawn_square);
  const Vec2 start = plan.blocks[static_cast<size_t>(plan.spawn_square)].lot.Centre();
  std::sort(squares.begin(), squares.end(), [&](int a, int b) {
    const Vec2 da = plan.blocks[static_cast<size_t>(a)].lot.Centre() - start;
    const Vec2 db = plan.blocks[static_cast<size_t>(b)].lot.Centre() - start;
    return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
  });
  for (int g = 0; g < settings.gang_zones && g < static_cast<int>(squares.size()); ++g) {
    const CityBlock& block = plan.blocks[static_cast<size_t>(squares[static_cast<size_t>(g)])];
    const Vec2 c = block.lot.Centre();
    GameObject& zone = CityLifeGang(scene, gm, {c.x, kerb, c.y}, g);
    life.gang_zones.push_back(&zone);
    const int at = walk_index[static_cast<size_t>((block.iz - oz) * nx + (block.ix - ox))];
    if (at >= 0) walk_spawners[static_cast<size_t>(at)]->GangMobObject = zone.GetRef();
    zone.SetActive(false);  // shown with its area
  }

  std::string gangs;
  for (GameObject* zone : life.gang_zones) {
    const Vec3 at = zone->GetTransform().Position();
    gangs += " (" + std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.z)) + ")";
  }
  engine.GetLog().Info("City life: " + std::to_string(life.pedestrian_spawners.size()) + " sidewalk and " +
                       std::to_string(life.traffic_spawners.size()) + " lane routes; gangs at" + gangs);

  // The blood where a pedestrian dies, shared by all of them.
  if (!gm.BloodSpatter) {
    GameObject& blood = scene.CreateObject("BloodSpatter");
    ParticleSystem& burst = blood.AddComponent<ParticleSystem>();
    ParticleSettings& p = burst.Settings();
    p.looping = false;
    p.duration = 0.6f;
    p.start_lifetime = 0.6f;
    p.lifetime_variation = 0.4f;
    p.start_speed = 2.5f;
    p.speed_variation = 0.5f;
    p.start_size = 0.18f;
    p.end_size = 0.4f;
    p.start_color = {0.7f, 0.05f, 0.03f, 1.0f};
    p.end_color = {0.5f, 0.0f, 0.0f, 0.0f};
    p.rate_over_time = 0.0f;
    p.bursts = {ParticleBurst{0.0f, 24}};
    p.max_particles = 24;
    p.gravity_modifier = 0.6f;
    p.shape = ParticleShape::Sphere;
    p.shape_radius = 0.2f;
    p.simulation_space = SimulationSpace::World;
    blood.SetActive(false);
    gm.BloodSpatter = blood.GetRef();
  }

  // The one traffic robot, waiting for the first hostile car to be struck.
  // Instantiated under an object of this scene: the scene being built is not the active one yet.
  GameObject& robots = scene.CreateObject("TrafficRobots");
  GameObject& robot =
      engine.Instantiate(*TrafficRobotTemplate(), Vec3(0.0f, -50.0f, 0.0f), kIdentity, &robots.GetTransform());
  robot.SetActive(false);
  gm.TrafficRobot = robot.GetRef();
  if (!robot.GetTransform().Children().empty())
    gm.TrafficRobotMesh = robot.GetTransform().Children().front()->Owner().GetRef();
  life.traffic_robot = &robot;
  return life;
}

}  // namespace mc
