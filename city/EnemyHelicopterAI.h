// EnemyHelicopterAI: a helicopter's (or dragon's, or bot's) launcher: it chases where it has a navigation
// agent and hovers otherwise, looks straight at the player, and each due shot whose long ray meets the
// player launches a missile. Without an agent it is a pure hover turret that ignores the player coming and
// going.
#pragma once

#include <memory>

#include "city/TurretAI.h"

namespace mc {

class Animator;

class EnemyHelicopterAI : public TurretAI {
 public:
  static constexpr TurretTraits kTraits{400.0f, 50, false, false};

  std::shared_ptr<const Template> Missile;  // carries EnemyMissile
  bool MissileFired = false;                // not read
  bool isDragon = false;                    // plays "Attack" on each shot
  bool isBot = false;                       // plays "Idle" and "Run"; may shoot at once
  Ref<Animator> anim;                       // fetched when enabled

  EnemyHelicopterAI() : TurretAI(kTraits) {}
  void OnEnable() override;

 protected:
  bool HearsEntryAndExit() const override;
  void Engaged() override;
  void Staying() override;
  void Disengaged() override;
  void FireAtPlayer() override;
  void RayHitSomething() override;

 private:
  void PlayState(const char* state);
};

}  // namespace mc
