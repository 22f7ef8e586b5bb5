// The real gameplay scene (scene 5) booted headless for the frame benchmarks: every runtime system, a null
// render device, landed and ready after a second of play.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Systems.h"
#include "content/GameplayScene.h"
#include "core/GameManager.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/runtime/Engine.h"

namespace mc {

inline constexpr float kBenchFrame = 1.0f / 60.0f;

// The gameplay frame benchmarks run a fixed number of frames, so every run measures the same stretch of play
// (a run for a minimum time would simulate more of the fight on a faster machine).
inline constexpr int kBenchGameplayFrames = 1200;

inline std::unique_ptr<Engine> BootGameplayForBench() {
  const std::string data_dir = (std::filesystem::temp_directory_path() / "mechcity-bench").string();
  std::filesystem::create_directories(data_dir);
  auto engine = std::make_unique<Engine>();
  engine->GetSettings().Set("data_dir", data_dir);
  InstallSystems(*engine, std::make_shared<NullRenderDevice>());
  engine->RegisterScene(5, "Gameplay", BuildGameplayScene);
  engine->LoadScene(5);
  for (int i = 0; i < 60; ++i) engine->Tick(kBenchFrame);  // start-up, landing
  return engine;
}

// The scene's game manager with its player in place, or none with the benchmark skipped and told why.
inline GameManager* BenchManagerWithPlayer(benchmark::State& state) {
  GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->ActivePlayer.Get()) return gm;
  state.SkipWithError("the gameplay scene has no player");
  return nullptr;
}

}  // namespace mc
