// Pedestrians of the city in the real gameplay scene: standing and turning back, the bump, the two deaths
// and the one-time hostile turn.
#include <gtest/gtest.h>

#include "city/EnemyAIPre.h"
#include "combat/CharacterHitDetector.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "tests/city/CityLifeTestWorld.h"

namespace mc::test {
namespace {

// Prefers the first solid collider, so the bump handlers receive the robot's body and not one of
// its trigger volumes. If there are only triggers it returns the first of them; a player without a
// collider is not handled.
Collider& CivilianTestPlayerVolume(GameObject& player) {
  for (Collider* c : player.GetComponentsInChildren<Collider>())
    if (!c->IsTrigger()) return *c;
  return *player.GetComponentInChildren<Collider>();
}

// The robot stands on the street itself, 30 m ahead of the walker's start, so the pedestrian must
// find it by walking up to it. Both phases are then counted in single frames from the moment Stop
// is raised.
TEST(CivilianTest, APedestrianFacedByTheRobotStandsNineFramesThenTurnsBackAndIgnoresItForTen) {
  CityLifeTestWorld w;
  w.PutPlayer({10.0f, 0.0f, 10.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& walker = w.Place(*PedestrianTemplates()[0], *streets[0]);  // walks +x, toward the robot
  HumanAI& mind = CityLifeTestWorld::Mind(walker);
  int frame = 0;
  ASSERT_TRUE(w.StepUntil([&] { return mind.Stop; }, 30.0));
  EXPECT_TRUE(CityLifeTestWorld::Mover(walker).HurdleAhead);
  const Vec3 stood = walker.GetTransform().Position();
  auto* navigator = walker.GetComponent<WayPointNavigator>();
  // The limit of 30 makes a pedestrian that never turns fail the count below instead of hanging
  // the test.
  while (navigator->Direction == 0 && frame < 30) {
    w.Step();
    ++frame;
  }
  EXPECT_EQ(frame, 9) << "standing frames before turning back";
  EXPECT_EQ(navigator->Direction, 1);
  // Turn marks the period in which the robot is ignored; the second loop measures how long it
  // lasts.
  EXPECT_TRUE(mind.Turn);
  EXPECT_LT(Length(walker.GetTransform().Position() - stood), 0.01f) << "it stood still meanwhile";
  // Walking back now; the near check is paused for ten frames, after which the robot stops it again.
  int ignoring = 0;
  while (mind.Turn && ignoring < 30) {
    w.Step();
    ++ignoring;
  }
  EXPECT_EQ(ignoring, 10);
  EXPECT_GT(Length(walker.GetTransform().Position() - stood), 0.05f);
}

TEST(CivilianTest, ABumpKnocksAPedestrianOverOncePerHundredTwentyFrames) {
  CityLifeTestWorld w;
  w.PutPlayer({10.0f, 0.0f, 10.0f});
  // The street is at z = 30 here, 20 m away from the robot's line, so no real encounter starts a
  // reaction before the handler is called.
  const auto streets = w.Street(-20.0f, 20.0f, 30.0f);
  GameObject& walker = w.Place(*PedestrianTemplates()[1], *streets[0]);
  w.Step();
  auto& bump = *walker.GetComponent<CharacterHitDetector>();
  HumanAI& mind = CityLifeTestWorld::Mind(walker);
  Animator& animator = *walker.GetComponent<Animator>();
  // The robot ahead of it (its front face is nearer): it falls backwards.
  w.PutPlayer(walker.GetTransform().Position() + walker.GetTransform().Forward() * 1.0f);
  Collider& touch = CivilianTestPlayerVolume(w.player);
  bump.OnTriggerEnter(touch);
  EXPECT_TRUE(mind.Hit);
  EXPECT_TRUE(animator.GetBool("FallBack"));
  EXPECT_FALSE(animator.GetBool("FallFront"));
  w.Step(60);
  bump.OnTriggerEnter(touch);  // ignored: the first reaction still runs
  // A bump that restarted the reaction would have put the counter back; 60 shows that the first
  // one is still being counted.
  EXPECT_EQ(bump.AnimationFrameCounter, 60);
  // 60 + 59 = 119 frames leave it down, and the single step after that reaches 120 and clears both
  // Hit and Once.
  w.Step(59);
  EXPECT_TRUE(mind.Hit);
  w.Step();
  EXPECT_FALSE(mind.Hit);
  EXPECT_FALSE(bump.Once);
  // From behind, the next bump throws it on its face.
  w.PutPlayer(walker.GetTransform().Position() - walker.GetTransform().Forward() * 1.0f);
  // The bump is accepted again only because Once was cleared; the side is judged from where the
  // robot stands now, not from the earlier fall.
  bump.OnTriggerEnter(touch);
  EXPECT_TRUE(animator.GetBool("FallFront"));
}

TEST(CivilianTest, ANormalDeathLeavesAPickupAndAKickDeathOnlyThrowsTheRagDollBothCountAsLost) {
  struct Case {
    bool kick;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    CityLifeTestWorld w;
    // The pickup starts hidden and is handed to the game manager, so finding it active later means
    // that the death placed it.
    GameObject& pickup = w.game.engine().CreateObject("HealthPickUp");
    pickup.SetActive(false);
    w.gm.HealthPickUpObject = pickup.GetRef();
    // Taken before the death to show that killing a civilian brings neither coins nor experience.
    const int coins = w.gm.Coins, xp = w.gm.XP;
    w.PutPlayer({0.0f, 0.0f, -10.0f});
    const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
    GameObject& walker = w.Place(*PedestrianTemplates()[2], *streets[2]);
    w.Step(2);
    CivilianHealth& health = CityLifeTestWorld::Civilian(walker);
    const Vec3 at = walker.GetTransform().Position();
    if (c.kick) {
      health.DieFromExternalForce({1.0f, 0.5f, 0.0f}, 10.0f);
    } else {
      health.ApplyDamage(150.0f, false);
      // The first 150 already kills. The repeat checks that a dead civilian is not reported to the
      // spawner again, which would make TrafficLoss 2.
      health.ApplyDamage(150.0f, false);  // dead already: nothing more
    }
    EXPECT_TRUE(health.IsDead);
    EXPECT_EQ(w.spawner().TrafficLoss, 1) << (c.kick ? "kick" : "normal");
    EXPECT_EQ(w.gm.Coins, coins);
    EXPECT_EQ(w.gm.XP, xp);
    EXPECT_FALSE(health.CharacterRenderer.Get()->ActiveSelf());
    EXPECT_EQ(pickup.ActiveSelf(), !c.kick);
    if (!c.kick) {
      EXPECT_LT(Length(pickup.GetTransform().Position() - at), 0.01f);
    }
    // The two dolls exclude each other: a normal death shows DeathDoll, a kick shows BodyDouble.
    EXPECT_EQ(health.DeathDoll.Get()->ActiveSelf(), !c.kick);
    EXPECT_EQ(health.BodyDouble.Get()->ActiveSelf(), c.kick);
    if (c.kick) {
      w.Step(10);
      // Movement is read from the first child of BodyDouble, as the physics may carry the bodies
      // away while their parent stays behind.
      GameObject& thrown = health.BodyDouble.Get()->GetTransform().Children().front()->Owner();
      EXPECT_GT(thrown.GetTransform().Position().x - at.x, 0.5f) << "the rag-doll flies along the kick";
    }
  }
}

// Follows one walker through bump, death and reset. The hostile turn uses up HostileBehaviour, so
// the same bump after the reset takes the ordinary knock-over path.
TEST(CivilianTest, AHostilePedestrianTurnsSoldierOnceAndWalksAgainAfterItsReset) {
  CityLifeTestWorld w;
  w.PutPlayer({0.0f, 0.0f, -10.0f});
  const auto streets = w.Street(-20.0f, 20.0f, 10.0f);
  GameObject& walker = w.Place(*HostilePedestrianTemplate(), *streets[2]);
  w.Step(2);
  HumanAI& mind = CityLifeTestWorld::Mind(walker);
  EnemyAIPre& soldier = *walker.GetComponent<EnemyAIPre>();
  ASSERT_TRUE(mind.HostileBehaviour);
  EXPECT_FALSE(soldier.Gun.Get()->ActiveSelf()) << "holstered while it walks";
  auto& bump = *walker.GetComponent<CharacterHitDetector>();
  bump.OnTriggerEnter(CivilianTestPlayerVolume(w.player));
  EXPECT_TRUE(mind.OnVengence);
  EXPECT_TRUE(soldier.Enabled());
  EXPECT_TRUE(soldier.Gun.Get()->ActiveSelf());
  EXPECT_FALSE(walker.GetComponent<WayPointNavigator>()->Enabled());
  // The mind sits on an object of its own, which is deactivated and not destroyed, so the
  // reference stays usable for the checks after the reset.
  EXPECT_FALSE(mind.Owner().ActiveSelf());

  CivilianHealth& health = CityLifeTestWorld::Civilian(walker);
  // Death must also end the soldier role; otherwise the reset walker would return with its gun
  // drawn and two behaviours steering it.
  health.DealDamage(200);
  EXPECT_FALSE(soldier.Enabled());
  EXPECT_FALSE(soldier.Gun.Get()->ActiveSelf());
  health.Reset();
  w.Step();
  EXPECT_FALSE(mind.HostileBehaviour) << "never hostile again";
  EXPECT_FALSE(mind.OnVengence);
  EXPECT_TRUE(walker.GetComponent<WayPointNavigator>()->Enabled());
  bump.OnTriggerEnter(CivilianTestPlayerVolume(w.player));
  EXPECT_FALSE(mind.OnVengence);
  EXPECT_TRUE(mind.Hit) << "just knocked over this time";
}

}  // namespace
}  // namespace mc::test
