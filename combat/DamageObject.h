// DamageObject: a plain description of one attack, for content that wants to describe its attacks.
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace mc {

class AnimationClip;

struct DamageObject {
  std::string animTrigger;
  int damage = 0;
  float duration = 1.0f;
  float comboResetTime = 0.5f;
  float forwardForce = 0.0f;
  float knockBackForce = 0.0f;
  std::string hitSFX;
  bool knockDown = false;
  bool slowMotionEffect = false;
  bool DefenceOverride = false;
  bool isGroundAttack = false;
  std::shared_ptr<AnimationClip> animationClip;
  float animationSpeed = 1.0f;
  float CollSize = 0.0f;
  float collDistance = 0.0f;
  float collHeight = 0.0f;
  float hitTime = 0.0f;
  Ref<GameObject> inflictor;

  DamageObject(int attackDamage, Ref<GameObject> attacker) : damage(attackDamage), inflictor(std::move(attacker)) {}
};

}  // namespace mc
