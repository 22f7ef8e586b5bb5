// The player robot's fighting content: volumes on its rig, the combat abilities, attack states and their
// poses, the sword, and the combat buttons of the HUD.
#include "content/robot/RobotCombat.h"

#include <functional>
#include <memory>
#include <string>

#include "character/CharacterInventory.h"
#include "character/CustomActionCallBack.h"
#include "character/RobotController.h"
#include "combat/CharacterCombatController.h"
#include "combat/CombatAbility.h"
#include "combat/CombatAnimCallBack.h"
#include "combat/CombatAttackSequencer.h"
#include "combat/DoingCombat.h"
#include "combat/EnergyCollider.h"
#include "combat/Hitbox.h"
#include "combat/KickCollider.h"
#include "combat/KickDetector.h"
#include "combat/MeeleWeapon.h"
#include "combat/MellWeaponAnimCallBack.h"
#include "combat/MelleAbility.h"
#include "combat/SmashCollider.h"
#include "content/Sounds.h"
#include "content/robot/RobotAnimator.h"
#include "content/robot/RobotFigure.h"
#include "content/robot/RobotPoses.h"
#include "core/GameManager.h"
#include "core/HudShortcut.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanBone.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchButton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

using namespace robot_combat;
using namespace robot_pose;
using B = HumanBone;
using Clip = std::shared_ptr<AnimationClip>;
using Controller = CharacterCombatController;

constexpr float kCombatHip = RobotProportions::kHipHeight;

AnimationCurve CombatConst(float value) { return AnimationCurve::Constant(value); }

// ---------------------------------------------------------------------------------------------------------
// Poses. Angles follow RobotPoses.h: on hanging limbs negative X swings forward; outward is negative Z for
// the left limbs and positive Z for the right ones.

// A side is a sign, so that outward angles are written once for both: -1 left, +1 right.
using Side = float;
constexpr Side kLeft = -1.0f;
constexpr Side kRight = 1.0f;

B UpperArm(Side s) { return s < 0.0f ? B::LeftUpperArm : B::RightUpperArm; }
B LowerArm(Side s) { return s < 0.0f ? B::LeftLowerArm : B::RightLowerArm; }
B UpperLeg(Side s) { return s < 0.0f ? B::LeftUpperLeg : B::RightUpperLeg; }
B LowerLeg(Side s) { return s < 0.0f ? B::LeftLowerLeg : B::RightLowerLeg; }
B Foot(Side s) { return s < 0.0f ? B::LeftFoot : B::RightFoot; }
Side Other(Side s) { return -s; }

// One fist up in front of the chin.
void GuardArm(AnimationClip& c, Side s) {
  Rotate(c, UpperArm(s), CombatConst(-40.0f), {}, CombatConst(12.0f * s));
  Rotate(c, LowerArm(s), CombatConst(-100.0f));
}

// Knees soft, the left foot a little ahead: the fighting stance both arms and legs return to.
void StanceLegs(AnimationClip& c) {
  Raise(c, B::Hips, CombatConst(kCombatHip - 0.1f));
  Rotate(c, B::LeftUpperLeg, CombatConst(-16.0f), {}, CombatConst(-5.0f));
  Rotate(c, B::RightUpperLeg, CombatConst(6.0f), {}, CombatConst(5.0f));
  Rotate(c, B::LeftLowerLeg, CombatConst(22.0f));
  Rotate(c, B::RightLowerLeg, CombatConst(16.0f));
}

Clip Guard(const char* name) {
  Clip c = AnimationClip::Create(name, 0.8f);
  StanceLegs(*c);
  GuardArm(*c, kLeft);
  GuardArm(*c, kRight);
  Rotate(*c, B::Spine, Swing(1.5f, 0.0f, 7.0f));
  return c;
}

// A straight punch: the arm shoots out at `reach` and comes back to the guard; the chest turns the punching
// shoulder forward. The robot stands twice a soldier's height, so the blow drives down and forward, the body
// leaning into it, and a small lunge carries the robot after it.
Clip Punch(const char* name, Side s, float length, float reach, float twist) {
  Clip c = AnimationClip::Create(name, length, false);
  c->SetRootVelocity({0.0f, 0.0f, 1.2f});
  StanceLegs(*c);
  GuardArm(*c, Other(s));
  Rotate(*c, UpperArm(s), Keys({{0.0f, -40.0f}, {reach, -62.0f}, {0.6f, -58.0f}, {1.0f, -40.0f}}), {},
         Keys({{0.0f, 12.0f * s}, {reach, 4.0f * s}, {1.0f, 12.0f * s}}));
  Rotate(*c, LowerArm(s), Keys({{0.0f, -100.0f}, {reach, -4.0f}, {0.6f, -15.0f}, {1.0f, -100.0f}}));
  // A negative turn about up brings the right shoulder forward.
  Rotate(*c, B::Chest, {}, Keys({{0.0f, 0.0f}, {reach, -twist * s}, {1.0f, 0.0f}}));
  Rotate(*c, B::Spine, Keys({{0.0f, 7.0f}, {reach, 20.0f}, {1.0f, 7.0f}}));
  return c;
}

