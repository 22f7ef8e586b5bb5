// CharacterShootingController: the button, the crosshair ray, the muzzle-timed shot and its damage.
#include "combat/CharacterShootingController.h"

#include "character/CameraFollow.h"
#include "city/EnemyHealth.h"
#include "city/PoliceCarHealth.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Button state drives the animation triggers and the aiming, while the shot itself is armed
// separately: ActivateGunMuzzle sets Shoot, and the next AimAndFire whose ray lands on a game
// object spends it. The flag holds one pending shot at most, however many muzzle events come
// before that ray. CollisionBody remembers the last aimed volume between frames, so holding the
// aim on it causes no further turning. SelectGun changes which muzzle and line the later events
// and shots use.
void CharacterShootingController::OnCreate() {
  if (Animator* a = GetComponent<Animator>()) AnimationController = RefOf(*a);
}

void CharacterShootingController::OnUpdate() {
  const InputRegistry& input = GetEngine().Input();
  Animator* animator = AnimationController.Get();
  if (input.GetButtonDown("RobotGunFire") && animator) {
    // The opposite trigger is dropped before the new one is set, so a leftover "Idle" cannot
    // compete with "RifleShoot"; the release below does the same in reverse.
    animator->ResetTrigger("Idle");
    animator->SetTrigger("RifleShoot");
  }
  if (input.GetButton("RobotGunFire")) AimAndFire();
  if (input.GetButtonUp("RobotGunFire")) {
    if (animator) {
      animator->ResetTrigger("RifleShoot");
      animator->SetTrigger("Idle");
    }
    if (CameraFollow* cam = CharacterCam.Get()) cam->distanceToTarget = kReleasedDistance;
  }
}

void CharacterShootingController::AimAndFire() {
  Camera* camera = Camera::Main(GetEngine());
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!camera || !physics) return;
  const Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
  RaycastHit hit;
  if (!physics->Raycast(ray.origin, ray.direction, hit, kMaxQueryDistance, LayersToRaycast, QueryTriggers::Ignore))
    return;
  // A miss returns above without touching CollisionBody, so sweeping over empty space and back
  // onto the same volume does not turn the character again.
  if (!(CollisionBody == hit.collider)) {
    // Turns once per newly targeted volume, at its own height.
    CollisionBody = hit.collider ? RefOf(*hit.collider) : Ref<Collider>();
    const Vec3 at = GetTransform().Position();
    GetTransform().LookAt({hit.point.x, at.y, hit.point.z});
  }
  // Leaving here keeps Shoot set, so an armed shot waits for a later frame of the held button.
  if (!Shoot || !hit.game_object) return;
  GameObject& target = *hit.game_object;
  GetLog().Info(target.Name());
  if (GunHit) {
    // A long fight makes many of these; each goes away by itself.
    GameObject& impact = GetEngine().Instantiate(*GunHit, hit.point, kIdentity);
    GetEngine().Destroy(impact, kGunHitLifetime);
  }
  if (LineRenderer* line = TargetLine.Get()) {
    line->SetPositionCount(2);
    // The line starts at its own object's position, not at the camera the ray came from, and stays
    // visible until DeactivateGunMuzzle hides it.
    line->SetPosition(0, line->GetTransform().Position());
    line->SetPosition(1, hit.point);
    line->Owner().SetActive(true);
  }
  if (AudioSource* sound = shotSound.Get()) sound->Play();
  // Traffic cars and civilians take their share once their health classes exist.
  if (target.CompareTag("Enemy"))
    if (EnemyHealth* health = target.GetComponent<EnemyHealth>()) health->DealDamage(kShotDamage);
  if (target.CompareTag("Police"))
    if (PoliceCarHealth* police = target.GetComponent<PoliceCarHealth>()) police->DealDamage(kShotDamage);
  // Spent on whatever object was hit, whether or not its tag took damage.
  Shoot = false;
  ++shots_;
}

void CharacterShootingController::ActivateGunMuzzle() {
  if (GameObject* muzzle = GunMuzzle.Get()) muzzle->SetActive(true);
  Shoot = true;
}

void CharacterShootingController::DeactivateGunMuzzle() {
  if (GameObject* muzzle = GunMuzzle.Get()) muzzle->SetActive(false);
  if (LineRenderer* line = TargetLine.Get()) line->Owner().SetActive(false);
}

// Each list is checked on its own: with three muzzles and two lines, index 2 changes the muzzle
// and keeps the previous line.
void CharacterShootingController::SelectGun(int i) {
  if (i >= 0 && i < static_cast<int>(GunMuzzles.size())) GunMuzzle = GunMuzzles[static_cast<size_t>(i)];
  if (i >= 0 && i < static_cast<int>(TargetLines.size())) TargetLine = TargetLines[static_cast<size_t>(i)];
}

}  // namespace mc
