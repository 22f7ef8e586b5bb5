// ShooterAbility: raising, firing, recoil, reload, equipping and the aim pose.
#include "combat/ShooterAbility.h"

#include "character/RobotController.h"
#include "combat/IHitable.h"
#include "combat/RangedWeapon.h"
#include "combat/ShowAimTarget.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanBone.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

using KVL::EventManager;

// Runs the gun in hand, from input to pose. Equip and show events choose currentWeapon, while
// backUpWeapon keeps the gun through hiding. The fixed step finds the aim point, times the raising
// of the gun and fires; later steps feed the animator, turn the pivot towards aimPos and pull the
// right hand to a target under that pivot. InitAbility must run first, because it builds the pivot
// and the hand target. Each event subscription has a flag, so it is added and removed once.
ShooterAbility::~ShooterAbility() {
  UnsubscribeEquip();
  if (show_subscribed_) EventManager::showHideWeaponEvent.Remove(this, &ShooterAbility::ShowHideWeapon);
}

Transform* ShooterAbility::AimPivot() const { return aimPivot.Get(); }
Transform* ShooterAbility::RightHandTarget() const { return rh_Target.Get(); }

void ShooterAbility::InitAbility(RobotController& controller) {
  CharacterAbility::InitAbility(controller);
  Transform& root = controller.Body();
  if (Animator* animator = controller.Anim())
    if (Transform* bone = animator->GetBoneTransform(HumanBone::RightShoulder)) shoulder = Ref<Transform>(bone, bone->Owner().Life());
  // The rig is built only when no pivot is set, so a second initialisation keeps the existing one.
  // The hand target is the pivot's child and therefore turns with the aim.
  if (!aimPivot) {
    GameObject& pivot = GetEngine().CreateObjectIn(Owner().GetScene(), "aimAssist", &root);
    pivot.SetLayer(Owner().Layer());
    aimPivot = Ref<Transform>(&pivot.GetTransform(), pivot.Life());
    GameObject& hand = GetEngine().CreateObjectIn(Owner().GetScene(), "right Hand Target", &pivot.GetTransform());
    hand.SetLayer(Owner().Layer());
    rh_Target = Ref<Transform>(&hand.GetTransform(), hand.Life());
  }
  // The magazine of the gun in hand, or -1 without one.
  GetEngine().State().Register(
      "ammo",
      [this] {
        // Looked up at each query, so the value follows weapon changes and reads -1 while the gun
        // is hidden.
        const RangedWeapon* weapon = currentWeapon.Get();
        return StateValue(weapon ? static_cast<double>(weapon->currentAmmo) : -1.0);
      },
      Life());
  // Without this flag a second initialisation would add the handler again. This subscription
  // outlasts OnDisable, so guns equipped while disabled are still registered.
  if (equip_subscribed_) return;
  EventManager::onEquipWeaponEvent.Add(this, &ShooterAbility::OnEquipWeapon);
  equip_subscribed_ = true;
}

void ShooterAbility::OnEnable() {
  if (show_subscribed_) return;
  EventManager::showHideWeaponEvent.Add(this, &ShooterAbility::ShowHideWeapon);
  show_subscribed_ = true;
}

void ShooterAbility::OnDisable() {
  if (show_subscribed_) {
    EventManager::showHideWeaponEvent.Remove(this, &ShooterAbility::ShowHideWeapon);
    show_subscribed_ = false;
  }
  // An unfinished reload is forgotten without a refill. Left set, the flag would keep Shoot from
  // requesting another.
  isReloading = false;
  canShoot = false;
  isAiming = false;
  delayAimToShot = kRaiseDelay;
}

void ShooterAbility::OnDestroy() { UnsubscribeEquip(); }

void ShooterAbility::UnsubscribeEquip() {
  if (!equip_subscribed_) return;
  EventManager::onEquipWeaponEvent.Remove(this, &ShooterAbility::OnEquipWeapon);
  equip_subscribed_ = false;
}

void ShooterAbility::DropAim() {
  isAiming = false;
  canShoot = false;
  // Puts the whole raise delay back, so the next pull must lift the gun again before it fires.
  delayAimToShot = kRaiseDelay;
}