// A rising uppercut from the hip.
Clip Uppercut(const char* name, Side s, float length) {
  Clip c = AnimationClip::Create(name, length, false);
  c->SetRootVelocity({0.0f, 0.0f, 0.8f});
  StanceLegs(*c);
  GuardArm(*c, Other(s));
  Rotate(*c, UpperArm(s), Keys({{0.0f, -40.0f}, {0.2f, -10.0f}, {0.45f, -130.0f}, {0.65f, -115.0f}, {1.0f, -40.0f}}),
         {}, CombatConst(10.0f * s));
  Rotate(*c, LowerArm(s), Keys({{0.0f, -100.0f}, {0.2f, -80.0f}, {0.45f, -60.0f}, {1.0f, -100.0f}}));
  Rotate(*c, B::Chest, {}, Keys({{0.0f, 0.0f}, {0.45f, -25.0f * s}, {1.0f, 0.0f}}));
  Rotate(*c, B::Spine, Keys({{0.0f, 7.0f}, {0.2f, 16.0f}, {0.45f, -6.0f}, {1.0f, 7.0f}}));
  return c;
}

// A kick: the knee chambers, the leg snaps out to `lift` degrees (and `out` degrees to the side for a
// round kick), then folds back down. The other leg stands.
Clip KickClip(const char* name, Side s, float length, float lift, float out) {
  Clip c = AnimationClip::Create(name, length, false);
  c->SetRootVelocity({0.0f, 0.0f, 0.6f});
  Raise(*c, B::Hips, CombatConst(kCombatHip - 0.06f));
  Rotate(*c, UpperLeg(s), Keys({{0.0f, -8.0f}, {0.25f, -lift * 0.75f}, {0.45f, -lift}, {0.7f, -lift * 0.45f}, {1.0f, -8.0f}}),
         {}, Keys({{0.0f, 4.0f * s}, {0.3f, out * 0.7f * s}, {0.45f, out * s}, {0.75f, out * 0.4f * s}, {1.0f, 4.0f * s}}));
  Rotate(*c, LowerLeg(s), Keys({{0.0f, 18.0f}, {0.25f, 100.0f}, {0.45f, 5.0f}, {0.7f, 65.0f}, {1.0f, 18.0f}}));
  Rotate(*c, Foot(s), Keys({{0.0f, 0.0f}, {0.45f, 25.0f}, {1.0f, 0.0f}}));
  Rotate(*c, UpperLeg(Other(s)), CombatConst(-4.0f), {}, CombatConst(-6.0f * s));
  Rotate(*c, LowerLeg(Other(s)), Keys({{0.0f, 16.0f}, {0.45f, 24.0f}, {1.0f, 16.0f}}));
  // Leaning back (and away for a round kick) balances the leg.
  Rotate(*c, B::Spine, Keys({{0.0f, 6.0f}, {0.45f, -12.0f}, {1.0f, 6.0f}}), {},
         Keys({{0.0f, 0.0f}, {0.45f, -out * 0.25f * s}, {1.0f, 0.0f}}));
  GuardArm(*c, kLeft);
  GuardArm(*c, kRight);
  return c;
}

// Both fists raised overhead, then slammed down into a crouch.
Clip GroundSmashClip() {
  Clip c = AnimationClip::Create("RobotGroundSmash", 1.6f, false);
  Raise(*c, B::Hips, Keys({{0.0f, kCombatHip}, {0.35f, kCombatHip + 0.05f}, {0.5f, kCombatHip - 0.55f}, {0.75f, kCombatHip - 0.5f}, {1.0f, kCombatHip}}));
  for (Side s : {kLeft, kRight}) {
    Rotate(*c, UpperArm(s), Keys({{0.0f, 0.0f}, {0.35f, -170.0f}, {0.5f, -60.0f}, {0.75f, -55.0f}, {1.0f, 0.0f}}), {},
           CombatConst(10.0f * s));
    Rotate(*c, LowerArm(s), Keys({{0.0f, -10.0f}, {0.35f, -40.0f}, {0.5f, -5.0f}, {1.0f, -10.0f}}));
    Rotate(*c, UpperLeg(s), Keys({{0.0f, 0.0f}, {0.5f, -55.0f}, {0.75f, -50.0f}, {1.0f, 0.0f}}), {}, CombatConst(8.0f * s));
    Rotate(*c, LowerLeg(s), Keys({{0.0f, 0.0f}, {0.5f, 95.0f}, {0.75f, 90.0f}, {1.0f, 0.0f}}));
  }
  Rotate(*c, B::Spine, Keys({{0.0f, 0.0f}, {0.35f, -12.0f}, {0.5f, 35.0f}, {0.75f, 30.0f}, {1.0f, 0.0f}}));
  return c;
}

