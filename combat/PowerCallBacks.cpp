// The power states' behaviours.
#include "combat/PowerCallBacks.h"

#include "combat/PowerAbilities.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/runtime/GameObject.h"

namespace mc {

namespace {

// Turns animation progress into calls on the power abilities. The lookup here runs on state entry,
// searches the animator's owner and its children with inactive ones included, and keeps the result
// for later visits. Entry also rearms a per-visit latch, the step callbacks fire when the
// normalised time falls inside the window, and exit ends the power whether or not it struck.
template <class A>
void PowerFind(Animator& animator, Ref<A>& ability) {
  if (ability) return;
  if (A* found = animator.Owner().GetComponentInChildren<A>(true)) ability = RefOf(*found);
}

}  // namespace

void HulkSmashAnimatioCallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  PowerFind(animator, ability);
  passedDamage = false;
}

void HulkSmashAnimatioCallBack::OnStateMove(Animator&, const AnimatorStateInfo& state, int) {
  const float t = state.normalized_time;
  // The window is half open: with the defaults, a first sample at 0.5 strikes, while one at 0.7 is
  // already too late.
  if (passedDamage || t < attackTimeStart || t >= attackTimeEnd) return;
  passedDamage = true;
  if (HulkSmashAbility* a = ability.Get()) a->CastDamage();
}

void HulkSmashAnimatioCallBack::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (HulkSmashAbility* a = ability.Get()) a->OnHulkSmashComplete();
}

template <class A>
void PowerWindowCallBack<A>::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  PowerFind(animator, ability);
  attacked = false;
}

template <class A>
void PowerWindowCallBack<A>::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
  const float t = state.normalized_time;
  // Both ends are excluded: for the run smash a sample at exactly 0.35 waits, and the next one at
  // 0.36 strikes.
  if (attacked || !(t > attackStartTime && t < attackEndTime)) return;
  attacked = true;
  if (A* a = ability.Get()) Strike(*a);
}

template <class A>
void PowerWindowCallBack<A>::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (A* a = ability.Get()) End(*a);
}

// The template's members are defined in this source file, so other files can link only to the
// instantiations listed here. A new windowed power needs its own line.
template class PowerWindowCallBack<RunAttckAbility>;
template class PowerWindowCallBack<SharkAttackAbility>;
template class PowerWindowCallBack<ThunderAttackAbility>;
template class PowerWindowCallBack<TornadoAttackAbility>;

void RunSmashAttackCallBack::Strike(RunAttckAbility& a) { a.CastDamage(); }
void RunSmashAttackCallBack::End(RunAttckAbility& a) { a.OnRunAttackComplete(); }
void SharkAttackCallBack::Strike(SharkAttackAbility& a) { a.CastDamage(); }
void SharkAttackCallBack::End(SharkAttackAbility& a) { a.OnSharkAttackComplete(); }
void ThunderAttackCallBack::Strike(ThunderAttackAbility& a) { a.CastDamage(); }
void ThunderAttackCallBack::End(ThunderAttackAbility& a) { a.OnThunderAttackComplete(); }
void TornadoAttackCalBack::Strike(TornadoAttackAbility& a) { a.CastDamage(); }
void TornadoAttackCalBack::End(TornadoAttackAbility& a) { a.OnTornadoAttackComplete(); }

void SuperKickCallBack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  PowerFind(animator, ability);
  enableTrigger = false;
}

void SuperKickCallBack::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
  SuperKickAbility* a = ability.Get();
  if (!a) return;
  const float t = state.normalized_time;
  // enableTrigger records that the hitbox is open, so HandleTriggers is called on a change and not
  // on every update. With the defaults, 0.35 opens it and 0.65 closes it.
  if (t > enableColliderNormalizedTime && t < disableCameraNormalizeTime && !enableTrigger) {
    enableTrigger = true;
    a->HandleTriggers(true);
  } else if (t > disableCameraNormalizeTime && enableTrigger) {
    enableTrigger = false;
    a->HandleTriggers(false);
  }
}

void SuperKickCallBack::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  if (SuperKickAbility* a = ability.Get()) {
    a->superKickActive = false;
    // Closes without testing the latch: a kick interrupted at 0.5 never reaches the closing branch
    // above.
    a->HandleTriggers(false);
  }
}

}  // namespace mc
