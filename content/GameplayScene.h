// The gameplay scene (build index 5): the city, the player, its camera, the HUD and screens, and GameManager.
#pragma once

#include <functional>

#include "content/city/CityGenerator.h"
#include "content/city/CityLife.h"
#include "platform/math/Math.h"

namespace mc {

class Scene;

struct GameplaySceneOptions {
  CitySettings city;
  // When set, builds this ground instead of the city and returns its layout (small test worlds).
  std::function<CityLayout(Scene&)> ground;
  // The city's pedestrians, traffic, parked cars and gangs (the city only, not a test ground).
  bool city_life = true;
  CityLifeSettings life;
  // The police cars, tank and helicopter chasing from the start (the city only).
  bool police = true;
};

// Also creates the run's persistent services (remote game data, analytics) when no earlier scene did, so the
// game can start here directly.
void BuildGameplayScene(Scene& scene);
// The same scene with a smaller city or a ground of the caller's own.
void BuildGameplaySceneWith(Scene& scene, const GameplaySceneOptions& options);

}  // namespace mc