// Both palms thrust forward to throw the energy ball.
Clip BlastClip() {
  Clip c = AnimationClip::Create("RobotBlastAttack", 1.4f, false);
  StanceLegs(*c);
  for (Side s : {kLeft, kRight}) {
    Rotate(*c, UpperArm(s), Keys({{0.0f, -40.0f}, {0.3f, -20.0f}, {0.45f, -90.0f}, {0.8f, -88.0f}, {1.0f, -40.0f}}),
           {}, Keys({{0.0f, 12.0f * s}, {0.45f, -8.0f * s}, {1.0f, 12.0f * s}}));
    Rotate(*c, LowerArm(s), Keys({{0.0f, -100.0f}, {0.3f, -120.0f}, {0.45f, -5.0f}, {0.8f, -8.0f}, {1.0f, -100.0f}}));
  }
  Rotate(*c, B::Spine, Keys({{0.0f, 7.0f}, {0.3f, -8.0f}, {0.45f, 14.0f}, {1.0f, 7.0f}}));
  return c;
}

// The sword is held in the right fist, blade forward.
Clip SwordGuard() {
  Clip c = AnimationClip::Create("RobotSwordGuard", 0.8f);
  StanceLegs(*c);
  GuardArm(*c, kLeft);
  Rotate(*c, B::RightUpperArm, Swing(2.0f, 0.0f, -30.0f), {}, CombatConst(18.0f));
  Rotate(*c, B::RightLowerArm, CombatConst(-55.0f));
  Rotate(*c, B::Spine, Swing(1.5f, 0.0f, 6.0f));
  return c;
}

// A level sweep of the sword arm from `from` to `to` degrees of outward swing, the chest turning with it.
Clip SwordSweep(const char* name, float from, float to) {
  Clip c = AnimationClip::Create(name, 0.8f, false);
  c->SetRootVelocity({0.0f, 0.0f, 1.0f});
  StanceLegs(*c);
  GuardArm(*c, kLeft);
  Rotate(*c, B::RightUpperArm, Keys({{0.0f, -30.0f}, {0.2f, -80.0f}, {0.6f, -80.0f}, {1.0f, -30.0f}}), {},
         Keys({{0.0f, 18.0f}, {0.2f, from}, {0.55f, to}, {1.0f, 18.0f}}));
  Rotate(*c, B::RightLowerArm, Keys({{0.0f, -55.0f}, {0.2f, -35.0f}, {0.55f, -8.0f}, {1.0f, -55.0f}}));
  Rotate(*c, B::Chest, {}, Keys({{0.0f, 0.0f}, {0.2f, from * 0.4f}, {0.55f, to * 0.4f}, {1.0f, 0.0f}}));
  return c;
}

// Overhead chop: up past the head, down to the front.
Clip SwordChop() {
  Clip c = AnimationClip::Create("RobotSwordChop", 0.9f, false);
  c->SetRootVelocity({0.0f, 0.0f, 1.0f});
  StanceLegs(*c);
  GuardArm(*c, kLeft);
  Rotate(*c, B::RightUpperArm, Keys({{0.0f, -30.0f}, {0.35f, -170.0f}, {0.55f, -60.0f}, {1.0f, -30.0f}}), {}, CombatConst(12.0f));
  Rotate(*c, B::RightLowerArm, Keys({{0.0f, -55.0f}, {0.35f, -30.0f}, {0.55f, -5.0f}, {1.0f, -55.0f}}));
  Rotate(*c, B::Spine, Keys({{0.0f, 6.0f}, {0.35f, -8.0f}, {0.55f, 22.0f}, {1.0f, 6.0f}}));
  return c;
}

// ---------------------------------------------------------------------------------------------------------
// The animator's attack states.

// Leaving a one-off attack early (cut off by another attack or by death) still takes its volume away.
class StrikeCleanup : public StateMachineBehaviour {
 public:
  using Action = std::function<void(Controller&)>;
  explicit StrikeCleanup(Action action) : action_(std::move(action)) {}
  void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
    if (Controller* c = animator.GetComponent<Controller>()) action_(*c);
  }

 private:
  Action action_;
};

template <class CombatConst>
bool Shown(const Ref<CombatConst>& volume) {
  const CombatConst* c = volume.Get();
  return c && c->Owner().ActiveSelf();
}

