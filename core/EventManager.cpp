// The raise operations of the event bus, one per event.
#include "core/EventManager.h"

namespace mc::KVL {

// Forwards each DoFire call to the Raise of one static event, passing any argument on unchanged,
// so game code can announce an action without knowing who listens. Listeners add themselves to the
// event fields directly, while outside code raises the guarded ones through these functions. The
// lists are shared by the whole process, so a subscription lasts until its listener removes itself
// or ClearAll empties the list.
void EventManager::DoFireClothChangeStarted() { clothChangeStartedEvent.Raise(); }
void EventManager::DoFireFireTorchChanged(bool val) { fireTorchChangedEvent.Raise(val); }
void EventManager::DoFireOnFlyUpdated(bool value) { onFlyChanged.Raise(value); }
void EventManager::DoFireEndFlying() { endFlyingEvent.Raise(); }
void EventManager::DoFireHulkSmashStarted() { onHulkSmahStart.Raise(); }
void EventManager::DoFireThunderAttackStarted() { thuderAttackStarted.Raise(); }
void EventManager::DoFireRunSmash() { runSmash.Raise(); }
void EventManager::DoFireSharkAttack() { sharkAttack.Raise(); }
void EventManager::DoFireTornadoAttackStarted() { tornadoAtack.Raise(); }
void EventManager::DoFireThrowFireBallStarted() { throwFireBallStarted.Raise(); }
void EventManager::DoFireSuperKickStarted() { superKickStarted.Raise(); }
void EventManager::DoFireOnJumpStarted() { onJumpStarted.Raise(); }
void EventManager::DoFireOnLazerAttackUpdated(bool value) { onLazerAttackUpdated.Raise(value); }
void EventManager::DoFireShowHideWeapon(bool val) { showHideWeaponEvent.Raise(val); }
void EventManager::DoFireOnTornadoValueChange(bool val) { onTorandoChangeEvent.Raise(val); }
void EventManager::DoFireEquipWeapon(Weapon* weapon) { onEquipWeaponEvent.Raise(weapon); }
void EventManager::DoFireEventPlayerDied() { onPlayerDied.Raise(); }
void EventManager::DoFireEndTornado() { endTornadoEvent.Raise(); }
void EventManager::DoFireTriggerHandAnimation() { triggerHandAnimation.Raise(); }

// Names every event by hand, so an event added to the class needs its own line here, or its old
// receiver pointers would stay listed and be called by the next raise.
void EventManager::ClearAll() {
  clothChangeStartedEvent.Clear();
  fireTorchChangedEvent.Clear();
  onFlyChanged.Clear();
  endFlyingEvent.Clear();
  onHulkSmahStart.Clear();
  thuderAttackStarted.Clear();
  runSmash.Clear();
  sharkAttack.Clear();
  tornadoAtack.Clear();
  throwFireBallStarted.Clear();
  superKickStarted.Clear();
  onJumpStarted.Clear();
  onLazerAttackUpdated.Clear();
  showHideWeaponEvent.Clear();
  onTorandoChangeEvent.Clear();
  onEquipWeaponEvent.Clear();
  onPlayerDied.Clear();
  endTornadoEvent.Clear();
  triggerHandAnimation.Clear();
}

}  // namespace mc::KVL
