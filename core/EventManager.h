// EventManager: the character framework's static event bus (nineteen events, each with a DoFire raise).
#pragma once

#include "core/GuardedEvent.h"
#include "platform/runtime/Event.h"

namespace mc {
class Weapon;  // combat/Weapon.h
}  // namespace mc

namespace mc::KVL {

// Twelve guarded events (subscribers use Add/Remove, only the bus raises them) and seven open notice
// fields that anyone may add to, remove from or raise. Listeners must remove themselves before they are
// destroyed; the bus holds plain receiver pointers.
class EventManager {
 public:
  EventManager() = delete;

  // Guarded events.
  inline static GuardedEvent<EventManager> clothChangeStartedEvent;
  inline static GuardedEvent<EventManager, bool> fireTorchChangedEvent;
  inline static GuardedEvent<EventManager, bool> onFlyChanged;
  inline static GuardedEvent<EventManager> endFlyingEvent;

  // Open notice fields.
  inline static Event<> onHulkSmahStart;
  inline static Event<> thuderAttackStarted;
  inline static Event<> runSmash;
  inline static Event<> sharkAttack;
  inline static Event<> tornadoAtack;
  inline static Event<> throwFireBallStarted;
  inline static Event<> superKickStarted;

  // Guarded events.
  inline static GuardedEvent<EventManager> onJumpStarted;
  inline static GuardedEvent<EventManager, bool> onLazerAttackUpdated;
  inline static GuardedEvent<EventManager, bool> showHideWeaponEvent;
  inline static GuardedEvent<EventManager, bool> onTorandoChangeEvent;
  // Null means bare hands.
  inline static GuardedEvent<EventManager, Weapon*> onEquipWeaponEvent;
  inline static GuardedEvent<EventManager> onPlayerDied;
  inline static GuardedEvent<EventManager> endTornadoEvent;
  inline static GuardedEvent<EventManager> triggerHandAnimation;

  static void DoFireClothChangeStarted();
  static void DoFireFireTorchChanged(bool val);
  static void DoFireOnFlyUpdated(bool value);
  static void DoFireEndFlying();
  static void DoFireHulkSmashStarted();
  static void DoFireThunderAttackStarted();
  static void DoFireRunSmash();
  static void DoFireSharkAttack();
  static void DoFireTornadoAttackStarted();
  static void DoFireThrowFireBallStarted();
  static void DoFireSuperKickStarted();
  static void DoFireOnJumpStarted();
  static void DoFireOnLazerAttackUpdated(bool value);
  static void DoFireShowHideWeapon(bool val);
  static void DoFireOnTornadoValueChange(bool val);
  static void DoFireEquipWeapon(Weapon* weapon);
  static void DoFireEventPlayerDied();
  static void DoFireEndTornado();
  static void DoFireTriggerHandAnimation();

  // Empties every list. The bus outlives scenes, so a fresh session (and every test) starts from here.
  static void ClearAll();
};

}  // namespace mc::KVL