void AddParameters(AnimatorController& controller) {
  auto add_bool = [&](const char* name) {
    if (controller.FindParameter(name) < 0) controller.AddBool(name);
  };
  auto add_int = [&](const char* name) {
    if (controller.FindParameter(name) < 0) controller.AddInt(name);
  };
  add_bool("canDoCombat");
  add_bool("canDoMeleeAttack");
  add_int("combatId");
  add_int("weaponId");
  for (const char* trigger : {"Punch", "StrikeKick", "PunchB", "BigKick", "GroundSmash", "BlastAttack", "FireBall",
                              "BeamAttack", "Kick"})
    if (controller.FindParameter(trigger) < 0) controller.AddTrigger(trigger);
}

// A numbered combo: a guard state that numbers the next blow, the blows, and the ways in and out.
struct Combo {
  const char* select;
  const char* permission;  // the ability's bool
  int weapon_id;
  int steps;
};

AnimatorState& AddCombo(AnimatorControllerLayer& base, const Combo& combo, Clip guard) {
  AnimatorState& select = base.AddState(combo.select, std::move(guard));
  select.AddBehaviour<CombatAttackSequencer>(combo.steps);
  select.AddBehaviour<DoingCombat>();
  // From the locomotion states, once the ability allows it for this weapon.
  for (const char* from : {robot_anim::kIdle, robot_anim::kLocomotion, robot_anim::kStrafe}) {
    const int index = base.FindState(from);
    if (index < 0) continue;
    base.states[static_cast<size_t>(index)]
        .AddTransition(combo.select)
        .If(combo.permission)
        .Equals("weaponId", static_cast<float>(combo.weapon_id))
        .WithFixedDuration(0.1f);
  }
  return select;
}

// One blow of a combo: entered from the guard on its number, chaining back to the guard while the button
// is held, otherwise back to idle.
AnimatorState& AddBlow(AnimatorControllerLayer& base, const Combo& combo, AnimatorState& select, int step,
                       const char* name, Clip clip) {
  select.AddTransition(name).Equals("combatId", static_cast<float>(step)).WithFixedDuration(0.08f);
  AnimatorState& blow = base.AddState(name, std::move(clip));
  blow.AddBehaviour<CustomActionCallBack>();
  blow.AddBehaviour<DoingCombat>();
  blow.AddTransition(combo.select).If(combo.permission).WithExitTime(kChainTime).WithFixedDuration(0.1f);
  blow.AddTransition(robot_anim::kIdle).WithExitTime(0.95f).WithFixedDuration(0.2f);
  return blow;
}

// A one-off attack on a trigger of the same name, from wherever the robot is unless it is dead.
AnimatorState& AddTriggered(AnimatorControllerLayer& base, const char* name, Clip clip, StrikeCleanup::Action cleanup) {
  base.AddAnyStateTransition(name).If(name).IfNot("isDead").WithFixedDuration(0.1f);
  AnimatorState& state = base.AddState(name, std::move(clip));
  state.AddBehaviour<CustomActionCallBack>();
  state.AddBehaviour<DoingCombat>();
  state.AddBehaviour<StrikeCleanup>(std::move(cleanup));
  state.AddTransition(robot_anim::kIdle).WithExitTime(0.95f).WithFixedDuration(0.2f);
  return state;
}

// A strike volume's window in its clip.
void VolumeEvents(AnimationClip& clip, float on, float off, void (Controller::*activate)(),
                  void (Controller::*deactivate)()) {
  clip.AddEvent(on, activate);
  clip.AddEvent(off, deactivate);
}

