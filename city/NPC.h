// NPC: a character driven by the NPC behaviour package that fights back (or runs) once it is hurt.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class NpcBehaviour;
class Transform;

enum class ATTACKTYPE : std::int32_t { MELEE = 0, SHOOT = 1, NONE = 2 };
enum class NPC_Type : std::int32_t { CIVILIAN = 0, GANGSTER = 1, POLICE = 2, ARMY = 3, NONE = 4 };

class NPC : public Component {
 public:
  // Kept with the character; nothing reads it.
  struct NPC_Data {
    std::string dataID;
    int health = 100;
    std::string pickupInfo;
    NPC_Type npcType = NPC_Type::NONE;
    std::string weaponInfo;
    bool isDead = false;
  };

  Ref<NpcBehaviour> behaviourAI;  // fetched before the first frame
  Ref<Transform> player;
  ATTACKTYPE attackType = ATTACKTYPE::NONE;
  float waitBeforeNextAttack = 1.0f;
  bool fleed = false;
  bool isShooting = false;
  bool isAttacking = false;
  NPC_Data data;

  void OnStart() override;
  void OnDestroy() override;

  void DamageTaken();
  void Dead() {}
  void AttackPlayer();
  void SetAIToAggresive(Transform* newPlayer);
  void SetAIToFlee();
};

}  // namespace mc
