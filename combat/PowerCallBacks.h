// The power states' behaviours: each finds its ability on first entry, strikes once per visit when the
// state's normalised time first lies inside its window, and ends the power on exit.
#pragma once

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/runtime/Ref.h"

namespace mc {

class HulkSmashAbility;
class RunAttckAbility;
class SharkAttackAbility;
class SuperKickAbility;
class ThunderAttackAbility;
class TornadoAttackAbility;

// Tested in the root-motion step, with the start of the window included.
class HulkSmashAnimatioCallBack : public StateMachineBehaviour {
 public:
  float attackTimeStart = 0.5f;
  float attackTimeEnd = 0.7f;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateMove(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  Ref<HulkSmashAbility> ability;
  bool passedDamage = false;
};

// Tested in state updates, both ends of the window excluded. A is the power's ability.
template <class A>
class PowerWindowCallBack : public StateMachineBehaviour {
 public:
  float attackStartTime;
  float attackEndTime;

  PowerWindowCallBack(float start, float end) : attackStartTime(start), attackEndTime(end) {}
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 protected:
  virtual void Strike(A& a) = 0;
  virtual void End(A& a) = 0;

 private:
  Ref<A> ability;
  bool attacked = false;
};

class RunSmashAttackCallBack : public PowerWindowCallBack<RunAttckAbility> {
 public:
  RunSmashAttackCallBack() : PowerWindowCallBack(0.35f, 0.6f) {}

 protected:
  void Strike(RunAttckAbility& a) override;
  void End(RunAttckAbility& a) override;
};

class SharkAttackCallBack : public PowerWindowCallBack<SharkAttackAbility> {
 public:
  SharkAttackCallBack() : PowerWindowCallBack(0.45f, 0.6f) {}

 protected:
  void Strike(SharkAttackAbility& a) override;
  void End(SharkAttackAbility& a) override;
};

class ThunderAttackCallBack : public PowerWindowCallBack<ThunderAttackAbility> {
 public:
  ThunderAttackCallBack() : PowerWindowCallBack(0.2f, 0.8f) {}

 protected:
  void Strike(ThunderAttackAbility& a) override;
  void End(ThunderAttackAbility& a) override;
};

class TornadoAttackCalBack : public PowerWindowCallBack<TornadoAttackAbility> {
 public:
  TornadoAttackCalBack() : PowerWindowCallBack(0.74f, 0.9f) {}

 protected:
  void Strike(TornadoAttackAbility& a) override;
  void End(TornadoAttackAbility& a) override;
};

// Opens the super kick's hitbox inside its window and closes it after, and on exit.
class SuperKickCallBack : public StateMachineBehaviour {
 public:
  float enableColliderNormalizedTime = 0.3f;
  float disableCameraNormalizeTime = 0.6f;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

 private:
  Ref<SuperKickAbility> ability;
  bool enableTrigger = false;
};

}  // namespace mc
