// EnemyPoolManager: scatters copies of one template over a box-shaped area once, at start.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
struct Template;

class EnemyPoolManager : public Component {
 public:
  int totalEnemiesToSpawn = 10;
  Ref<GameObject> spawnArea;  // holds the box volume whose world bounds are the area
  Ref<GameObject> Civilians;  // the empty root "NPC_Civilians", created at start
  std::vector<std::shared_ptr<const Template>> civilianPrefabs;  // only the first entry is used

  void OnStart() override;

  void SpawnCivilians();
};

}  // namespace mc