void ShooterAbility::FixedUpdateSteps() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  if (!c) return;
  // Done before the weapon test because the look-at pose uses aimPos even without a gun.
  UpdateLookTarget();
  if (!currentWeapon) {
    DropAim();
    // The early return skips the copy at the end of the step, so the controller's flag is cleared
    // here.
    c->isAiming = false;
    return;
  }
  const float dt = c->delta;
  attackInput = c->actualInput.fireInput;
  if (attackInput) {
    isAiming = true;
    if (!canShoot) {
      // Counts down while fire is held; the first shot is allowed once it reaches zero.
      delayAimToShot -= dt;
      if (delayAimToShot <= 0.0f) {
        canShoot = true;
        delayAimToShot = 0.0f;
      }
    }
  } else if (isAiming) {
    // The same timer now counts up. Until it passes kReleaseGrace the gun stays raised, and
    // canShoot is kept, so a new pull fires without another raise.
    delayAimToShot += dt;
    if (delayAimToShot > kReleaseGrace) DropAim();
  }
  if (debugAim) isAiming = true;
  // Tested after the input and debugAim, so these states lower the gun whatever those asked for.
  if (c->isGliding || c->customAction || c->isDead || !c->isGrounded) {
    DropAim();
  } else if (canShoot && attackInput) {
    Shoot();
  }
  c->isAiming = isAiming;
}

void ShooterAbility::UpdateSteps() {
  if (isAbilityActive) RecoilUpdate();
}

void ShooterAbility::UpdateAnimator() {
  if (!isAbilityActive) return;
  RobotController* c = Controller();
  Animator* animator = c ? c->Anim() : nullptr;
  if (!animator) return;
  if (isWeaponActive)
    if (RangedWeapon* weapon = currentWeapon.Get()) {
      animator->SetInteger("weaponId", weapon->weaponId);
      animator->SetBool("isAiming", isAiming);
      animator->SetBool("attackInput", attackInput);
    }
  // Hiding empties currentWeapon, so the block above is skipped and the animator would otherwise
  // keep the hidden gun's id.
  if (backUpWeapon && !showHideWeapon) {
    animator->SetInteger("weaponId", 0);
    animator->SetBool("isAiming", false);
  }
}

void ShooterAbility::OnAnimatorMoveStep() {
  if (isAbilityActive) HandlePivot();
}

void ShooterAbility::OnAnimationIKUpdateStep() {
  // The weight drops to 0 during a reload, which leaves the right hand to the animation.
  if (currentWeapon)
    if (Transform* target = rh_Target.Get())
      UpdateIK(AvatarIKGoal::RightHand, *target, isAiming && !isReloading ? 1.0f : 0.0f);
  UpdateLookAt();
}

void ShooterAbility::OnDead() {
  if (isAiming) DropAim();
}

bool ShooterAbility::CanShowWeapon() const {
  const RobotController* c = Controller();
  return !c || (!c->isClimbing && !c->isRopeActive);
}

void ShooterAbility::OnEquipWeapon(Weapon* weapon) {
  // A null weapon or one of another type gives no gun, and both references are then cleared.
  auto* gun = weapon && weapon->weaponType == WeaponType::RangedWeapon ? dynamic_cast<RangedWeapon*>(weapon) : nullptr;
  if (!gun) {
    isWeaponActive = false;
    currentWeapon.Reset();
    backUpWeapon.Reset();
    return;
  }
  // Kept even while weapons are hidden, so that ShowHideWeapon(true) can bring this gun out later.
  backUpWeapon = RefOf(*gun);
  // The rest pose is stored apart from the recoil offsets, so each recoil frame is built from it
  // and the offsets never pile up.
  basePosition = gun->ikSettings.righHandPosition;
  baseRotation = gun->ikSettings.rightHandRotation;
  if (Transform* target = rh_Target.Get()) {
    target->SetLocalPosition(basePosition);
    target->SetLocalEulerAngles(baseRotation);
  }
  lh_Target = gun->leftHandIK;
  offsetPosition = offsetRotation = Vec3(0.0f);
  if (showHideWeapon) {
    isWeaponActive = true;
    currentWeapon = backUpWeapon;
    gun->Owner().SetActive(true);
  } else {
    isWeaponActive = false;
    currentWeapon.Reset();
  }
}