void AddAttackStates(AnimatorController& controller) {
  const int base_index = controller.FindLayer(robot_anim::kBaseLayer);
  if (base_index < 0) return;
  AnimatorControllerLayer& base = controller.Layers()[static_cast<size_t>(base_index)];
  // The controller may be shared by several robots: its states are added once.
  if (base.FindState(kCombatSelect) >= 0) return;
  AddParameters(controller);

  // Bare hands: jab, cross, front kick, round kick; each opens its limb's hitbox for a window of the blow.
  const Combo fists{kCombatSelect, "canDoCombat", 0, kComboSteps};
  AnimatorState& fist_guard = AddCombo(base, fists, Guard("RobotCombatGuard"));
  AddBlow(base, fists, fist_guard, 0, kCombatHits[0], Punch("RobotJab", kRight, 0.6f, 0.35f, 18.0f))
      .AddBehaviour<CombatAnimCallBack>(BodyPart::RightHand, 0.25f, 0.55f);
  AddBlow(base, fists, fist_guard, 1, kCombatHits[1], Punch("RobotCross", kLeft, 0.65f, 0.35f, 24.0f))
      .AddBehaviour<CombatAnimCallBack>(BodyPart::LeftHand, 0.25f, 0.55f);
  AddBlow(base, fists, fist_guard, 2, kCombatHits[2], KickClip("RobotFrontKick", kRight, 0.85f, 65.0f, 0.0f))
      .AddBehaviour<CombatAnimCallBack>(BodyPart::RightLeg, 0.3f, 0.6f);
  AddBlow(base, fists, fist_guard, 3, kCombatHits[3], KickClip("RobotRoundKick", kLeft, 0.95f, 60.0f, 35.0f))
      .AddBehaviour<CombatAnimCallBack>(BodyPart::LeftLeg, 0.35f, 0.65f);

  // The sword: slash, backhand, chop; the blade's hitbox is open for the whole swing.
  const Combo sword{kSwordSelect, "canDoMeleeAttack", kSwordWeaponId, kSwordSteps};
  AnimatorState& sword_guard = AddCombo(base, sword, SwordGuard());
  AddBlow(base, sword, sword_guard, 0, kSwordSwings[0], SwordSweep("RobotSwordSlash", 70.0f, -30.0f))
      .AddBehaviour<MellWeaponAnimCallBack>();
  AddBlow(base, sword, sword_guard, 1, kSwordSwings[1], SwordSweep("RobotSwordBackhand", -30.0f, 70.0f))
      .AddBehaviour<MellWeaponAnimCallBack>();
  AddBlow(base, sword, sword_guard, 2, kSwordSwings[2], SwordChop()).AddBehaviour<MellWeaponAnimCallBack>();

  // The held-button combo and the one-off attacks, each with its strike volume switched by its clip.
  Clip punch = Punch("RobotPunch", kRight, 0.8f, 0.4f, 30.0f);
  VolumeEvents(*punch, 0.3f, 0.55f, &Controller::ActivatePunchCollider, &Controller::DeactivatePunchCollider);
  AddTriggered(base, kPunch, punch, [](Controller& c) { c.DeactivatePunchCollider(); });

  Clip strike_kick = KickClip("RobotStrikeKick", kRight, 0.9f, 110.0f, 10.0f);
  VolumeEvents(*strike_kick, 0.35f, 0.6f, &Controller::ActivateHighKickCollider, &Controller::DeactivateHighKickCollider);
  AddTriggered(base, kStrikeKick, strike_kick, [](Controller& c) { c.DeactivateHighKickCollider(); });

  Clip punch_b = Uppercut("RobotPunchB", kLeft, 0.8f);
  VolumeEvents(*punch_b, 0.35f, 0.6f, &Controller::ActivatePunchBCollider, &Controller::DeactivatePunchBCollider);
  AddTriggered(base, kPunchB, punch_b, [](Controller& c) { c.DeactivatePunchBCollider(); });

  Clip big_kick = KickClip("RobotBigKick", kRight, 1.1f, 70.0f, 80.0f);
  VolumeEvents(*big_kick, 0.4f, 0.65f, &Controller::ActivateBigKickCollider, &Controller::DeactivateBigKickCollider);
  AddTriggered(base, kBigKick, big_kick, [](Controller& c) { c.DeactivateBigKickCollider(); });

  Clip kick = KickClip("RobotKick", kRight, 0.85f, 90.0f, 0.0f);
  VolumeEvents(*kick, 0.35f, 0.6f, &Controller::ActivateKickCollider, &Controller::DeactivateKickCollider);
  AddTriggered(base, kKick, kick, [](Controller& c) { c.DeactivateKickCollider(); });

  // The smash and the energy ball cost energy when they end; one cut short still ends, and pays, once.
  Clip smash = GroundSmashClip();
  VolumeEvents(*smash, 0.5f, 0.75f, &Controller::ActivateGroundSmash, &Controller::DeactivateGroundSmash);
  AddTriggered(base, kGroundSmash, smash, [](Controller& c) {
    if (Shown(c.SmashCollider)) c.DeactivateGroundSmash();
  });

  Clip blast = BlastClip();
  VolumeEvents(*blast, 0.45f, 0.8f, &Controller::ActivateEnergyBall, &Controller::DeactivateEnergyBall);
  AddTriggered(base, kBlastAttack, blast, [](Controller& c) {
    if (Shown(c.EnergyCollider)) c.DeactivateEnergyBall();
  });
}

// ---------------------------------------------------------------------------------------------------------
// Volumes and effects on the robot.

Transform* FindDeep(Transform& parent, const std::string& name) {
  for (Transform* child : parent.Children()) {
    if (child->Owner().Name() == name) return child;
    if (Transform* found = FindDeep(*child, name)) return found;
  }
  return nullptr;
}

class Builder {
 public:
  Builder(Scene& scene, GameObject& robot)
      : scene_(scene), robot_(robot), system_(scene.GetEngine().GetSystem<RenderSystem>()) {}

