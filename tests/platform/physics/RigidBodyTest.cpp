// Bodies: force modes, large pushes, kinematic bodies, constraints, gravity, teleports, sleep, the floor.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

// False if any component is NaN or infinite.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Each mode gets a fresh world with gravity off and the ball at rest, so its x velocity comes from
// the single push alone.
TEST(RigidBody, ForceModesChangeVelocityByTheirOwnRule) {
  struct Case {
    ForceMode mode;
    float expected_dv;  // for 10 units along x on a 2 kg body, after one step
  };
  // With a 0.02 s step these come to 0.1, 0.2, 5 and 10 m/s: Force and Impulse divide by the mass,
  // while Force and Acceleration scale with the step.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * Time::kFixedStep},
      {ForceMode::Acceleration, 10.0f * Time::kFixedStep},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PhysicsHarness h;
    RigidBody& body = h.Body(h.Sphere("Ball", Vec3(0), 0.5f), 2.0f, false);
    h.Step();
    body.AddForce(Vec3(10, 0, 0), c.mode);
    h.Step();
    EXPECT_NEAR(body.Velocity().x, c.expected_dv, 1e-4f);
    h.Step();  // forces last one step; velocity changes are kept
    EXPECT_NEAR(body.Velocity().x, c.expected_dv, 1e-4f);
  }
}

TEST(RigidBody, TorqueAndExplosionTurnAndPush) {
  PhysicsHarness h;
  RigidBody& spinner = h.Body(h.Box("Spinner", Vec3(0), Vec3(1)), 1.0f, false);
  RigidBody& near = h.Body(h.Sphere("Near", Vec3(20, 0, 0), 0.5f), 1.0f, false);
  RigidBody& far = h.Body(h.Sphere("Far", Vec3(40, 0, 0), 0.5f), 1.0f, false);
  h.Step();
  spinner.AddTorque(Vec3(0, 0.1f, 0), ForceMode::Impulse);
  // Read without a step, so an impulse must act at once. A 1 kg unit cube has inertia 1/6, which
  // turns 0.1 into about 0.6 rad/s.
  EXPECT_GT(spinner.AngularVelocity().y, 0.5f);
  spinner.AddTorque(Vec3(0, 1000, 0), ForceMode::VelocityChange);
  h.Step();
  // The 1000 rad/s request is checked against the cap after a step; the next line makes sure the
  // spin is held near the cap and not lost.
  EXPECT_LE(Length(spinner.AngularVelocity()), RigidBody::kDefaultMaxAngularVelocity + 1e-4f);
  EXPECT_GT(Length(spinner.AngularVelocity()), 0.99f * RigidBody::kDefaultMaxAngularVelocity);

  // Near is 2 m from the centre and inside the 10 m radius, Far is 22 m away and must get exactly
  // nothing. Near is level with the centre, so any vertical speed comes from the modifier of 3.
  near.AddExplosionForce(1000.0f, Vec3(18, 0, 0), 10.0f, 3.0f, ForceMode::Impulse);
  far.AddExplosionForce(1000.0f, Vec3(18, 0, 0), 10.0f, 3.0f, ForceMode::Impulse);
  EXPECT_GT(near.Velocity().x, 0.0f);
  EXPECT_GT(near.Velocity().y, 0.0f);  // the upward modifier lifts
  EXPECT_EQ(far.Velocity(), Vec3(0));
}