void ShooterAbility::ShowHideWeapon(bool val) {
  // Recorded before the checks below, so a show refused while climbing still counts for the next
  // gun equipped.
  showHideWeapon = val;
  if (val) {
    RangedWeapon* backup = backUpWeapon.Get();
    if (!CanShowWeapon() || !backup) return;
    currentWeapon = backUpWeapon;
    backup->Owner().SetActive(true);
    isWeaponActive = true;
    return;
  }
  if (!isWeaponActive) return;
  isWeaponActive = false;
  // The object must be switched off before the reference is dropped; backUpWeapon still holds the
  // gun for the next show.
  if (RangedWeapon* weapon = currentWeapon.Get()) weapon->Owner().SetActive(false);
  currentWeapon.Reset();
}

void ShooterAbility::Shoot() {
  RangedWeapon* weapon = currentWeapon.Get();
  RobotController* c = Controller();
  if (!weapon || !c) return;
  const float now = static_cast<float>(GetTime().RealTime());
  // Pulls are spaced in real time. With a fireRate of 0.5 and a last shot at 10.0, a pull at 10.25
  // is refused and one at 10.75 goes through.
  if (!(now - weapon->lastFireTime > weapon->fireRate)) return;
  if (weapon->currentAmmo > 0.0f) {
    RecoilAnim();
    Transform* pivot = aimPivot.Get();
    weapon->Shoot(pivot ? *pivot : c->Body(), aimPos, c->Body());
    weapon->lastFireTime = now;
    // One round per trigger pull, however many pellets it throws.
    weapon->currentAmmo = weapon->currentAmmo > 1.0f ? weapon->currentAmmo - 1.0f : 0.0f;
  } else if (!isReloading) {
    // Reached only with an empty magazine, and the isReloading test keeps held fire from
    // triggering the reload again.
    ReloadWeaponRequest();
  }
}

void ShooterAbility::RecoilAnim() {
  // A shot fired during a running recoil does not restart it; the curves play through to the end
  // first.
  if (recoilIsInit) return;
  recoilT = 0.0f;
  recoilIsInit = true;
  offsetPosition = Vec3(0.0f);
}

void ShooterAbility::RecoilUpdate() {
  RangedWeapon* weapon = currentWeapon.Get();
  if (!recoilIsInit || !weapon) return;
  recoilT += GetTime().DeltaTime() * kRecoilRate;
  // Clamping before the curves are read makes the last frame land exactly on their end values.
  if (recoilT > 1.0f) {
    recoilT = 1.0f;
    recoilIsInit = false;
  }
  offsetPosition = axis::Forward * weapon->recoilZ.Evaluate(recoilT);
  // The curve scales a quarter turn: a value of 0.1 tilts the hand target by -9 degrees about its
  // right axis.
  offsetRotation = axis::Right * 90.0f * -weapon->recoilY.Evaluate(recoilT);
  if (Transform* target = rh_Target.Get()) {
    target->SetLocalPosition(basePosition + offsetPosition);
    target->SetLocalEulerAngles(baseRotation + offsetRotation);
  }
}

void ShooterAbility::ReloadWeaponRequest() {
  RangedWeapon* weapon = currentWeapon.Get();
  // With nothing in reserve no reload starts, so isReloading is not set for an animation that
  // would refill nothing.
  if (!weapon || !(weapon->totalAmmo > 0.0f || weapon->infinityAmmo)) return;
  isReloading = true;
  if (RobotController* c = Controller())
    if (Animator* animator = c->Anim()) animator->SetTrigger("reload");
}

void ShooterAbility::ReloadingComplete() {
  // If the gun was hidden during the reload there is nothing to refill, but the flag is still
  // cleared.
  if (RangedWeapon* weapon = currentWeapon.Get()) weapon->ReloadWeapon();
  isReloading = false;
}

