// RobotController: the robot form's body. It owns the physics body, the animator, the latest input record
// and the shared state flags, and fans every engine hook out to its abilities in list order. It holds no
// movement or combat logic of its own.
#pragma once

#include <vector>

#include "character/InputModel.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class CharacterAbility;
class GameObject;
class Health;
class RigidBody;
class Transform;

class RobotController : public Component {
 public:
  static constexpr float kDefaultGroundCheckDistance = 0.3f;

  Ref<Health> playerHealth;
  Ref<Transform> mTransform;
  Ref<RigidBody> mRidibody;
  Ref<Animator> mAnimator;
  std::vector<Ref<CharacterAbility>> allAbilities;  // call order
  Ref<GameObject> cameraTrans;                      // the gameplay camera; aiming rays start there
  Event<> onInit;                                   // once, after every ability is initialised

  // Shared state flags; each has one owner (see the abilities).
  bool isGrounded = false;
  float groundCheckDistance = kDefaultGroundCheckDistance;
  Vec3 groundNormal{0.0f, 1.0f, 0.0f};
  float m_OrigGroundCheckDistance = kDefaultGroundCheckDistance;
  bool isClimbing = false;
  bool isRopeActive = false;
  bool lazerEyeActive = false;
  bool isAiming = false;
  bool isStrafing = false;
  bool isFlying = false;
  bool customAction = false;
  bool isChangingCloth = false;
  InputModel actualInput;
  float delta = 0.0f;  // frame time of the latest frame update; abilities use it inside physics steps too
  bool isGliding = false;
  bool isTornadoActive = false;
  bool isDead = false;
  Ref<GameObject> particle;  // restarted by PlayParticle
  bool isInit = false;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnRootMotion() override;
  void OnIK(int layer) override;
  void OnCollisionEnter(const Collision& collision) override;

  // One physics step of input: copied even before initialisation, then every ability's fixed step and then
  // every ability's animator update, so all of a step's guards settle before any parameter is written.
  void Input(InputModel model);
  void OnDead(bool fire);
  void OnHeal();
  void PlayParticle();
  // Turns to face a world point about the vertical axis only.
  void SetBodyTarget(const Vec3& P_rotation);

  // The body's transform, or the object's own when none is wired.
  Transform& Body() const;
  RigidBody* BodyRigid() const { return mRidibody.Get(); }
  Animator* Anim() const { return mAnimator.Get(); }

 private:
  void Subscribe(bool on);
  template <class F>
  void ForEachAbility(F&& f);

  Ref<Health> subscribed_;
};

}  // namespace mc