// The game pushes bodies of tens to hundreds of kilograms with up to 1.5 MN.
TEST(RigidBody, HugePushesNeitherExplodeNorTunnelThroughTheGround) {
  struct Case {
    const char* name;
    Vec3 push;
    ForceMode mode;
    float mass;
    int steps;     // steps the push is repeated
    bool settles;  // ends at rest on the ground (a sideways push slides it off the edge)
  };
  // Uncapped, the single impulse would give 1500000 / 100 = 15000 m/s, or 300 m in one 0.02 s
  // step, against a slab 1 m thick.
  const Case cases[] = {
      {"downward force every step", Vec3(0, -1500000, 0), ForceMode::Force, 100.0f, 50, true},
      {"downward impulse once", Vec3(0, -1500000, 0), ForceMode::Impulse, 100.0f, 1, true},
      {"sideways and down", Vec3(1500000, -1500000, 750000), ForceMode::Force, 100.0f, 20, false},
      {"75 kN on a light body", Vec3(0, -75000, 0), ForceMode::Force, 20.0f, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsHarness h;
    h.Box("Ground", Vec3(0, -0.5f, 0), Vec3(1000, 1, 1000));
    GameObject& crate = h.Box("Crate", Vec3(0, 1, 0), Vec3(1));
    RigidBody& body = h.Body(crate, c.mass);
    h.Step();
    for (int step = 0; step < 400; ++step) {
      // After the last push the loop runs on to 400 steps, so the crate has time to come to rest.
      if (step < c.steps) body.AddForce(c.push, c.mode);
      h.Step();
      const Vec3 p = crate.GetTransform().Position();
      ASSERT_TRUE(Finite(p)) << "step " << step;
      ASSERT_TRUE(Finite(body.Velocity())) << "step " << step;
      // The slab ends at 500 m. Past 499 m the crate may rightly drop below y = 0, so the
      // tunnelling check is dropped there.
      const bool over_ground = std::fabs(p.x) < 499.0f && std::fabs(p.z) < 499.0f;
      ASSERT_TRUE(p.y > 0.0f || !over_ground) << "tunnelled at step " << step;
      // The margin allows one step of gravity, about 0.2 m/s, on top of the speed cap.
      ASSERT_LE(Length(body.Velocity()), body.MaxLinearVelocity() + 9.81f * Time::kFixedStep + 1e-3f);
    }
    if (c.settles) {
      EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.1f);
    }
  }
}

// Three stages share one post and ball: a hit on the resting post, the post swept into the ball,
// then the post turned dynamic. Each stage starts from the state the last one left.
TEST(RigidBody, AKinematicBodyStaysPutWhenHitAndPushesWhenMoved) {
  PhysicsHarness h;
  GameObject& post = h.Box("Post", Vec3(0, 1, 0), Vec3(1, 2, 1));
  RigidBody& kinematic = h.Body(post, 1.0f, true, true);
  GameObject& ball = h.Sphere("Ball", Vec3(-5, 1, 0), 0.5f);
  RigidBody& body = h.Body(ball, 50.0f, false);
  h.Step();
  body.SetVelocity(Vec3(20, 0, 0));
  // A kinematic body ignores forces, so even this impulse must leave its position and velocity
  // exactly unchanged.
  kinematic.AddForce(Vec3(1e6f, 0, 0), ForceMode::Impulse);
  h.Step(50);
  EXPECT_EQ(post.GetTransform().Position(), Vec3(0, 1, 0));
  EXPECT_EQ(kinematic.Velocity(), Vec3(0));
  // Touching the post's face at x = -0.5 puts the ball's centre at -1; the bound leaves 0.1 m for
  // penetration. At 20 m/s the ball gets there in about 10 of the 50 steps.
  EXPECT_LT(ball.GetTransform().Position().x, -0.9f);  // bounced off or stopped, never through
  EXPECT_LE(body.Velocity().x, 0.5f);

  // Moving it by MovePosition sweeps it into the ball, which is pushed along.
  body.SetVelocity(Vec3(0));
  // The ball's near side is at 0.7 and the post's face at 0.5, so the sweep first closes a gap of
  // 0.2 m.
  ball.GetTransform().SetPosition(Vec3(1.2f, 1, 0));
  h.Step();
  for (int i = 1; i <= 10; ++i) {
    kinematic.MovePosition(Vec3(0.1f * static_cast<float>(i), 1, 0));
    h.Step();
  }
  EXPECT_NEAR(post.GetTransform().Position().x, 1.0f, 1e-5f);
  // The post's face ends at 1.5, so a ball pushed ahead of it has its centre near 2.0 or beyond.
  EXPECT_GT(ball.GetTransform().Position().x, 1.9f);
  EXPECT_GT(body.Velocity().x, 1.0f);

  // Made dynamic, it takes a velocity at once (as a kicked character does).
  kinematic.SetKinematic(false);
  // The post was created with gravity on and this scene has no ground, so it would start to fall
  // once dynamic.
  kinematic.SetUseGravity(false);
  kinematic.SetVelocity(Vec3(0, 0, 3));
  h.Step(10);
  // 10 steps of 0.02 s at 3 m/s make 0.6 m.
  EXPECT_NEAR(post.GetTransform().Position().z, 0.6f, 0.05f);
}