void ShooterAbility::UpdateLookTarget() {
  RobotController* c = Controller();
  GameObject* camera = c ? c->cameraTrans.Get() : nullptr;
  if (!camera) return;
  const Transform& t = camera->GetTransform();
  // The fallback when the ray meets nothing: a far point straight ahead of the camera.
  aimPos = t.Position() + t.Forward() * kAimFarPoint;
  bool on_target = false;
  if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
    RaycastHit hit;
    if (physics->Raycast(t.Position(), t.Forward(), hit, kAimRayLength, aimLayers, QueryTriggers::Ignore)) {
      aimPos = hit.point;
      on_target = hit.game_object && hit.game_object->GetComponent<IHitable>();
    }
  }
  // A crosshair already on something hitable overrides the lock-on, and a lockOnRange of 0 or less
  // turns it off.
  if (on_target || lockOnRange <= 0.0f) return;
  const Transform& body = c->Body();
  const Vec3 facing = Normalized(Vec3(body.Forward().x, 0.0f, body.Forward().z));
  // Soldiers first; a pedestrian is locked on to only when no soldier stands in front.
  for (const char* tag : {"Enemy", "NPC"}) {
    // Distances are compared squared and on the ground plane. With a range of 10 the limit is 100;
    // a target at (3, 4) gives 25, which the next one must then beat.
    float best = lockOnRange * lockOnRange;
    bool found = false;
    for (GameObject* target : AimTarget::WithTag(tag)) {
      const Vec3 to = target->GetTransform().Position() - body.Position();
      const Vec3 flat(to.x, 0.0f, to.z);
      const float d2 = SqrLength(flat);
      // Skipping zero also avoids normalising an empty vector when the target stands at the body's
      // own position.
      if (d2 <= 0.0f || d2 >= best) continue;
      // The threshold is a cosine: 0.5 would accept targets up to 60 degrees to either side of the
      // facing.
      if (Dot(Normalized(flat), facing) < lockOnCosine) continue;
      best = d2;
      found = true;
      aimPos = target->GetTransform().Position() + Vec3(0.0f, lockOnHeight, 0.0f);
    }
    if (found) return;
  }
}

void ShooterAbility::UpdateIK(AvatarIKGoal goal, Transform& target, float weight) {
  RobotController* c = Controller();
  Animator* animator = c ? c->Anim() : nullptr;
  if (!animator) return;
  animator->SetIKPositionWeight(goal, weight);
  animator->SetIKRotationWeight(goal, weight);
  animator->SetIKPosition(goal, target.Position());
  animator->SetIKRotation(goal, target.Rotation());
}

void ShooterAbility::UpdateLookAt() {
  RobotController* c = Controller();
  Animator* animator = c ? c->Anim() : nullptr;
  if (!animator) return;
  float weight = 0.0f;
  float body = 0.3f;
  // The eye power needs the look-at pose as well, with or without a gun.
  if (c->isAiming || c->lazerEyeActive) {
    weight = isReloading ? 0.0f : 1.0f;
    body = isReloading ? 0.3f : 0.4f;
  }
  animator->SetLookAtWeight(weight, body, weight, 1.0f, 1.0f);
  animator->SetLookAtPosition(aimPos);
}

void ShooterAbility::HandlePivot() {
  Transform* pivot = aimPivot.Get();
  if (!pivot) return;
  // Moved to the shoulder before the direction is taken, so the aim is measured from where the arm
  // is now.
  if (Transform* s = shoulder.Get()) pivot->SetPosition(s->Position());
  Vec3 dir = aimPos - pivot->Position();
  if (SqrLength(dir) <= 0.0f) dir = pivot->Forward();
  const float dt = Controller() ? Controller()->delta : GetTime().DeltaTime();
  // The clamp limits a long step to the full turn, so the pivot cannot swing past the target.
  pivot->SetRotation(Slerp(pivot->Rotation(), LookRotation(Normalized(dir)), Clamp01(dt * kPivotTurnRate)));
}

}  // namespace mc
