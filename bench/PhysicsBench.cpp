// Cost of a physics step: 500 bodies settling on a 1 km city ground with buildings, stepped at 50 Hz through
// our layer (an engine with only physics) and, for comparison, the same scene driven directly through Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Engine.h"

namespace mc {
namespace {

// Drops 500 boxes, spheres and capsules onto one fixed city scene and measures 250 physics steps,
// once through engine objects and once with a hand-built Bullet world. Both builders read the same
// shared scene data, and the raw one sets sizes, damping and sleeping by hand to make the runs
// comparable. Each iteration builds a fresh world, times only the stepping and reports it as
// manual time. The count of bodies still awake at the end shows whether both runs settled alike.
constexpr int kBodies = 500;
constexpr int kSteps = 250;  // 5 s: the drop, the landing and the settling
constexpr float kDt = Time::kFixedStep;
constexpr int kGridCells = 20;       // ground mesh cells per side
constexpr float kGroundSize = 1000;  // metres
constexpr int kBuildingsPerSide = 10;

// The order and the count of three matter: CityScene casts i % 3 straight to this type.
enum class Kind { Box, Sphere, Capsule };

struct BodySpec {
  Kind kind;
  Vec3 position;
  float mass;
};
struct BuildingSpec {
  Vec3 centre;
  Vec3 size;
};

// The same scene for both runs: a grid ground mesh, a grid of buildings (four of them in the drop zone)
// and bodies in a 25 x 20 lattice at staggered heights, so some stack and some land on roofs.
struct CityScene {
  // Bullet reads these two arrays in place in the raw run, so they must stay unchanged while a
  // RawWorld exists.
  std::vector<Vec3> ground_vertices;
  std::vector<int> ground_indices;
  std::vector<BuildingSpec> buildings;
  std::vector<BodySpec> bodies;