  GameObject& Child(const std::string& name, Transform& parent, const Vec3& local) {
    GameObject& o = scene_.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(local);
    o.SetLayer(robot_.Layer());
    return o;
  }
  GameObject& Child(const std::string& name, const Vec3& local) { return Child(name, robot_.GetTransform(), local); }

  // The bone of that role under the robot, depth first as the animator finds it; the root when missing.
  Transform& Bone(B bone) {
    Transform* t = FindDeep(robot_.GetTransform(), DefaultBoneName(bone));
    return t ? *t : robot_.GetTransform();
  }

  void Mesh(GameObject& o, PrimitiveType type, const std::shared_ptr<Material>& material) {
    o.AddComponent<MeshRenderer>(system_ ? system_->SharedMesh(type) : MakePrimitive(type), material);
  }

  // A limb hitbox under a bone: a trigger ball that starts switched off and damages what it meets.
  Hitbox& LimbHitbox(B bone, const char* name, const Vec3& local, float radius) {
    GameObject& o = Child(name, Bone(bone), local);
    SphereCollider& volume = o.AddComponent<SphereCollider>(radius);
    volume.SetTrigger(true);
    volume.SetEnabled(false);
    Hitbox& box = o.AddComponent<Hitbox>();
    box.collider = RefOf<Collider>(volume);
    box.damage = kLimbDamage;
    box.force = kLimbForce;
    box.isSuperKick = true;  // without it a hitbox strikes nothing
    return box;
  }

  // A strike volume in front of the robot, hidden until its clip shows it.
  SphereCollider& KickVolume(const char* name, const Vec3& local, float radius, int damage) {
    GameObject& o = Child(name, local);
    o.SetTag("KickCollider");
    SphereCollider& volume = o.AddComponent<SphereCollider>(radius);
    volume.SetTrigger(true);
    KickCollider& kick = o.AddComponent<KickCollider>();
    kick.KickDamage = damage;
    kick.KickStrength = kKickStrength;
    o.SetActive(false);
    return volume;
  }

  // A burst of glowing particles, played whenever its object is shown.
  GameObject& Burst(const char* name, const Vec3& local, const Vec4& colour, int count, float speed, float size,
                    ParticleShape shape) {
    GameObject& o = Child(name, local);
    ParticleSystem& particles = o.AddComponent<ParticleSystem>();
    ParticleSettings& s = particles.Settings();
    s.duration = 1.0f;
    s.looping = false;
    s.play_on_enable = true;
    s.start_lifetime = 0.7f;
    s.lifetime_variation = 0.4f;
    s.start_speed = speed;
    s.speed_variation = 0.5f;
    s.start_size = size;
    s.size_variation = 0.4f;
    s.start_color = colour;
    s.end_color = Vec4(colour.r, colour.g, colour.b, 0.0f);
    s.end_size = 1.8f;
    s.rate_over_time = 0.0f;
    s.bursts = {ParticleBurst{0.0f, count}};
    s.shape = shape;
    s.shape_radius = 1.0f;
    s.shape_angle = 80.0f;
    s.simulation_space = SimulationSpace::World;
    o.SetActive(false);
    return o;
  }

 private:
  Scene& scene_;
  GameObject& robot_;
  RenderSystem* system_;
};

// The sword: a long blade with a guard and a grip, held in the right fist pointing forward. It is hidden
// until equipped; its hitbox runs along the blade.
MeeleWeapon& BuildSword(Builder& b, Transform& hand) {
  GameObject& sword = b.Child(kSwordName, hand, {0.0f, -0.18f, 0.05f});
  auto steel = std::make_shared<Material>("SwordSteel", Vec4(0.80f, 0.85f, 0.92f, 1.0f));
  steel->SetColor("_EmissionColor", Vec4(0.15f, 0.25f, 0.35f, 1.0f));
  auto grip = std::make_shared<Material>("SwordGrip", Vec4(0.25f, 0.12f, 0.08f, 1.0f));
  constexpr float kBlade = 2.6f;
  GameObject& blade = b.Child("SwordBlade", sword.GetTransform(), {0.0f, 0.0f, 0.35f + kBlade * 0.5f});
  blade.GetTransform().SetLocalScale({0.1f, 0.3f, kBlade});
  b.Mesh(blade, PrimitiveType::Box, steel);
  GameObject& guard = b.Child("SwordGuard", sword.GetTransform(), {0.0f, 0.0f, 0.3f});
  guard.GetTransform().SetLocalScale({0.2f, 0.7f, 0.1f});
  b.Mesh(guard, PrimitiveType::Box, grip);
  GameObject& handle = b.Child("SwordGrip", sword.GetTransform(), {0.0f, 0.0f, 0.05f});
  handle.GetTransform().SetLocalScale({0.14f, 0.14f, 0.5f});
  b.Mesh(handle, PrimitiveType::Box, grip);

  BoxCollider& volume = sword.AddComponent<BoxCollider>();
  volume.SetSize({0.4f, 0.6f, kBlade});
  volume.SetCenter({0.0f, 0.0f, 0.35f + kBlade * 0.5f});
  volume.SetTrigger(true);
  volume.SetEnabled(false);
  Hitbox& box = sword.AddComponent<Hitbox>();
  box.collider = RefOf<Collider>(volume);
  box.damage = kSwordDamage;
  box.force = kSwordForce;
  box.isSuperKick = true;

  AudioSource& swing = sword.AddComponent<AudioSource>();
  swing.SetClip(Sounds::Punch());
  swing.SetPlayOnEnable(false);

  MeeleWeapon& weapon = sword.AddComponent<MeeleWeapon>();
  weapon.weaponId = kSwordWeaponId;
  weapon.damage = kSwordDamage;
  weapon.hitbox = RefOf(box);
  weapon.audio = RefOf(swing);
  sword.SetActive(false);
  return weapon;
}

