// Builds the player robot: physics body, figure, animator, controller with its abilities, input and sensor.
#include "content/robot/Robot.h"

#include <cstdint>

#include "character/AirborneAbility.h"
#include "character/CharacterInput.h"
#include "character/CharacterInventory.h"
#include "character/CheckGrounded.h"
#include "character/FreeMovementAbility.h"
#include "character/JumpAbility.h"
#include "character/PlayerIsGroundedCheck.h"
#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "character/StrafeMovementAbility.h"
#include "combat/Health.h"
#include "content/city/CityGenerator.h"
#include "content/robot/RobotAnimator.h"
#include "content/robot/RobotCombat.h"
#include "content/robot/RobotFigure.h"
#include "content/robot/RobotGuns.h"
#include "content/robot/RobotPowers.h"
#include "core/HandleGamePlayButtons.h"
#include "content/Sounds.h"
#include "frontend/CharacterSoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// What the robot stands on and glides over: plain props and the test grounds (Default) and the city.
constexpr std::uint32_t kGroundMask = (1u << 0) | (1u << kGroundLayer) | (1u << kBuildingsLayer);

Ref<Transform> TransformRef(GameObject& o) { return Ref<Transform>(&o.GetTransform(), o.Life()); }

template <class A>
A& AddAbility(GameObject& robot, RobotController& controller) {
  A& ability = robot.AddComponent<A>();
  controller.allAbilities.push_back(RefOf<CharacterAbility>(ability));
  return ability;
}

}  // namespace

GameObject& BuildRobot(Scene& scene, const Vec3& spawn, GameObject& camera) {
  scene.GetEngine().Layers().Define(kPlayerLayer, "Player");

  GameObject& robot = scene.CreateObject("Player");
  robot.SetTag("Player");
  robot.GetTransform().SetPosition(spawn);
  BuildRobotFigure(scene, robot);

  RigidBody& body = robot.AddComponent<RigidBody>();
  body.SetMass(RobotBody::kMass);
  // The abilities turn the robot; contacts never tip it over.
  body.SetConstraints(BodyConstraints::FreezeRotation);
  CapsuleCollider& capsule = robot.AddComponent<CapsuleCollider>(RobotBody::kCapsuleRadius, RobotBody::kCapsuleHeight);
  capsule.SetCenter({0.0f, RobotBody::kCapsuleHeight * 0.5f, 0.0f});

  // The controller moves the body by the clips' motion itself, so the animator never applies it.
  Animator& animator = robot.AddComponent<Animator>(BuildRobotAnimatorController());
  animator.SetApplyRootMotion(false);

  Health& health = robot.AddComponent<Health>();
  health.anim = RefOf(animator);

  RobotController& controller = robot.AddComponent<RobotController>();
  controller.playerHealth = RefOf(health);
  controller.mTransform = TransformRef(robot);
  controller.mRidibody = RefOf(body);
  controller.mAnimator = RefOf(animator);
  controller.cameraTrans = camera.GetRef();
  // The ground check runs first, so every later ability of a step sees this step's ground.
  AddAbility<CheckGrounded>(robot, controller).groundedLayerMask = kGroundMask;
  AddAbility<FreeMovementAbility>(robot, controller);
  AddAbility<StrafeMovementAbility>(robot, controller);
  AddAbility<JumpAbility>(robot, controller);
  AddAbility<AirborneAbility>(robot, controller).groundCheckLayerMask = kGroundMask;

  CharacterInput& input = robot.AddComponent<CharacterInput>();
  input.playerController = RefOf(controller);
  input.camTrans = TransformRef(camera);
  if (RobotCameraController* orbit = camera.GetComponent<RobotCameraController>())
    input.ropeHeroCamera = RefOf(*orbit);

  // Footsteps, played by the walking and running clips.
  AudioSource& feet = robot.AddComponent<AudioSource>();
  feet.SetPlayOnEnable(false);
  CharacterSoundController& steps = robot.AddComponent<CharacterSoundController>();
  steps.AudioPlayer = RefOf(feet);
  steps.FootSound = Sounds::Footstep();

  robot.AddComponent<CharacterInventory>();
  // Hitboxes, strike volumes, combo states and the sword; before the layer pass so they take the robot's.
  AddRobotCombat(scene, robot, controller);
  // The guns take the inventory slots after the sword.
  AddRobotGuns(scene, robot, controller);
  AddRobotPowers(scene, robot, controller);
  HandleGamePlayButtons& buttons = robot.AddComponent<HandleGamePlayButtons>();
  buttons.camera = TransformRef(camera);
  buttons.ropeLayerMask = kAllLayers & ~(1u << kPlayerLayer);
  buttons.ropeHeroController = RefOf(controller);

  GameObject& target = scene.CreateObject(kRobotCameraTarget, &robot.GetTransform());
  target.GetTransform().SetLocalPosition(Vec3(0.0f));

  // Overlaps the ground a little while the robot stands, so it hears "Env" ground come and go.
  GameObject& sensor = scene.CreateObject(kRobotGroundSensor, &robot.GetTransform());
  sensor.GetTransform().SetLocalPosition({0.0f, RobotBody::kSensorRadius * 0.25f, 0.0f});
  sensor.AddComponent<SphereCollider>(RobotBody::kSensorRadius).SetTrigger(true);
  sensor.AddComponent<PlayerIsGroundedCheck>();

  robot.SetLayerRecursively(kPlayerLayer);
  return robot;
}

}  // namespace mc
