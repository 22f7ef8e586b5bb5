// Navigation cost on a city-sized street grid: the bake, and 200 agents stepped at 50 Hz through our
// layer and through DetourCrowd directly on the same mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {
namespace {

// Bakes a navigation mesh over a generated 600 m city, then measures the bake and the cost of one
// 0.02 s step for 200 walkers. The walkers run once as scene objects ticked by the engine and once
// as bare crowd agents, so the gap between the two results is what the engine layer adds. The
// city, the starts and the first targets come from fixed seeds, and both runs bake first, place
// the agents, warm up for 50 steps and hand out a new target on each arrival.
constexpr float kCity = 600.0f;      // metres on a side
constexpr float kPitch = 60.0f;      // block pitch: a 44 m building block and a 16 m street
constexpr float kBuilding = 44.0f;
constexpr int kAgents = 200;
constexpr float kStep = 0.02f;
constexpr float kArrived = 2.5f;     // metres from the target when an agent gets a new one

// Ground, then a 10 x 10 grid of building blocks 12 to 60 m tall, with streets between and around them.
void BuildCity(Engine& engine) {
  GameObject& ground = engine.CreateObject("Ground");
  // The box is 0.5 m thick and centred 0.25 m down, so its top lies at y = 0, the height
  // StreetPoint uses.
  ground.GetTransform().SetPosition({kCity * 0.5f, -0.25f, kCity * 0.5f});
  ground.AddComponent<NavMeshSource>().SetBox({kCity, 0.5f, kCity});
  // The fixed seed repeats the same heights on each call, so the benchmarks here all bake the same
  // city.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> height(12.0f, 60.0f);
  for (int bz = 0; bz < 10; ++bz)
    for (int bx = 0; bx < 10; ++bx) {
      GameObject& block = engine.CreateObject("Building");
      float h = height(rng);
      // Block 0 is centred at 30 m and covers 8 to 52 m, block 1 covers 68 to 112 m, which leaves
      // a 16 m street centred on 60 m. Half the height as y stands the block on the ground.
      block.GetTransform().SetPosition({kPitch * (static_cast<float>(bx) + 0.5f), h * 0.5f,
                                        kPitch * (static_cast<float>(bz) + 0.5f)});
      auto& source = block.AddComponent<NavMeshSource>();
      source.SetBox({kBuilding, h, kBuilding});
      source.walkable = false;
    }
}

// A random point on a street centre line.
Vec3 StreetPoint(std::mt19937& rng) {
  std::uniform_int_distribution<int> line(0, 10);
  std::uniform_real_distribution<float> along(4.0f, kCity - 4.0f);
  float a = static_cast<float>(line(rng)) * kPitch, b = along(rng);
  a = std::clamp(a, 4.0f, kCity - 4.0f);  // the outer streets are half width
  return (rng() & 1) ? Vec3(a, 0.0f, b) : Vec3(b, 0.0f, a);
}

// A street point across the city from `from`, so every trip crosses several blocks.
Vec3 FarStreetPoint(std::mt19937& rng, const Vec3& from) {
  // Distance is counted along x plus z, as the streets run, and 300 m is five blocks. The loop can
  // end from anywhere: even from the centre the corners are almost 600 m away by this measure.
  for (;;) {
    Vec3 p = StreetPoint(rng);
    if (std::abs(p.x - from.x) + std::abs(p.z - from.z) > 300.0f) return p;
  }
}

// Height is left out, as an agent's y on the baked mesh need not equal its target's y of 0.
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The reported time includes building and destroying the engine and city; bake_ms is the bake's
// own figure from the last iteration.
void BM_NavBake_City600(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  NavBakeStats stats;
  for (auto _ : state) {
    Engine engine;
    NavMeshSettings settings;
    settings.bake_threads = threads;
    auto& nav = engine.AddSystem<NavMeshSystem>(engine, settings);
    BuildCity(engine);
    nav.Bake();
    // Copied out because the system goes away with its engine at the end of the iteration.
    stats = nav.LastBake();
  }
  state.counters["tiles"] = stats.tiles;
  state.counters["polys"] = stats.polys;
  state.counters["bake_ms"] = stats.milliseconds;
}
BENCHMARK(BM_NavBake_City600)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// One agent's current goal and the number it has reached, kept at the same index as the agent.
struct Trip {
  Vec3 target;
  int arrivals = 0;
};

void BM_NavCrowd200_OurLayer(benchmark::State& state) {
  Engine engine;
  auto& nav = engine.AddSystem<NavMeshSystem>(engine);
  BuildCity(engine);
  nav.Bake();
  // Same seed and same order of draws as the raw run, start then target for each agent, so both
  // crowds begin with the same trips. Later targets depend on who arrives first and may differ.
  std::mt19937 rng(11);
  std::vector<NavMeshAgent*> agents;
  std::vector<Trip> trips(kAgents);
  for (int i = 0; i < kAgents; ++i) {
    GameObject& o = engine.CreateObject("Walker");
    o.GetTransform().SetPosition(StreetPoint(rng));
    agents.push_back(&o.AddComponent<NavMeshAgent>());
    trips[i].target = FarStreetPoint(rng, o.GetTransform().Position());
    agents[i]->SetDestination(trips[i].target);
  }
  auto step = [&] {
    engine.Tick(kStep);
    for (int i = 0; i < kAgents; ++i) {
      const Vec3 p = agents[i]->GetTransform().Position();
      if (FlatDistance(p, trips[i].target) < kArrived) {
        ++trips[i].arrivals;
        trips[i].target = FarStreetPoint(rng, p);
        agents[i]->SetDestination(trips[i].target);
      }
    }
  };
  for (int i = 0; i < 50; ++i) step();  // paths planned, crowd moving
  for (auto _ : state) step();
  int arrivals = 0;
  for (const Trip& t : trips) arrivals += t.arrivals;
  state.counters["agents_on_mesh"] = nav.AgentsOnMesh();
  state.counters["arrivals"] = arrivals;
  // 5000 iterations of 0.02 s make 100 s; the warm-up second is not included.
  state.counters["simulated_s"] = static_cast<double>(state.iterations()) * kStep;
}
BENCHMARK(BM_NavCrowd200_OurLayer)->Unit(benchmark::kMillisecond)->Iterations(5000);

// The same crowd with the parameters our agents use, driven straight through DetourCrowd.
void BM_NavCrowd200_RawDetour(benchmark::State& state) {
  // This engine only bakes and owns the mesh. It is never ticked, so its cost stays out of the
  // steps.
  Engine engine;
  auto& nav = engine.AddSystem<NavMeshSystem>(engine);
  BuildCity(engine);
  nav.Bake();
  dtCrowd* crowd = dtAllocCrowd();
  // The 2 m is the largest agent radius the crowd must allow for, not the radius used below, which
  // is 0.5 m.
  crowd->init(kAgents, 2.0f, nav.DetourMesh());
  // Changes a copy of slot 0 and writes it back, which keeps the other defaults. The agents use
  // slot 0 because their zeroed parameters select it.
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd->setObstacleAvoidanceParams(0, &avoid);
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const dtQueryFilter* filter = crowd->getFilter(0);
  const float half[3] = {4.0f, 40.0f, 4.0f};
  auto request = [&](int idx, const Vec3& target) {
    dtPolyRef ref = 0;
    float at[3];
    // Detour reads three floats from this address, so Vec3 must hold x, y and z in a row. A ref of
    // 0 means no polygon in the box, and the agent then keeps its earlier request.
    query->findNearestPoly(&target.x, half, filter, &ref, at);
    if (ref) crowd->requestMoveTarget(idx, ref, at);
  };

  dtCrowdAgentParams params;
  std::memset(&params, 0, sizeof(params));
  params.radius = 0.5f;
  params.height = 2.0f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.5f;
  // With a radius of 0.5 m this looks 6 m around for neighbours, and the next line gives 15 m for
  // path shortening.
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
  std::mt19937 rng(11);
  std::vector<int> ids;
  std::vector<Trip> trips(kAgents);
  for (int i = 0; i < kAgents; ++i) {
    Vec3 start = StreetPoint(rng);
    dtPolyRef ref = 0;
    float at[3];
    const float place[3] = {1.0f, 2.0f, 1.0f};
    query->findNearestPoly(&start.x, place, filter, &ref, at);
    ids.push_back(crowd->addAgent(at, &params));
    trips[i].target = FarStreetPoint(rng, start);
    request(ids[i], trips[i].target);
  }
  auto step = [&] {
    crowd->update(kStep, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      const float* n = crowd->getAgent(ids[i])->npos;
      const Vec3 p(n[0], n[1], n[2]);
      if (FlatDistance(p, trips[i].target) < kArrived) {
        ++trips[i].arrivals;
        trips[i].target = FarStreetPoint(rng, p);
        request(ids[i], trips[i].target);
      }
    }
  };
  for (int i = 0; i < 50; ++i) step();
  for (auto _ : state) step();
  int arrivals = 0;
  for (const Trip& t : trips) arrivals += t.arrivals;
  state.counters["agents"] = crowd->getAgentCount();
  state.counters["arrivals"] = arrivals;
  state.counters["simulated_s"] = static_cast<double>(state.iterations()) * kStep;
  // The crowd works on the mesh owned by the navigation system, so it is freed here, before the
  // engine goes.
  dtFreeCrowd(crowd);
}
BENCHMARK(BM_NavCrowd200_RawDetour)->Unit(benchmark::kMillisecond)->Iterations(5000);

}  // namespace
}  // namespace mc