// A simple rectangle on the HUD's bottom-right corner.
GameObject& HudObject(Scene& scene, const char* name, GameObject& parent, Vec2 position, Vec2 size, Vec4 colour) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  RectTransform& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  o.AddComponent<Image>().SetColor(colour);
  return o;
}

void Caption(Scene& scene, GameObject& button, const char* text) {
  GameObject& o = scene.CreateObject(button.Name() + "Label", &button.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(20.0f);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor({0.08f, 0.10f, 0.16f, 1.0f});
  t.SetRaycastTarget(false);
}

}  // namespace

void AddRobotCombat(Scene& scene, GameObject& robot, RobotController& controller) {
  if (robot.GetComponent<CombatAbility>()) return;  // already armed
  Builder b(scene, robot);

  CombatAbility& combat = robot.AddComponent<CombatAbility>();
  // The robot is two and a half soldiers tall: a punch lands about 2.4 m up, above a soldier's head, so the
  // fist's ball reaches on past the knuckles and down to a soldier's chest. The feet strike at its height.
  combat.rightHandHitBox = RefOf(b.LimbHitbox(B::RightHand, "RightHandHitBox", kFistHitboxOffset, kFistHitboxRadius));
  combat.leftHandHitBox = RefOf(b.LimbHitbox(B::LeftHand, "LeftHandHitBox", kFistHitboxOffset, kFistHitboxRadius));
  combat.rightLegHitBox = RefOf(b.LimbHitbox(B::RightFoot, "RightLegHitBox", kFootHitboxOffset, kFootHitboxRadius));
  combat.leftLegHitBox = RefOf(b.LimbHitbox(B::LeftFoot, "LeftLegHitBox", kFootHitboxOffset, kFootHitboxRadius));
  MelleAbility& melee = robot.AddComponent<MelleAbility>();
  melee.showHideWeapon = true;
  controller.allAbilities.push_back(RefOf<CharacterAbility>(combat));
  controller.allAbilities.push_back(RefOf<CharacterAbility>(melee));

  // The held-button combo's volumes sit in front of the robot where each blow lands on a soldier.
  CharacterCombatController& driver = robot.AddComponent<CharacterCombatController>();
  driver.PunchCollider = RefOf(b.KickVolume("PunchCollider", {0.3f, 2.2f, 2.2f}, 1.5f, kPunchDamage));
  driver.HighKickCollider = RefOf(b.KickVolume("HighKickCollider", {0.3f, 1.8f, 2.4f}, 1.6f, kStrikeKickDamage));
  driver.PunchBCollider = RefOf(b.KickVolume("PunchBCollider", {-0.3f, 2.0f, 2.0f}, 1.5f, kPunchBDamage));
  driver.BigKickCollider = RefOf(b.KickVolume("BigKickCollider", {0.4f, 1.2f, 2.4f}, 1.8f, kBigKickDamage));

  GameObject& kick_box = b.Child("KickBoxCollider", {0.0f, 1.2f, 2.3f});
  kick_box.SetTag("KickCollider");
  BoxCollider& kick_volume = kick_box.AddComponent<BoxCollider>();
  kick_volume.SetSize({2.0f, 2.4f, 2.6f});
  kick_volume.SetTrigger(true);
  KickCollider& kick = kick_box.AddComponent<KickCollider>();
  kick.KickDamage = kKickDamage;
  kick.KickStrength = kKickStrength;
  kick_box.SetActive(false);
  driver.KickBoxCollider = RefOf(kick_volume);

  // The smash shakes the ground around the robot's front; the energy ball bursts ahead of its chest.
  GameObject& smash_location = b.Child("GroundSmashLocation", {0.0f, 0.1f, 2.5f});
  driver.GroundSmashLocation = Ref<Transform>(&smash_location.GetTransform(), smash_location.Life());
  GameObject& smash = b.Child("SmashCollider", {0.0f, 0.5f, 2.5f});
  smash.SetTag("SmashCollider");
  SphereCollider& smash_volume = smash.AddComponent<SphereCollider>(5.0f);
  smash_volume.SetTrigger(true);
  smash.AddComponent<SmashCollider>().SmashDamage = kSmashDamage;
  smash.SetActive(false);
  driver.SmashCollider = RefOf(smash_volume);
  driver.GroundSmashParticles =
      b.Burst("GroundSmashParticles", {0.0f, 0.1f, 2.5f}, {0.75f, 0.62f, 0.45f, 1.0f}, 60, 9.0f, 1.2f,
              ParticleShape::Sphere)
          .GetRef();
  driver.JumpParticles =
      b.Burst("JumpParticles", {0.0f, 0.1f, 2.5f}, {0.9f, 0.8f, 0.6f, 1.0f}, 40, 7.0f, 1.0f, ParticleShape::Sphere)
          .GetRef();

  GameObject& energy = b.Child("EnergyCollider", {0.0f, 2.8f, 4.5f});
  energy.SetTag("EnergyCollider");
  SphereCollider& energy_volume = energy.AddComponent<SphereCollider>(2.2f);
  energy_volume.SetTrigger(true);
  energy.AddComponent<EnergyCollider>().EnergyDamage = kEnergyDamage;
  energy.SetActive(false);
  driver.EnergyCollider = RefOf(energy_volume);
  GameObject& ball = b.Burst("EnergyBallParticles", {0.0f, 2.8f, 4.5f}, {0.4f, 0.9f, 1.0f, 1.0f}, 80, 4.0f, 0.9f,
                             ParticleShape::Sphere);
  GameObject& core = b.Child("EnergyBallCore", ball.GetTransform(), Vec3(0.0f));
  core.GetTransform().SetLocalScale(Vec3(1.6f));
  auto glow = std::make_shared<Material>("EnergyBallGlow", Vec4(0.5f, 0.95f, 1.0f, 0.7f));
  glow->SetColor("_EmissionColor", Vec4(0.4f, 0.9f, 1.0f, 1.0f));
  glow->SetBlend(BlendMode::Transparent);
  b.Mesh(core, PrimitiveType::Sphere, glow);
  driver.EnergyBallParticles = ball.GetRef();

  // Something kickable in reach brings up the kick button.
  GameObject& sensor = b.Child("KickDetector", {0.0f, 1.5f, 2.0f});
  sensor.SetTag("KickDetector");
  sensor.AddComponent<SphereCollider>(3.0f).SetTrigger(true);
  driver.KickColliderDetector = RefOf(sensor.AddComponent<KickDetector>());

  if (Animator* animator = controller.Anim())
    if (const auto& states = animator->Controller()) AddAttackStates(*states);

  MeeleWeapon& sword = BuildSword(b, b.Bone(B::RightHand));
  if (CharacterInventory* inventory = robot.GetComponent<CharacterInventory>())
    inventory->weapons.push_back(RefOf<Weapon>(sword));
}

