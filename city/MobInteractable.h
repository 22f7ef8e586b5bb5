// The street mob: a glowing zone (MobTrigger) with its gangsters (MobInteractable), each of whom knows its
// encounter (ParentPool). Entering the zone starts the encounter; when every gangster has died and reset,
// the respect text flashes, and the encounter is rebuilt while the player is away.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class SphereCollider;

class MobTrigger : public Component {
 public:
  bool Once = false;
  Ref<GameObject> MobBlip;
  Ref<GameObject> Particles;
  bool CurrentActiveMob = false;

  void OnTriggerEnter(Collider& other) override;
  void DeactivateTriggerManually();
  void ReinstateTrigger();

 private:
  void StartEncounter();
};

class MobInteractable : public Component {
 public:
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<Pose> GangsterPositions;
  std::vector<Ref<GameObject>> Gangsters;
  bool PoolEmpty = false;
  std::int32_t DeathCount = 0;
  std::int32_t PoolSize = 0;

  void RegisterPoolDeath();
  void RespawnGangsters();
  void RepositionGangsters();
  void ActivateGangsters();
  void DeactivateParticles();
};

class ParentPool : public Component {
 public:
  Ref<MobInteractable> MobTriggerPool;
};

}  // namespace mc
