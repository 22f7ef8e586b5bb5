// Cost of the car: a gameplay frame with the car driving through the city among the roaming soldiers
// (against BM_GameplayFrame_RobotWalking in RobotBench), and one engine tick with one physics step of a lone
// car on its controller. Run pinned to one core (taskset -c 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/Systems.h"
#include "content/GameplayScene.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/packages/VehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {
namespace {

constexpr float kVehicleBenchFrame = 1.0f / 60.0f;
constexpr float kVehicleBenchStep = 0.02f;

void BM_GameplayFrame_CarDriving(benchmark::State& state) {
  const std::string data_dir = (std::filesystem::temp_directory_path() / "mechcity-bench").string();
  std::filesystem::create_directories(data_dir);
  auto owner = std::make_unique<Engine>();
  Engine& engine = *owner;
  engine.GetSettings().Set("data_dir", data_dir);
  InstallSystems(engine, std::make_shared<NullRenderDevice>());
  engine.RegisterScene(5, "Gameplay", BuildGameplayScene);
  engine.LoadScene(5);
  for (int i = 0; i < 30; ++i) engine.Tick(kVehicleBenchFrame);
  GameManager* gm = GameManager::Instance.Get();
  if (gm) {
    gm->PlayerInvincible = true;
    gm->TransformRobotToCar();
  }
  for (int i = 0; i < 60; ++i) engine.Tick(kVehicleBenchFrame);  // the car lands
  engine.Input().SetAxis("Vertical", 1.0f);
  int frames = 0;
  double fastest = 0.0;
  RigidBody* car_body = gm && gm->CarPlayer ? gm->CarPlayer->GetComponent<RigidBody>() : nullptr;
  for (auto _ : state) {
    engine.Tick(kVehicleBenchFrame);
    ++frames;
    if (car_body) fastest = std::max(fastest, static_cast<double>(Length(car_body->Velocity())));
    // Forward, then brake and reverse: the car keeps to the avenue however many frames the run takes.
    if (frames % 240 == 0) engine.Input().SetAxis("Vertical", (frames / 240) % 2 ? -1.0f : 1.0f);
  }
  state.counters["fastest_m_per_s"] = fastest;
  state.counters["car_form"] = gm && gm->PlayerCarMode ? 1 : 0;
}
BENCHMARK(BM_GameplayFrame_CarDriving)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_VehicleStep_OurController(benchmark::State& state) {
  auto owner = std::make_unique<Engine>();
  Engine& engine = *owner;
  engine.AddSystem<PhysicsWorld>(engine);
  GameObject& ground = engine.CreateObject("Ground");
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>(Vec3(1000.0f, 1.0f, 1000.0f));
  GameObject& car = engine.CreateObject("Car");
  car.GetTransform().SetPosition({0.0f, 0.1f, 0.0f});
  car.AddComponent<RigidBody>().SetMass(1200.0f);
  car.AddComponent<BoxCollider>(Vec3(1.9f, 0.55f, 4.3f)).SetCenter({0.0f, 0.75f, 0.0f});
  car.AddComponent<BoxCollider>(Vec3(1.6f, 0.5f, 2.1f)).SetCenter({0.0f, 1.27f, -0.25f});
  VehicleController& controller = car.AddComponent<VehicleController>();
  for (float x : {-0.975f, 0.975f})
    for (float z : {1.35f, -1.35f}) controller.wheels.push_back({{x, 0.75f, z}, z > 0, true, {}});
  // A 27 m circle at 15 m/s: the car keeps driving on the ground however many steps the run takes.
  controller.topSpeed = 15.0f;
  controller.maxSteerAngle = controller.highSpeedSteerAngle = 6.0f;
  controller.gasInput = 0.5f;
  controller.steerInput = 1.0f;
  for (int i = 0; i < 50; ++i) engine.Tick(kVehicleBenchStep);
  for (auto _ : state) engine.Tick(kVehicleBenchStep);
  state.counters["speed"] = controller.ForwardSpeed();
}
BENCHMARK(BM_VehicleStep_OurController)->Unit(benchmark::kMicrosecond)->Iterations(100000)->Repetitions(3);

}  // namespace
}  // namespace mc