void AddRobotCombatControls(Scene& scene, GameObject& robot_controls, GameObject& robot, GameManager& gm) {
  if (robot_controls.GetTransform().Find(kMeleeButtonName)) return;  // already there
  // Held for the combo; above the smash button, left of the jump.
  GameObject& hold = HudObject(scene, kMeleeButtonName, robot_controls, {-330.0f, 175.0f}, {96.0f, 96.0f},
                               {0.85f, 0.88f, 0.95f, 0.8f});
  hold.AddComponent<TouchButton>().SetButtonName("MeeleButton");
  Caption(scene, hold, "PUNCH");

  CharacterCombatController* driver = robot.GetComponent<CharacterCombatController>();
  if (!driver) return;

  GameObject& kick = HudObject(scene, kKickButtonName, robot_controls, {-440.0f, 175.0f}, {96.0f, 96.0f},
                               {1.0f, 0.75f, 0.3f, 0.9f});
  kick.AddComponent<Button>().AddListener(driver, &CharacterCombatController::Kick);
  Caption(scene, kick, "KICK");
  kick.AddComponent<HudShortcut>().buttonName = "Kick";
  kick.SetActive(false);
  if (KickDetector* detector = driver->KickColliderDetector.Get()) detector->KickButton = kick.GetRef();

  if (Button* smash = gm.GroundSmashButton.Get()) smash->AddListener(driver, &CharacterCombatController::GroundSmash);
  if (Button* bolt = gm.EnergyLightningButton.Get())
    bolt->AddListener(driver, &CharacterCombatController::BlastAttack);
}

}  // namespace mc
