// The robot's six one-shot powers: ground smash, run smash, shark, thunder and tornado attacks share the
// area strike of OneShotPowerAbility; the super kick opens a hitbox instead.
#pragma once

#include "character/CharacterAbility.h"
#include "combat/OneShotPowerAbility.h"
#include "platform/runtime/Ref.h"

namespace mc {

// Binds each power's flags, names, effect and input test to the sequence it shares with the
// others. The five area strikes hand out references to their own active and input flags, then
// forward their public calls to StartPower, CastPowerDamage and CompletePower. The animation
// behaviours supply the timing: they cast inside a window of the power's state and report
// completion when the state is left. The super kick keeps its own flags, and its behaviour
// switches the hitbox instead of casting.
class GameObject;
class Hitbox;

class HulkSmashAbility : public OneShotPowerAbility {
 public:
  static constexpr float kEndDelay = 2.0f;  // game seconds after the animation

  // The base works on this same flag through the reference that Active returns, so there is no
  // second copy to keep in step.
  bool hulksmashActive = false;
  float superKickSpeedMultiplier = 1.0f;  // not read
  Ref<GameObject> hulkSmashParticle;

  bool CanDoSmash() const { return CanStartPower(); }
  void HulkSmashStart() { StartPower(); }
  // HulkSmashAnimatioCallBack calls this at most once per visit to the state, from its root-motion
  // step.
  void CastDamage() { CastPowerDamage(); }
  // Called when the smash state is left. The other area strikes forward their completion call
  // straight to CompletePower, but here that forwarding belongs to HulkSmashEnd.
  void OnHulkSmashComplete();
  void HulkSmashEnd() { CompletePower(); }
  const char* PowerName() const override { return "HulkSmash"; }

 protected:
  bool& Active() override { return hulksmashActive; }
  bool& InputFlag() override { return hulksmashInput; }
  bool ReadInput(const InputModel& input) const override;
  const char* StateName() const override { return "HulkSmash"; }
  void RaiseStartEvent() const override;
  // Hands on whatever the reference holds, so the result is null when no effect object is there.
  GameObject* Effect() const override { return hulkSmashParticle.Get(); }
  // The two smashes tie their effect to the moment of the strike; shark, thunder and tornado tie
  // it to the start of the power.
  bool RestartsEffectOnCast() const override { return true; }

 private:
  bool hulksmashInput = false;  // held, not pressed
};

class RunAttckAbility : public OneShotPowerAbility {
 public:
  bool runAttack = false;
  float runAttackSpeedMultiplier = 1.0f;
  Ref<GameObject> eunAttackParticle;

  bool CanDoRunAttack() const { return CanStartPower(); }
  void StartRunAttack() { StartPower(); }
  void CastDamage() { CastPowerDamage(); }
  // Reached from the state's exit, so a run smash that is cut short before its strike window still
  // completes.
  void OnRunAttackComplete() { CompletePower(); }
  const char* PowerName() const override { return "RunSmash"; }

 protected:
  // Must stay a reference to the member: pointing it at another flag would leave runAttack
  // unchanged while the power runs.
  bool& Active() override { return runAttack; }
  bool& InputFlag() override { return runAttackInput; }
  bool ReadInput(const InputModel& input) const override;
  const char* StateName() const override { return "RunSmash"; }
  void RaiseStartEvent() const override;
  GameObject* Effect() const override { return eunAttackParticle.Get(); }
  bool RestartsEffectOnCast() const override { return true; }

 private:
  bool runAttackInput = false;
};

class SharkAttackAbility : public OneShotPowerAbility {
 public:
  bool sharkAttack = false;
  float sharkAttackAnimationspeed = 1.0f;
  Ref<GameObject> sharkAttackParticle;

  bool CanDoSharkAttack() const { return CanStartPower(); }
  void StartSharpAttack() { StartPower(); }
  void CastDamage() { CastPowerDamage(); }
  void OnSharkAttackComplete() { CompletePower(); }
  const char* PowerName() const override { return "SharkAttack"; }

