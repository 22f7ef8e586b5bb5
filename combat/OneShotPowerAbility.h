// OneShotPowerAbility: what the robot's one-shot area powers share. A press on the ground starts the
// power's animation and raises its event; the state's behaviour strikes once inside its window, hitting
// everything hitable within 20 m except the robot itself; leaving the state ends the power. The powers
// spend no energy and have no cooldown of their own.
#pragma once

#include <cstdint>

#include "character/CharacterAbility.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Registries.h"

namespace mc {

class GameObject;
class IHitable;
struct InputModel;

class OneShotPowerAbility : public CharacterAbility {
 public:
  static constexpr float kStrikeRadius = 20.0f;
  static constexpr float kStrikeDamage = 2000.0f;
  static constexpr float kCrossFade = 0.02f;  // of the power's state, normalised

  Event<> OnAttackComplete;
  std::uint32_t layerMask = kAllLayers;

  void InitAbility(RobotController& controller) override;
  void FixedUpdateSteps() override;
  void OnDead() override {}

  // Lasers off, no custom action, alive, grounded, not running, and the button pressed.
  bool CanStartPower() const;
  void StartPower();
  // Strikes every volume on layerMask within the radius whose object is hitable, once per volume.
  void CastPowerDamage();
  void CompletePower();
  bool Running() const { return const_cast<OneShotPowerAbility*>(this)->Active(); }
  // The name the trace shows while the power runs.
  virtual const char* PowerName() const = 0;

 protected:
  virtual bool& Active() = 0;
  virtual bool& InputFlag() = 0;
  virtual bool ReadInput(const InputModel& input) const = 0;
  virtual const char* StateName() const = 0;
  virtual void RaiseStartEvent() const = 0;
  virtual GameObject* Effect() const = 0;
  virtual bool RestartsEffectOnStart() const { return false; }
  virtual bool RestartsEffectOnCast() const { return false; }

  Ref<IHitable> ownHitable;
};

}  // namespace mc
