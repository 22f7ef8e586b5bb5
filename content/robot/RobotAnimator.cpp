// The player robot's animation controller: its clips, blends and base-layer transitions.
#include "content/robot/RobotAnimator.h"

#include <algorithm>
#include <cmath>

#include "character/CustomActionCallBack.h"
#include "character/DeathStateCallBack.h"
#include "content/robot/RobotFigure.h"
#include "frontend/CharacterSoundController.h"
#include "content/robot/RobotPoses.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/BlendTree.h"
#include "platform/math/Math.h"
#include "platform/runtime/GameObject.h"

namespace mc {

namespace {

using namespace robot_anim;
using namespace robot_pose;
using B = HumanBone;
using Clip = std::shared_ptr<AnimationClip>;

constexpr float kHip = RobotProportions::kHipHeight;

AnimationCurve C(float value) { return AnimationCurve::Constant(value); }

// The same angles on both sides: Z mirrored so that "outward" reads the same for either limb.
void BothArms(AnimationClip& clip, B upper_left, B upper_right, AnimationCurve x, float out_z) {
  Rotate(clip, upper_left, x, {}, C(-out_z));
  Rotate(clip, upper_right, x, {}, C(out_z));
}

Clip Idle() {
  Clip c = AnimationClip::Create("RobotIdle", kIdleLength);
  Raise(*c, B::Hips, Swing(0.02f, 0.25f, kHip));
  Rotate(*c, B::Spine, Swing(1.5f, 0.0f, 2.0f));
  Rotate(*c, B::Head, Swing(2.0f, 0.3f), Swing(8.0f, 0.1f));
  Rotate(*c, B::LeftUpperArm, Swing(2.0f, 0.0f, -4.0f), {}, Swing(1.5f, 0.0f, -8.0f));
  Rotate(*c, B::RightUpperArm, Swing(2.0f, 0.0f, -4.0f), {}, Swing(1.5f, 0.0f, 8.0f));
  Rotate(*c, B::LeftLowerArm, C(-12.0f));
  Rotate(*c, B::RightLowerArm, C(-12.0f));
  return c;
}

// Standing inside the locomotion blend: the walk's cycle length, so that blending toward the walk keeps its
// pace (a blend's children share normalised time) and half the stick gives half the walking speed.
Clip Stand() {
  Clip c = AnimationClip::Create("RobotStand", kWalkCycle);
  Raise(*c, B::Hips, C(kHip));
  Rotate(*c, B::Spine, C(2.0f));
  Rotate(*c, B::LeftUpperArm, C(-4.0f), {}, C(-8.0f));
  Rotate(*c, B::RightUpperArm, C(-4.0f), {}, C(8.0f));
  Rotate(*c, B::LeftLowerArm, C(-12.0f));
  Rotate(*c, B::RightLowerArm, C(-12.0f));
  return c;
}

Clip Moving(const char* name, float cycle, float speed, const Gait& gait, float crouch) {
  Clip c = AnimationClip::Create(name, cycle);
  c->SetRootVelocity({0.0f, 0.0f, speed});
  AddGait(*c, gait, kHip - crouch);
  return c;
}

// A footstep as each foot lands: twice a cycle. A figure without a sound controller walks silently.
Clip WithFootsteps(Clip c) {
  for (float at : {0.0f, 0.5f})
    c->AddEvent(at, [](GameObject& o) {
      if (CharacterSoundController* steps = o.GetComponent<CharacterSoundController>()) steps->PlayFootSound();
    });
  return c;
}

// Guarding stance for strafing on the spot: fists up in front of the chest. Its length is the steps' for
// the same reason as the stand's.
Clip StrafeIdle() {
  Clip c = AnimationClip::Create("RobotStrafeIdle", kWalkCycle);
  Raise(*c, B::Hips, Swing(0.02f, 0.25f, kHip - 0.08f));
  Rotate(*c, B::Spine, Swing(1.0f, 0.0f, 6.0f));
  BothArms(*c, B::LeftUpperArm, B::RightUpperArm, Swing(2.0f, 0.0f, -38.0f), 12.0f);
  Rotate(*c, B::LeftLowerArm, C(-70.0f));
  Rotate(*c, B::RightLowerArm, C(-70.0f));
  Rotate(*c, B::LeftUpperLeg, C(-12.0f), {}, C(-6.0f));
  Rotate(*c, B::RightUpperLeg, C(-12.0f), {}, C(6.0f));
  Rotate(*c, B::LeftLowerLeg, C(20.0f));
  Rotate(*c, B::RightLowerLeg, C(20.0f));
  return c;
}

// Side steps toward `side` (-1 left, +1 right): the leading leg opens, then the other closes up to it.
Clip SideStep(const char* name, float side) {
  Clip c = AnimationClip::Create(name, kWalkCycle);
  c->SetRootVelocity({side * kStrafeSideSpeed, 0.0f, 0.0f});
  const bool right = side > 0.0f;
  const B lead_thigh = right ? B::RightUpperLeg : B::LeftUpperLeg;
  const B trail_thigh = right ? B::LeftUpperLeg : B::RightUpperLeg;
  const B lead_knee = right ? B::RightLowerLeg : B::LeftLowerLeg;
  const B trail_knee = right ? B::LeftLowerLeg : B::RightLowerLeg;
  auto lift = [](float t, float shift) { return std::max(0.0f, std::sin(2.0f * kPi * (t + shift))); };
  // Both legs turn toward the step's side (positive Z moves a hanging leg toward +X).
  Rotate(*c, lead_thigh, Sampled([&](float t) { return -15.0f * lift(t, 0.0f); }), {},
         Sampled([&](float t) { return side * 22.0f * lift(t, 0.0f); }));
  Rotate(*c, trail_thigh, Sampled([&](float t) { return -15.0f * lift(t, 0.5f); }), {},
         Sampled([&](float t) { return side * 12.0f * lift(t, 0.5f); }));
  Rotate(*c, lead_knee, Sampled([&](float t) { return 10.0f + 25.0f * lift(t, 0.0f); }));
  Rotate(*c, trail_knee, Sampled([&](float t) { return 10.0f + 25.0f * lift(t, 0.5f); }));
  Raise(*c, B::Hips, Sampled([](float t) { return kHip - 0.08f + 0.05f * std::cos(4.0f * kPi * t); }));
  Rotate(*c, B::Spine, C(6.0f), {}, Sampled([&](float t) { return side * 3.0f * std::sin(2.0f * kPi * t); }));
  BothArms(*c, B::LeftUpperArm, B::RightUpperArm, C(-35.0f), 14.0f);
  Rotate(*c, B::LeftLowerArm, C(-65.0f));
  Rotate(*c, B::RightLowerArm, C(-65.0f));
  return c;
}

// Take-off: knees tucked up, arms thrown forward and out. Holds its last pose on the way up.
Clip Jump() {
  Clip c = AnimationClip::Create("RobotJump", kJumpLength, false);
  Rotate(*c, B::LeftUpperLeg, Keys({{0.0f, 0.0f}, {0.4f, -72.0f}, {1.0f, -62.0f}}));
  Rotate(*c, B::RightUpperLeg, Keys({{0.0f, 0.0f}, {0.4f, -50.0f}, {1.0f, -42.0f}}));
  Rotate(*c, B::LeftLowerLeg, Keys({{0.0f, 10.0f}, {0.4f, 112.0f}, {1.0f, 100.0f}}));
  Rotate(*c, B::RightLowerLeg, Keys({{0.0f, 10.0f}, {0.4f, 90.0f}, {1.0f, 80.0f}}));
  Rotate(*c, B::LeftUpperArm, Keys({{0.0f, 0.0f}, {0.35f, -55.0f}, {1.0f, -40.0f}}), {},
         Keys({{0.0f, -6.0f}, {0.35f, -28.0f}, {1.0f, -22.0f}}));
  Rotate(*c, B::RightUpperArm, Keys({{0.0f, 0.0f}, {0.35f, -55.0f}, {1.0f, -40.0f}}), {},
         Keys({{0.0f, 6.0f}, {0.35f, 28.0f}, {1.0f, 22.0f}}));
  Rotate(*c, B::LeftLowerArm, Keys({{0.0f, -10.0f}, {0.35f, -60.0f}, {1.0f, -50.0f}}));
  Rotate(*c, B::RightLowerArm, Keys({{0.0f, -10.0f}, {0.35f, -60.0f}, {1.0f, -50.0f}}));
  Rotate(*c, B::Spine, Keys({{0.0f, 0.0f}, {0.4f, 14.0f}, {1.0f, 8.0f}}));
  return c;
}

// Dropping: legs loose under the body, arms out for balance, a little flailing.
Clip Fall() {
  Clip c = AnimationClip::Create("RobotFall", kFallCycle);
  Rotate(*c, B::LeftUpperLeg, Swing(6.0f, 0.0f, -22.0f), {}, C(-8.0f));
  Rotate(*c, B::RightUpperLeg, Swing(6.0f, 0.5f, -10.0f), {}, C(8.0f));
  Rotate(*c, B::LeftLowerLeg, Swing(8.0f, 0.1f, 40.0f));
  Rotate(*c, B::RightLowerLeg, Swing(8.0f, 0.6f, 30.0f));
  Rotate(*c, B::LeftUpperArm, Swing(8.0f, 0.25f, -15.0f), {}, Swing(8.0f, 0.0f, -55.0f));
  Rotate(*c, B::RightUpperArm, Swing(8.0f, 0.75f, -15.0f), {}, Swing(8.0f, 0.5f, 55.0f));
  Rotate(*c, B::LeftLowerArm, C(-25.0f));
  Rotate(*c, B::RightLowerArm, C(-25.0f));
  Rotate(*c, B::Spine, C(-6.0f));
  Rotate(*c, B::Head, C(12.0f));
  return c;
}

// Gliding: arms spread wide, body leaning into the wind, legs trailing.
Clip Glide() {
  Clip c = AnimationClip::Create("RobotGlide", kGlideCycle);
  Rotate(*c, B::LeftUpperArm, C(8.0f), {}, Swing(3.0f, 0.0f, -85.0f));
  Rotate(*c, B::RightUpperArm, C(8.0f), {}, Swing(3.0f, 0.0f, 85.0f));
  Rotate(*c, B::LeftLowerArm, C(-5.0f));
  Rotate(*c, B::RightLowerArm, C(-5.0f));
  Rotate(*c, B::Spine, Swing(2.0f, 0.0f, 28.0f));
  Rotate(*c, B::Head, C(-22.0f));
  Rotate(*c, B::LeftUpperLeg, Swing(4.0f, 0.25f, 16.0f));
  Rotate(*c, B::RightUpperLeg, Swing(4.0f, 0.75f, 16.0f));
  Rotate(*c, B::LeftLowerLeg, C(25.0f));
  Rotate(*c, B::RightLowerLeg, C(25.0f));
  return c;
}

// Touch-down: a deep crouch that soaks up the fall, then back up.
Clip Land() {
  Clip c = AnimationClip::Create("RobotLand", kLandLength, false);
  Raise(*c, B::Hips, Keys({{0.0f, kHip - 0.1f}, {0.3f, kHip - 0.45f}, {1.0f, kHip}}));
  for (B thigh : {B::LeftUpperLeg, B::RightUpperLeg})
    Rotate(*c, thigh, Keys({{0.0f, -20.0f}, {0.3f, -50.0f}, {1.0f, 0.0f}}));
  for (B knee : {B::LeftLowerLeg, B::RightLowerLeg})
    Rotate(*c, knee, Keys({{0.0f, 30.0f}, {0.3f, 85.0f}, {1.0f, 0.0f}}));
  for (B foot : {B::LeftFoot, B::RightFoot}) Rotate(*c, foot, Keys({{0.0f, -10.0f}, {0.3f, -35.0f}, {1.0f, 0.0f}}));
  Rotate(*c, B::Spine, Keys({{0.0f, 5.0f}, {0.3f, 24.0f}, {1.0f, 2.0f}}));
  Rotate(*c, B::LeftUpperArm, Keys({{0.0f, -10.0f}, {0.3f, -25.0f}, {1.0f, -4.0f}}), {},
         Keys({{0.0f, -30.0f}, {0.3f, -22.0f}, {1.0f, -8.0f}}));
  Rotate(*c, B::RightUpperArm, Keys({{0.0f, -10.0f}, {0.3f, -25.0f}, {1.0f, -4.0f}}), {},
         Keys({{0.0f, 30.0f}, {0.3f, 22.0f}, {1.0f, 8.0f}}));
  Rotate(*c, B::LeftLowerArm, Keys({{0.0f, -20.0f}, {0.3f, -40.0f}, {1.0f, -12.0f}}));
  Rotate(*c, B::RightLowerArm, Keys({{0.0f, -20.0f}, {0.3f, -40.0f}, {1.0f, -12.0f}}));
  return c;
}

// Collapse: the knees buckle, then the robot topples forward onto its chest and lies there, arms thrown
// out ahead. Holds the last pose until a revive.
Clip Death() {
  Clip c = AnimationClip::Create("RobotDeath", kDeathLength, false);
  // Kneeling: thighs level and shins upright put the hips one shin and ankle above the ground.
  constexpr float kKneel = RobotProportions::kLowerLeg + RobotProportions::kAnkleHeight +
                           RobotProportions::kUpperLegDrop;
  // Lying face down, the hips rest about half the torso's depth above the ground.
  constexpr float kProne = RobotProportions::kBodyRadius * 0.6f;
  Raise(*c, B::Hips, Keys({{0.0f, kHip}, {0.3f, kKneel}, {0.55f, kKneel * 0.8f}, {0.8f, kProne}, {1.0f, kProne}}));
  // A forward pitch of the hips tips the whole figure over (and swings the legs back along the ground).
  Rotate(*c, B::Hips, Keys({{0.0f, 0.0f}, {0.3f, 5.0f}, {0.55f, 35.0f}, {0.8f, 84.0f}, {1.0f, 86.0f}}));
  for (B thigh : {B::LeftUpperLeg, B::RightUpperLeg})
    Rotate(*c, thigh, Keys({{0.0f, 0.0f}, {0.3f, -90.0f}, {0.55f, -60.0f}, {0.8f, -8.0f}, {1.0f, -4.0f}}), {},
           C(thigh == B::LeftUpperLeg ? -6.0f : 6.0f));
  for (B knee : {B::LeftLowerLeg, B::RightLowerLeg})
    Rotate(*c, knee, Keys({{0.0f, 0.0f}, {0.3f, 92.0f}, {0.55f, 70.0f}, {0.8f, 15.0f}, {1.0f, 10.0f}}));
  Rotate(*c, B::Spine, Keys({{0.0f, 0.0f}, {0.3f, 20.0f}, {0.55f, 10.0f}, {1.0f, 0.0f}}));
  Rotate(*c, B::Head, Keys({{0.0f, 0.0f}, {0.6f, 10.0f}, {1.0f, -20.0f}}), Keys({{0.0f, 0.0f}, {1.0f, 40.0f}}));
  // The arms fly forward past the head as it falls.
  for (B arm : {B::LeftUpperArm, B::RightUpperArm})
    Rotate(*c, arm, Keys({{0.0f, 0.0f}, {0.3f, -30.0f}, {0.7f, -150.0f}, {1.0f, -160.0f}}), {},
           C(arm == B::LeftUpperArm ? -25.0f : 25.0f));
  for (B elbow : {B::LeftLowerArm, B::RightLowerArm}) Rotate(*c, elbow, Keys({{0.0f, -10.0f}, {1.0f, -20.0f}}));
  return c;
}

std::shared_ptr<BlendTree> LocomotionBlend() {
  auto tree = BlendTree::Create1D("moveAmount");
  tree->AddChild(Stand(), kIdleThreshold);
  tree->AddChild(WithFootsteps(Moving("RobotWalk", kWalkCycle, kWalkSpeed, Gait{}, 0.0f)), kWalkThreshold);
  tree->AddChild(WithFootsteps(Moving("RobotRun", kRunCycle, kRunSpeed,
                                      Gait{38.0f, 70.0f, 35.0f, 60.0f, 0.12f, 10.0f, 8.0f}, 0.1f)),
                 kRunThreshold);
  tree->AddChild(WithFootsteps(Moving("RobotSprint", kSprintCycle, kSprintSpeed,
                                      Gait{50.0f, 95.0f, 55.0f, 85.0f, 0.16f, 20.0f, 10.0f}, 0.2f)),
                 kSprintThreshold);
  return tree;
}

std::shared_ptr<BlendTree> StrafeBlend() {
  auto tree = BlendTree::Create2D("strafe", "forward");
  tree->AddChild(StrafeIdle(), Vec2(0.0f, 0.0f));
  const Gait step{20.0f, 30.0f, 8.0f, 55.0f, 0.05f, 6.0f, 3.0f};
  tree->AddChild(Moving("RobotStrafeForward", kWalkCycle, kStrafeForwardSpeed, step, 0.08f), Vec2(0.0f, 1.0f));
  Gait back = step;
  back.direction = -1.0f;
  tree->AddChild(Moving("RobotStrafeBack", kWalkCycle, -kStrafeBackSpeed, back, 0.08f), Vec2(0.0f, -1.0f));
  tree->AddChild(SideStep("RobotStrafeLeft", -1.0f), Vec2(-1.0f, 0.0f));
  tree->AddChild(SideStep("RobotStrafeRight", 1.0f), Vec2(1.0f, 0.0f));
  return tree;
}

// The transitions every grounded state shares: into the air, up or down.
void LeaveGround(AnimatorState& state) {
  state.AddTransition(kJump).IfNot("isGrounded").Greater("jump", 0.5f).WithFixedDuration(0.1f);
  // A short miss of the ground ray (a kerb, a bump) is not a fall: only a real drop is.
  state.AddTransition(kFall).IfNot("isGrounded").Less("jump", -2.0f).WithFixedDuration(0.2f);
}

}  // namespace

std::shared_ptr<AnimatorController> BuildRobotAnimatorController() {
  auto controller = AnimatorController::Create("RobotController");
  controller->AddFloat("moveAmount")
      .AddFloat("forward")
      .AddFloat("strafe")
      .AddBool("isStrafing")
      .AddBool("isGrounded")
      .AddFloat("jump")
      .AddFloat("jumpLeg")
      .AddBool("isGliding")
      .AddBool("isDead")
      .AddTrigger("death")
      .AddTrigger("Dead")
      .AddInt("weaponId");

  AnimatorControllerLayer& base = controller->AddLayer(kBaseLayer);
  AnimatorState& idle_state = base.AddState(kIdle, Idle());
  AnimatorState& locomotion = base.AddState(kLocomotion, LocomotionBlend());
  AnimatorState& strafe = base.AddState(kStrafe, StrafeBlend());
  AnimatorState& jump = base.AddState(kJump, Jump());
  AnimatorState& fall = base.AddState(kFall, Fall());
  AnimatorState& glide = base.AddState(kGlide, Glide());
  AnimatorState& land = base.AddState(kLand, Land());
  AnimatorState& death = base.AddState(kDeath, Death());
  base.SetDefaultState(kIdle);

  // Reaching a locomotion state ends whatever one-off action was playing.
  for (AnimatorState* s : {&idle_state, &locomotion, &strafe}) s->AddBehaviour<CancelCustomAction>();

  idle_state.AddTransition(kStrafe).If("isStrafing").If("isGrounded").WithFixedDuration(0.2f);
  idle_state.AddTransition(kLocomotion).Greater("moveAmount", 0.1f).WithFixedDuration(0.2f);
  LeaveGround(idle_state);

  locomotion.AddTransition(kStrafe).If("isStrafing").If("isGrounded").WithFixedDuration(0.2f);
  locomotion.AddTransition(kIdle).Less("moveAmount", 0.05f).WithFixedDuration(0.25f);
  LeaveGround(locomotion);

  strafe.AddTransition(kLocomotion).IfNot("isStrafing").WithFixedDuration(0.2f);
  LeaveGround(strafe);

  jump.AddTransition(kLand).If("isGrounded").WithFixedDuration(0.1f);
  jump.AddTransition(kGlide).If("isGliding").WithFixedDuration(0.3f);
  jump.AddTransition(kFall).IfNot("isGrounded").Less("jump", 0.0f).WithFixedDuration(0.3f);

  fall.AddTransition(kLand).If("isGrounded").WithFixedDuration(0.1f);
  fall.AddTransition(kGlide).If("isGliding").WithFixedDuration(0.3f);

  glide.AddTransition(kLand).If("isGrounded").WithFixedDuration(0.1f);
  glide.AddTransition(kFall).IfNot("isGliding").IfNot("isGrounded").WithFixedDuration(0.3f);

  LeaveGround(land);
  land.AddTransition(kLocomotion).Greater("moveAmount", 0.1f).WithExitTime(0.3f).WithFixedDuration(0.15f);
  land.AddTransition(kIdle).WithExitTime(0.85f).WithFixedDuration(0.2f);

  base.AddAnyStateTransition(kDeath).If("death").WithFixedDuration(0.2f);
  // The gameplay hub's death; the state itself makes the robot dead, so both roads end the same way.
  base.AddAnyStateTransition(kDeath).If("Dead").WithFixedDuration(0.2f);
  death.AddBehaviour<DeathStateCallBack>();
  death.AddTransition(kIdle).IfNot("isDead").WithFixedDuration(0.3f);
  return controller;
}

}  // namespace mc