  CityScene() {
    // Cells are 50 m wide, giving 21 x 21 = 441 vertices and 800 triangles.
    const float cell = kGroundSize / kGridCells;
    for (int z = 0; z <= kGridCells; ++z)
      for (int x = 0; x <= kGridCells; ++x)
        ground_vertices.push_back(Vec3(-kGroundSize / 2 + x * cell, 0, -kGroundSize / 2 + z * cell));
    for (int z = 0; z < kGridCells; ++z)
      for (int x = 0; x < kGridCells; ++x) {
        // A row holds 21 vertices, so i + 21 is the same x one row further along z. Both triangles
        // are wound so that their normals point up.
        const int i = z * (kGridCells + 1) + x;
        ground_indices.insert(ground_indices.end(),
                              {i, i + kGridCells + 1, i + 1, i + 1, i + kGridCells + 1, i + kGridCells + 2});
      }
    const float spacing = kGroundSize / kBuildingsPerSide;
    for (int z = 0; z < kBuildingsPerSide; ++z)
      for (int x = 0; x < kBuildingsPerSide; ++x) {
        // A fixed pattern instead of random numbers: heights run from 10 to 42 m in steps of 8 m.
        const float height = 10.0f + static_cast<float>((x * 7 + z * 3) % 5) * 8.0f;
        buildings.push_back(
            {Vec3(-kGroundSize / 2 + (x + 0.5f) * spacing, height / 2, -kGroundSize / 2 + (z + 0.5f) * spacing),
             Vec3(30, height, 30)});
      }
    // The grid buildings nearest the middle start 35 m out on both axes, clear of the falling
    // bodies. These four, with roofs at 8 m, stand below them: bit 0 of i picks the side in x, bit
    // 1 the side in z.
    for (int i = 0; i < 4; ++i)
      buildings.push_back({Vec3(i % 2 ? 20.0f : -20.0f, 4.0f, i / 2 ? 20.0f : -20.0f), Vec3(12, 8, 12)});
    // Body 27 has x = 2 and z = 1, so it is a box at (-30, 21, -25.5) with a mass of 195. The 3 m
    // spacing exceeds the largest body, 1.8 m, so none overlap at the start, and the lowest height
    // of 12 m clears the roofs.
    for (int i = 0; i < kBodies; ++i) {
      const int x = i % 25;
      const int z = i / 25;
      const float y = 12.0f + static_cast<float>((x * 13 + z * 7) % 9) * 1.5f;
      bodies.push_back({static_cast<Kind>(i % 3), Vec3(-36.0f + x * 3.0f, y, -28.5f + z * 3.0f),
                        20.0f + static_cast<float>(i % 10) * 25.0f});
    }
  }
};

// Built on the first call and then shared. Both runs make that call while building their world,
// before the clock starts.
const CityScene& SharedCityScene() {
  static const CityScene scene;
  return scene;
}

// ---- through our layer ----------------------------------------------------------------------------

void BuildOurs(Engine& engine) {
  const CityScene& city = SharedCityScene();
  engine.AddSystem<PhysicsWorld>(engine);
  engine.CreateObject("Ground").AddComponent<MeshCollider>(city.ground_vertices, city.ground_indices);
  for (const BuildingSpec& b : city.buildings) {
    GameObject& o = engine.CreateObject("Building");
    o.GetTransform().SetPosition(b.centre);
    o.AddComponent<BoxCollider>(b.size);
  }
  for (const BodySpec& b : city.bodies) {
    GameObject& o = engine.CreateObject("Body");
    o.GetTransform().SetPosition(b.position);
    if (b.kind == Kind::Box) o.AddComponent<BoxCollider>(Vec3(1));
    if (b.kind == Kind::Sphere) o.AddComponent<SphereCollider>(0.5f);
    // The height of 1.8 m includes the round ends; the raw run passes Bullet only the straight
    // part, 1.8 - 2 x 0.4 = 1.0.
    if (b.kind == Kind::Capsule) o.AddComponent<CapsuleCollider>(0.4f, 1.8f);
    o.AddComponent<RigidBody>().SetMass(b.mass);
  }
}

void BM_Physics_500Bodies_OurLayer(benchmark::State& state) {
  double total = 0.0;
  int awake = 0;
  for (auto _ : state) {
    Engine engine;
    BuildOurs(engine);
    // The clock starts after the build and stops before the engine is destroyed, so neither
    // counts.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) engine.Tick(kDt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    // Reset in each iteration, so the counter describes the last run and not a sum.
    awake = 0;
    for (RigidBody* body : engine.FindAll<RigidBody>()) awake += body->IsSleeping() ? 0 : 1;
  }
  // Total seconds over all steps: 0.5 s for one iteration of 250 steps gives 2 ms.
  state.counters["ms_per_step"] = 1000.0 * total / (static_cast<double>(state.iterations()) * kSteps);
  state.counters["awake_at_end"] = awake;  // the two runs should settle alike
}
BENCHMARK(BM_Physics_500Bodies_OurLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---- the same scene straight through Bullet -----------------------------------------------------------

struct RawWorld {
  // Declaration order matters: the dispatcher takes the configuration, and the world takes all
  // four parts above it. Members are destroyed in reverse, so bodies go before their shapes, and
  // the ground shape before the array it reads.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btTriangleIndexVertexArray> ground_array;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btTransform> poses;  // what a renderer would read back

  RawWorld() {
    const CityScene& city = SharedCityScene();
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounding boxes are then refreshed only for active objects, so the 105 static ones cost
    // nothing here on each step.
    world.setForceUpdateAllAabbs(false);
    auto add_static = [&](btCollisionShape* shape, const btVector3& at) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      // Put to sleep so that the setting above skips it. The filter below also stops static
      // objects from pairing with each other.
      o->forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      // The world keeps only a plain pointer; this vector owns the object.
      statics.push_back(std::move(o));
    };
    // Bullet asks for non-const pointers, hence the casts. It stores the pointers and strides
    // without copying the data.
    ground_array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(city.ground_indices.size() / 3), const_cast<int*>(city.ground_indices.data()), 3 * sizeof(int),
        static_cast<int>(city.ground_vertices.size()), const_cast<float*>(&city.ground_vertices[0].x), sizeof(Vec3));
    shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(ground_array.get(), true));
    add_static(shapes.back().get(), btVector3(0, 0, 0));
    for (const BuildingSpec& b : city.buildings) {
      // Bullet takes half extents, so the full size is halved.
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
      add_static(shapes.back().get(), btVector3(b.centre.x, b.centre.y, b.centre.z));
    }
    // One shape of each kind serves all bodies. The pointers stay valid when the vector grows, as
    // the shapes themselves do not move.
    btCollisionShape* box = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))).get();
    btCollisionShape* sphere = shapes.emplace_back(std::make_unique<btSphereShape>(0.5f)).get();
    btCollisionShape* capsule = shapes.emplace_back(std::make_unique<btCapsuleShape>(0.4f, 1.0f)).get();
    // Bullet scales the spin by (1 - damping)^dt in each step. Solving for a factor of 1 - 0.05 dt
    // gives this formula: at 0.02 s the factor is 0.999 and the damping about 0.049.
    const float angular_damping = 1.0f - std::pow(1.0f - kDt * 0.05f, 1.0f / kDt);
    for (const BodySpec& b : city.bodies) {
      btCollisionShape* shape = b.kind == Kind::Box ? box : b.kind == Kind::Sphere ? sphere : capsule;
      const float thickness = b.kind == Kind::Capsule ? 0.4f : 0.5f;
      btVector3 inertia;
      shape->calculateLocalInertia(b.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, inertia);
      auto body = std::make_unique<btRigidBody>(info);
      // Set before the body is added, because the world computes its first bounding box from this
      // pose.
      body->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(b.position.x, b.position.y, b.position.z)));
      body->setSleepingThresholds(0.2f, 0.2f);
      body->setDamping(0.0f, angular_damping);
      // Continuous collision starts once a body moves more than this in a step: 0.25 m for boxes
      // and spheres, or 12.5 m/s at 0.02 s. A fall from 12 m to the ground reaches about 15 m/s.
      body->setCcdMotionThreshold(thickness * 0.5f);
      body->setCcdSweptSphereRadius(thickness * 0.8f);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    poses.resize(bodies.size());
  }
  ~RawWorld() {
    // The vectors are destroyed before the world, which would otherwise be left with pointers to
    // dead objects.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void Step() {
    // Zero substeps makes Bullet advance by exactly kDt in one step, with no time carried over.
    world.stepSimulation(kDt, 0, kDt);
    // Sleeping bodies do not move, so their last pose still holds.
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
  }
};

void BM_Physics_500Bodies_RawBullet(benchmark::State& state) {
  double total = 0.0;
  int awake = 0;
  for (auto _ : state) {
    auto raw = std::make_unique<RawWorld>();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) raw->Step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    // Keeps the compiler from dropping the pose copies, which nothing else reads.
    benchmark::DoNotOptimize(raw->poses.data());
    awake = 0;
    for (auto& body : raw->bodies) awake += body->getActivationState() == ISLAND_SLEEPING ? 0 : 1;
  }
  state.counters["ms_per_step"] = 1000.0 * total / (static_cast<double>(state.iterations()) * kSteps);
  state.counters["awake_at_end"] = awake;
}
// With manual time, the 3 s minimum counts stepping only, as in the other run.
BENCHMARK(BM_Physics_500Bodies_RawBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace mc
