// A flat test world with a minimal robot: a capsule body, an animator whose locomotion blend has known root
// speeds, the controller, its input and the five ground abilities (ground check first).
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "character/AirborneAbility.h"
#include "character/CharacterInput.h"
#include "character/CheckGrounded.h"
#include "character/FreeMovementAbility.h"
#include "character/JumpAbility.h"
#include "character/RobotController.h"
#include "character/StrafeMovementAbility.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

class LocomotionRig {
 public:
  // Root speeds of the locomotion blend's clips, m/s along the robot's forward.
  static constexpr float kWalkSpeed = 2.0f;
  static constexpr float kSprintSpeed = 6.0f;
  static constexpr float kGravity = 9.81f;
  static constexpr int kRobotLayer = 8;

  // One physics step per frame, so the controller's frame time is the step.
  LocomotionRig() : world(0.02f) {
    physics = &world.engine.AddSystem<PhysicsWorld>(world.engine);
    AnimationSystem::Install(world.engine);
  }

  // A wide flat ground whose top is at y = 0.
  GameObject& Ground(const std::string& tag = "Env") {
    return Box("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, tag);
  }
  GameObject& Box(const std::string& name, const Vec3& centre, const Vec3& size, const std::string& tag = "Env",
                  bool trigger = false) {
    GameObject& o = world.Create(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(centre);
    o.AddComponent<BoxCollider>(size).SetTrigger(trigger);
    return o;
  }

  // The robot with its feet (root) at `feet`; abilities in the order given by `order` (default: ground
  // check, free movement, strafe, jump, airborne).
  void Robot(const Vec3& feet = Vec3(0.0f)) {
    camera = &world.Create("Camera");
    robot = &world.Create("Robot");
    robot->SetTag("Player");
    robot->SetLayer(kRobotLayer);
    robot->GetTransform().SetPosition(feet);
    body = &robot->AddComponent<RigidBody>();
    body->SetMass(80.0f);
    body->SetConstraints(BodyConstraints::FreezeRotation);
    CapsuleCollider& capsule = robot->AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    animator = &robot->AddComponent<Animator>(Controller());
    controller = &robot->AddComponent<RobotController>();
    controller->mRidibody = RefOf(*body);
    controller->mAnimator = RefOf(*animator);
    input = &robot->AddComponent<CharacterInput>();
    input->playerController = RefOf(*controller);
    input->camTrans = Ref<Transform>(&camera->GetTransform(), camera->Life());
    grounded = &robot->AddComponent<CheckGrounded>();
    free = &robot->AddComponent<FreeMovementAbility>();
    strafe = &robot->AddComponent<StrafeMovementAbility>();
    jump = &robot->AddComponent<JumpAbility>();
    airborne = &robot->AddComponent<AirborneAbility>();
    controller->allAbilities = {RefOf(*grounded), RefOf(*free), RefOf(*strafe), RefOf(*jump), RefOf(*airborne)};
  }

  static std::shared_ptr<AnimatorController> Controller() {
    auto idle = AnimationClip::Create("Idle", 1.0f);
    auto walk = AnimationClip::Create("Walk", 1.0f);
    walk->SetRootVelocity({0.0f, 0.0f, kWalkSpeed});
    auto sprint = AnimationClip::Create("Sprint", 0.6f);
    sprint->SetRootVelocity({0.0f, 0.0f, kSprintSpeed});
    auto blend = BlendTree::Create1D("moveAmount");
    blend->AddChild(idle, 0.0f).AddChild(walk, 1.0f).AddChild(sprint, 2.5f);

    auto c = AnimatorController::Create("TestRobot");
    c->AddFloat("moveAmount").AddFloat("forward").AddFloat("strafe").AddBool("isStrafing").AddBool("isGrounded");
    c->AddFloat("jump").AddFloat("jumpLeg").AddBool("isGliding").AddBool("isDead").AddTrigger("death");
    c->AddLayer("Base").AddState("Locomotion", blend);
    return c;
  }

  void Stick(float horizontal, float vertical) {
    world.engine.Input().SetAxis("Horizontal", horizontal);
    world.engine.Input().SetAxis("Vertical", vertical);
  }
  void Hold(const std::string& button, bool down) { world.engine.Input().SetButton(button, down); }
  // A tap: down and up within one frame; the next frame's physics step hands it to the abilities.
  void Tap(const std::string& button) {
    Hold(button, true);
    Hold(button, false);
  }
  // Camera yaw in degrees (0 looks along +Z).
  void CameraYaw(float degrees) { camera->GetTransform().SetEulerAngles({0.0f, degrees, 0.0f}); }

  void Step(int frames = 1) { world.Step(frames); }
  void StepSeconds(double seconds) { world.StepSeconds(seconds); }

  Vec3 Feet() const { return robot->GetTransform().Position(); }
  Vec3 Facing() const { return robot->GetTransform().Forward(); }
  Vec3 Velocity() const { return body->Velocity(); }
  static float Yaw(const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }
  static float Flat(const Vec3& v) { return Length(Vec3(v.x, 0.0f, v.z)); }

  HeadlessWorld world;
  PhysicsWorld* physics = nullptr;
  GameObject* camera = nullptr;
  GameObject* robot = nullptr;
  RigidBody* body = nullptr;
  Animator* animator = nullptr;
  RobotController* controller = nullptr;
  CharacterInput* input = nullptr;
  CheckGrounded* grounded = nullptr;
  FreeMovementAbility* free = nullptr;
  StrafeMovementAbility* strafe = nullptr;
  JumpAbility* jump = nullptr;
  AirborneAbility* airborne = nullptr;
};

}  // namespace mc::test