TEST(RigidBody, ConstraintsHoldFrozenAxesUntilReleased) {
  PhysicsHarness h;
  h.Ground();
  GameObject& upright = h.Box("Upright", Vec3(0, 3, 0), Vec3(1, 2, 1));
  RigidBody& turning = h.Body(upright, 10.0f);
  turning.SetConstraints(BodyConstraints::FreezeRotation);
  GameObject& hanging = h.Box("Hanging", Vec3(0, 3, 10), Vec3(1));
  RigidBody& held = h.Body(hanging, 10.0f);
  // Flags combine with |. Movement along x stays free, which the sideways push below relies on.
  held.SetConstraints(BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotationX);
  h.Step();
  // The point is 1 m above the centre and 0.5 m off it in z, so without the constraint this push
  // would both tip and twist the box. It still gives 40 / 10 = 4 m/s along x.
  turning.AddForceAtPosition(Vec3(40, 0, 0), Vec3(0, 4, 0.5f), ForceMode::Impulse);
  held.AddForce(Vec3(1, -100, 0), ForceMode::VelocityChange);
  held.AddTorque(Vec3(50, 0, 0), ForceMode::VelocityChange);
  h.Step(100);
  EXPECT_LT(Angle(upright.GetTransform().Rotation(), kIdentity), 0.01f);
  EXPECT_GT(upright.GetTransform().Position().x, 1.0f);  // pushed, not turned
  EXPECT_FLOAT_EQ(hanging.GetTransform().Position().y, 3.0f);
  EXPECT_GT(hanging.GetTransform().Position().x, 1.0f);
  EXPECT_NEAR(held.AngularVelocity().x, 0.0f, 1e-6f);

  // Once released, the box falls from y = 3 and rests at half its height, 0.5.
  held.SetConstraints(BodyConstraints::None);
  h.Step(100);
  EXPECT_NEAR(hanging.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST(RigidBody, GravitySwitchesPerBodyAndForTheWorld) {
  PhysicsHarness h;
  GameObject& floating = h.Sphere("Floating", Vec3(0, 10, 0), 0.5f);
  RigidBody& body = h.Body(floating, 1.0f, false);
  h.Step(50);
  EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 10.0f);
  EXPECT_EQ(body.Velocity(), Vec3(0));

  body.SetUseGravity(true);
  h.Step(50);
  // 50 steps make one second, so the speed equals the acceleration.
  EXPECT_NEAR(body.Velocity().y, -9.81f, 0.05f);

  h.physics.SetGravity(Vec3(0, 9.81f, 0));
  // Clearing the old fall speed matters: otherwise a second of upward gravity would merely cancel
  // it to about zero.
  body.SetVelocity(Vec3(0));
  h.Step(50);
  EXPECT_NEAR(body.Velocity().y, 9.81f, 0.05f);
}

// The robot has no volume of its own; the Torso child supplies it and must follow the body through
// the teleport.
TEST(RigidBody, WritingTheTransformTeleportsTheBodyAndItsVolumes) {
  PhysicsHarness h;
  h.Ground();
  GameObject& robot = h.Object("Robot", Vec3(0, 1, 0));
  RigidBody& body = h.Body(robot, 80.0f);
  h.Box("Torso", Vec3(0, 1, 0), Vec3(1, 2, 1), 3, false, &robot.GetTransform());
  h.Step(20);
  const Vec3 rested = robot.GetTransform().Position();
  EXPECT_NEAR(rested.y, 1.0f, 0.05f);

  robot.GetTransform().SetPosition(Vec3(5, 10, 0));
  body.SetVelocity(Vec3(0));
  // A query right after the write sees the new pose once transforms are pushed.
  h.physics.SyncTransforms();
  RaycastHit hit;
  // Mask bit 3 picks the torso's layer and leaves out the ground. The torso is 2 m tall and
  // centred on the robot at y = 10, so its top is at 11.
  ASSERT_TRUE(h.physics.Raycast(Vec3(5, 20, 0), Vec3(0, -1, 0), hit, 100, 1u << 3));
  EXPECT_NEAR(hit.point.y, 11.0f, 0.01f);
  h.Step();
  EXPECT_NEAR(robot.GetTransform().Position().x, 5.0f, 1e-4f);
  // One step of falling is about 0.004 m, so the tolerance admits that but not a return to the old
  // pose.
  EXPECT_NEAR(robot.GetTransform().Position().y, 10.0f, 0.01f);
  // The 9 m drop takes about 1.4 s, or 68 of these steps.
  h.Step(100);
  EXPECT_NEAR(robot.GetTransform().Position().y, 1.0f, 0.05f);  // fell from the new place
  EXPECT_NEAR(robot.GetTransform().Position().x, 5.0f, 0.01f);
}

TEST(RigidBody, SleepHoldsABodyUntilWokenAndAPushWakesIt) {
  PhysicsHarness h;
  GameObject& ball = h.Sphere("Ball", Vec3(0, 10, 0), 0.5f);
  RigidBody& body = h.Body(ball);
  h.Step();
  body.Sleep();
  h.Step(20);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_NEAR(ball.GetTransform().Position().y, 10.0f, 0.01f);
  body.WakeUp();
  h.Step(20);
  EXPECT_FALSE(body.IsSleeping());
  // Awake for 0.4 s, the ball falls about 0.8 m.
  EXPECT_LT(ball.GetTransform().Position().y, 9.5f);
  body.Sleep();
  body.AddForce(Vec3(0, 1, 0), ForceMode::Impulse);
  // Checked without a step: the push itself wakes the body.
  EXPECT_FALSE(body.IsSleeping());
}

TEST(RigidBody, ABodyBelowTheFloorIsStoppedAndReportedOnce) {
  PhysicsHarness h;
  h.physics.SetFloorHeight(-5.0f);
  int reports = 0;
  h.physics.BodyFellBelowFloor.Add([&](RigidBody&) { ++reports; });
  GameObject& ball = h.Sphere("Ball", Vec3(0, 0, 0), 0.5f);
  RigidBody& body = h.Body(ball);
  h.Step(150);
  // The 5 m fall lasts about 50 steps, so some 100 more pass with the ball below the floor and
  // must add no second report.
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(h.world.log.Count("fell below the world floor"), 1);
  const float stopped_at = ball.GetTransform().Position().y;
  EXPECT_LT(stopped_at, -5.0f);
  // At about 10 m/s the ball covers 0.2 m per step, so it stops shortly below the floor and not
  // exactly on it.
  EXPECT_GT(stopped_at, -6.0f);
  EXPECT_EQ(body.Velocity(), Vec3(0));

  ball.GetTransform().SetPosition(Vec3(0, 0, 0));
  h.Step(10);
  EXPECT_LT(ball.GetTransform().Position().y, -0.1f);  // simulated again after the teleport
}

TEST(RigidBody, SettingsSurviveBeingHiddenAndVelocityStartsAtRest) {
  PhysicsHarness h;
  GameObject& ball = h.Sphere("Ball", Vec3(0, 0, 0), 0.5f);
  RigidBody& body = h.Body(ball, 5.0f, false);
  body.SetVelocity(Vec3(3, 0, 0));
  h.Step();
  ball.SetActive(false);
  // Hiding the object takes its body out at once, with no step needed.
  EXPECT_EQ(h.physics.BodyCount(), 0);
  ball.SetActive(true);
  h.Step(10);
  EXPECT_EQ(h.physics.BodyCount(), 1);
  // Coming back, the body forgets its 3 m/s but keeps its mass and gravity setting. With gravity
  // off, nothing else could change the velocity in these 10 steps.
  EXPECT_EQ(body.Velocity(), Vec3(0));
  EXPECT_FALSE(body.UseGravity());
  EXPECT_FLOAT_EQ(body.Mass(), 5.0f);
}

}  // namespace
}  // namespace mc::test
