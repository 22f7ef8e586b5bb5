// CharacterShootingController: a content-wired shooter that fires through the middle of the screen while
// "RobotGunFire" is held. Each muzzle event of its shooting animation makes one shot: an impact effect
// and a line at what the crosshair is on, and damage by that target's tag.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Registries.h"

namespace mc {

class Animator;
class AudioSource;
class CameraFollow;
class Collider;
class GameObject;
class LineRenderer;
struct Template;

class CharacterShootingController : public Component {
 public:
  static constexpr int kShotDamage = 50;
  static constexpr float kReleasedDistance = 9.0f;  // the follow camera's distance after firing
  static constexpr float kGunHitLifetime = 2.0f;    // seconds an impact copy stays

  Ref<CameraFollow> CharacterCam;
  Ref<Animator> AnimationController;
  Ref<GameObject> GunMuzzle;
  Ref<LineRenderer> TargetLine;
  std::shared_ptr<Template> GunHit;
  std::uint32_t LayersToRaycast = kAllLayers;
  std::vector<Ref<GameObject>> GunMuzzles;
  std::vector<Ref<LineRenderer>> TargetLines;
  Ref<AudioSource> shotSound;  // the shot sound (content)

  void OnCreate() override;
  void OnUpdate() override;
  void ActivateGunMuzzle();
  void DeactivateGunMuzzle();
  void SelectGun(int i);
  int shotsFired() const { return shots_; }

 private:
  void AimAndFire();
  bool Shoot = false;
  Ref<Collider> CollisionBody;
  int shots_ = 0;
};

}  // namespace mc