 protected:
  bool& Active() override { return sharkAttack; }
  bool& InputFlag() override { return sharkAttackInput; }
  bool ReadInput(const InputModel& input) const override;
  // Differs from PowerName, which is "SharkAttack", so one cannot be passed where the other is
  // wanted.
  const char* StateName() const override { return "Shark"; }
  void RaiseStartEvent() const override;
  GameObject* Effect() const override { return sharkAttackParticle.Get(); }
  bool RestartsEffectOnStart() const override { return true; }

 private:
  bool sharkAttackInput = false;
};

// With the default windows this power can strike earliest of the six, from just after 0.2 of its
// state.
class ThunderAttackAbility : public OneShotPowerAbility {
 public:
  bool tunderAttack = false;
  float thunderAttackSpeedMultiplier = 1.0f;
  Ref<GameObject> tunderAttackParticle;

  bool CanDoThunderAttack() const { return CanStartPower(); }
  void StartThunderAttack() { StartPower(); }
  void CastDamage() { CastPowerDamage(); }
  void OnThunderAttackComplete() { CompletePower(); }
  const char* PowerName() const override { return "ThunderAttack"; }

 protected:
  bool& Active() override { return tunderAttack; }
  bool& InputFlag() override { return thunderAttackInput; }
  bool ReadInput(const InputModel& input) const override;
  const char* StateName() const override { return "Thunder"; }
  void RaiseStartEvent() const override;
  GameObject* Effect() const override { return tunderAttackParticle.Get(); }
  bool RestartsEffectOnStart() const override { return true; }

 private:
  bool thunderAttackInput = false;
};

// With the default windows this power strikes latest, only after 0.74 of its state, so leaving the
// state before then ends it without damage.
class TornadoAttackAbility : public OneShotPowerAbility {
 public:
  bool tornadoAttack = false;
  float tornadoAnimationMultiplier = 1.0f;
  Ref<GameObject> tornadoAttackParticle;

  bool canDoTornadoAttack() const { return CanStartPower(); }
  void StartTornadoAttack() { StartPower(); }
  void CastDamage() { CastPowerDamage(); }
  void OnTornadoAttackComplete() { CompletePower(); }
  const char* PowerName() const override { return "TornadoAttack"; }

 protected:
  bool& Active() override { return tornadoAttack; }
  bool& InputFlag() override { return tornadoAttackInput; }
  bool ReadInput(const InputModel& input) const override;
  const char* StateName() const override { return "Tornado"; }
  void RaiseStartEvent() const override;
  GameObject* Effect() const override { return tornadoAttackParticle.Get(); }
  bool RestartsEffectOnStart() const override { return true; }

 private:
  bool tornadoAttackInput = false;
};

// Derives from CharacterAbility directly, so it has no StartPower, CastPowerDamage or
// CompletePower, and its steps are its own.
class SuperKickAbility : public CharacterAbility {
 public:
  // Also cleared from outside: SuperKickCallBack resets it when the kick state is left.
  bool superKickActive = false;
  float superKickSpeedMultiplier = 1.0f;
  Ref<Hitbox> triggerCollider;

  void FixedUpdateSteps() override;
  // A death in the middle of a kick switches the triggers off at once, without waiting for the
  // state's exit.
  void OnDead() override { HandleTriggers(false); }
  // The empty override replaces the inherited step, so this ability adds nothing to root motion.
  void OnAnimatorMoveStep() override {}

  bool CanKickInCurrentState() const;
  void SuperKickAttact();
  void HandleTriggers(bool val);
  // Clears the flag only. A caller that ends the kick this way must also call
  // HandleTriggers(false) if the hitbox may be open.
  void OnSuperKickComplete() { superKickActive = false; }

 private:
  bool superKickInp = false;
};

}  // namespace mc
