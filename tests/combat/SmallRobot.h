// A small fighting robot for the melee tests: controller, combat and melee abilities, four limb hitboxes, a
// sword and a gun, and an animator with a three-blow bare-hand combo and one sword swing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/RobotController.h"
#include "combat/CombatAbility.h"
#include "combat/CombatAnimCallBack.h"
#include "combat/CombatAttackSequencer.h"
#include "combat/Hitbox.h"
#include "combat/MeeleWeapon.h"
#include "combat/MellWeaponAnimCallBack.h"
#include "combat/MelleAbility.h"
#include "core/EventManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

class SmallRobot {
 public:
  static constexpr int kSteps = 3;
  static constexpr int kSwordId = 7;
  static constexpr float kBlowLength = 0.5f;  // seconds of each blow
  // The blows' limbs, in combo order.
  static constexpr BodyPart kBlowParts[kSteps] = {BodyPart::RightHand, BodyPart::LeftHand, BodyPart::RightLeg};

  SmallRobot() {
    KVL::EventManager::ClearAll();
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    AnimationSystem::Install(world.engine);

    robot = &world.Create("Robot");
    animator = &robot->AddComponent<Animator>(BuildController());
    controller = &robot->AddComponent<RobotController>();
    controller->mAnimator = RefOf(*animator);
    combat = &robot->AddComponent<CombatAbility>();
    melee = &robot->AddComponent<MelleAbility>();
    controller->allAbilities = {RefOf<CharacterAbility>(*combat), RefOf<CharacterAbility>(*melee)};
    controller->isGrounded = true;

    limbs[0] = &Limb("LeftLeg", combat->leftLegHitBox);
    limbs[1] = &Limb("RightLeg", combat->rightLegHitBox);
    limbs[2] = &Limb("LeftHand", combat->leftHandHitBox);
    limbs[3] = &Limb("RightHand", combat->rightHandHitBox);

    GameObject& sword_object = world.engine.CreateObject("Sword", &robot->GetTransform());
    sword = &sword_object.AddComponent<MeeleWeapon>();
    sword->weaponId = kSwordId;
    sword_hitbox = &HitboxOn(sword_object);
    sword->hitbox = RefOf(*sword_hitbox);
    sword_object.SetActive(false);

    GameObject& gun_object = world.engine.CreateObject("Gun", &robot->GetTransform());
    gun = &gun_object.AddComponent<Weapon>();
    gun->weaponId = 2;
    gun_object.SetActive(false);

    world.Step();  // the controller initialises its abilities before the first frame
  }
  ~SmallRobot() { KVL::EventManager::ClearAll(); }

  // One frame with this input: the record goes to the controller as CharacterInput would hand it over.
  void Frame(const InputModel& input) {
    controller->Input(input);
    world.Step();
    Record();
  }
  void Frames(const InputModel& input, int count) {
    for (int i = 0; i < count; ++i) Frame(input);
  }
  void Seconds(const InputModel& input, float seconds) { Frames(input, static_cast<int>(seconds / world.dt + 0.5f)); }

  static InputModel Fire(float horizontal = 0.0f, float vertical = 0.0f) {
    InputModel m;
    m.fireInput = true;
    m.horizontal = horizontal;
    m.vertical = vertical;
    return m;
  }

  std::string State() const { return std::string(animator->GetCurrentStateInfo(0).name); }
  bool Open(const Hitbox& box) const { return box.collider.Get()->Enabled(); }
  bool Open(BodyPart part) const { return Open(*limbs[static_cast<int>(part)]); }
  bool AnyLimbOpen() const {
    for (Hitbox* h : limbs)
      if (Open(*h)) return true;
    return false;
  }
  // The states entered so far, one entry per visit, and "combatId" each time a blow was entered.
  std::vector<std::string> visits;
  std::vector<int> blow_ids;

  HeadlessWorld world;
  GameObject* robot = nullptr;
  Animator* animator = nullptr;
  RobotController* controller = nullptr;
  CombatAbility* combat = nullptr;
  MelleAbility* melee = nullptr;
  Hitbox* limbs[4] = {};  // by BodyPart value
  MeeleWeapon* sword = nullptr;
  Hitbox* sword_hitbox = nullptr;
  Weapon* gun = nullptr;

 private:
  void Record() {
    const std::string now = State();
    if (visits.empty() || visits.back() != now) {
      visits.push_back(now);
      if (now.rfind("Hit", 0) == 0) blow_ids.push_back(animator->GetInteger("combatId"));
    }
  }

  Hitbox& HitboxOn(GameObject& object) {
    SphereCollider& volume = object.AddComponent<SphereCollider>(0.3f);
    volume.SetTrigger(true);
    volume.SetEnabled(false);
    Hitbox& box = object.AddComponent<Hitbox>();
    box.collider = RefOf<Collider>(volume);
    box.isSuperKick = true;
    return box;
  }

  Hitbox& Limb(const char* name, Ref<Hitbox>& slot) {
    GameObject& limb = world.engine.CreateObject(std::string(name) + "HitBox", &robot->GetTransform());
    Hitbox& box = HitboxOn(limb);
    slot = RefOf(box);
    return box;
  }

  // Idle -> Select (numbers the blow) -> Hit0..2; a blow chains back to Select while "canDoCombat" holds,
  // else returns to Idle. The sword swings from Idle on "canDoMeleeAttack". Zero-length transitions keep
  // the frame arithmetic simple.
  static std::shared_ptr<AnimatorController> BuildController() {
    auto c = AnimatorController::Create("SmallRobot");
    c->AddBool("canDoCombat").AddBool("canDoMeleeAttack").AddInt("combatId").AddInt("weaponId");
    c->AddBool("isDead").AddTrigger("death");
    AnimatorControllerLayer& base = c->AddLayer("Base");
    base.AddState("Idle");
    base.AddState("Select").AddBehaviour<CombatAttackSequencer>(kSteps);
    base.states[0].AddTransition("Select").If("canDoCombat").Equals("weaponId", 0.0f).WithFixedDuration(0.0f);
    base.states[0].AddTransition("Swing").If("canDoMeleeAttack").WithFixedDuration(0.0f);
    for (int i = 0; i < kSteps; ++i) {
      const std::string name = "Hit" + std::to_string(i);
      base.states[1].AddTransition(name).Equals("combatId", static_cast<float>(i)).WithFixedDuration(0.0f);
      AnimatorState& hit = base.AddState(name, AnimationClip::Create(name, kBlowLength, false));
      hit.AddBehaviour<CombatAnimCallBack>(kBlowParts[i], 0.3f, 0.6f);
      hit.AddTransition("Select").If("canDoCombat").WithExitTime(1.0f).WithFixedDuration(0.0f);
      hit.AddTransition("Idle").WithExitTime(1.0f).WithFixedDuration(0.0f);
    }
    AnimatorState& swing = base.AddState("Swing", AnimationClip::Create("Swing", kBlowLength, false));
    swing.AddBehaviour<MellWeaponAnimCallBack>();
    swing.AddTransition("Idle").WithExitTime(1.0f).WithFixedDuration(0.0f);
    base.AddAnyStateTransition("Idle").If("isDead").WithFixedDuration(0.0f);
    return c;
  }
};

}  // namespace mc::test
