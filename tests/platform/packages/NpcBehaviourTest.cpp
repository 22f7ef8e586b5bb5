// The NPC behaviour package's AI on a flat navigation ground: pursuit and paced attacks, keeping away,
// reactions to being hurt, wandering, the off switch, and health with its events.
#include "platform/packages/NpcBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/nav/NavTestWorld.h"

namespace mc::test {
namespace {

// Exercises NpcBehaviour on a flat ground by placing AIs and plain marker objects, stepping the
// world and measuring where the AIs end up. Attacks go to a callback that only records target and
// damage, so nothing loses health through them. Health is tested separately by calling Damage
// directly. Most checks allow a small margin, because movement advances in whole steps.
struct Attack {
  std::string target;
  int damage;
};

class NpcBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override { t.AddGround(); }

  // Puts the behaviour on the same object as its NavMeshAgent, which the roaming test later
  // fetches from there. The callback captures the fixture, so the attacks of several AIs would
  // share one list.
  NpcBehaviour& AddAI(const Vec3& at) {
    NavMeshAgent& agent = t.AddAgent("Npc", at);
    NpcBehaviour& ai = agent.Owner().AddComponent<NpcBehaviour>();
    ai.attack_target = [this](GameObject& target, int damage) { attacks.push_back({target.Name(), damage}); };
    return ai;
  }
  // A mark gets no agent or AI here, so it stays where a test puts it.
  GameObject& AddMark(const std::string& name, const Vec3& at) {
    GameObject& o = t.world.Create(name);
    o.GetTransform().SetPosition(at);
    return o;
  }
  // Flat unit direction from a to b.
  static Vec3 Vector(const GameObject& a, const GameObject& b) {
    Vec3 d = b.GetTransform().Position() - a.GetTransform().Position();
    return Normalized(Vec3(d.x, 0.0f, d.z));
  }
  // Distance on the ground plane; a height difference between an agent and a mark does not count.
  static float Flat(const GameObject& a, const GameObject& b) {
    Vec3 d = a.GetTransform().Position() - b.GetTransform().Position();
    return Length(Vec3(d.x, 0.0f, d.z));
  }
  // Steps the world until done() holds or the given game time has passed. The condition is tested
  // before the limit, so success on the last step still counts, and nothing is stepped if it holds
  // already. Game time must be advancing, or a condition that stays false would loop forever.
  template <class F>
  bool StepUntil(F done, double seconds) {
    const double end = t.world.engine.GetTime().GameTime() + seconds;
    while (!done()) {
      if (t.world.engine.GetTime().GameTime() >= end) return false;
      t.world.Step();
    }
    return true;
  }

  std::vector<Attack> attacks;  // written by the AIs, so declared before the world
  NavTestWorld t;
};

TEST_F(NpcBehaviourTest, AggressiveAIRunsToItsTargetAndAttacksOncePerPause) {
  NpcBehaviour& ai = AddAI({-15.0f, 0.0f, 0.0f});
  GameObject& player = AddMark("Player", {10.0f, 0.0f, 0.0f});
  ai.SetTarget(&player);
  ai.SetWaitBeforeNextAttack(1.0f);
  ai.attack_damage = 25;

  // The AI starts 25 units away, so it has to run most of the way before its first attack.
  ASSERT_TRUE(StepUntil([&] { return !attacks.empty(); }, 10.0));
  EXPECT_LE(Flat(ai.Owner(), player), ai.attack_distance + 0.1f);
  EXPECT_EQ(attacks[0].target, "Player");
  EXPECT_EQ(attacks[0].damage, 25);
  const Vec3 at = ai.GetTransform().Position();
  // The extra 0.01 s keeps the attack due at 3 s from being missed through rounding.
  t.world.StepSeconds(3.01);
  EXPECT_EQ(attacks.size(), 4u);  // at 0, 1, 2 and 3 s
  EXPECT_LT(Distance(ai.GetTransform().Position(), at), 0.3f);
  // A dot product of 0.95 allows the facing to be about 18 degrees off.
  EXPECT_GT(Dot(ai.GetTransform().Forward(), Vector(ai.Owner(), player)), 0.95f);
}

TEST_F(NpcBehaviourTest, ASwitchedOffAIStaysWhereItIsAndDoesNotAttack) {
  NpcBehaviour& ai = AddAI({-15.0f, 0.0f, 0.0f});
  GameObject& player = AddMark("Player", {10.0f, 0.0f, 0.0f});
  ai.SetTarget(&player);
  // Lets the AI get under way, so that switching it off has to halt a moving agent.
  t.world.StepSeconds(1.0);
  ai.SetEnabled(false);
  const Vec3 at = ai.GetTransform().Position();
  t.world.StepSeconds(1.0);
  EXPECT_LT(Distance(ai.GetTransform().Position(), at), 0.01f);

  // Even with the target right beside it.
  player.GetTransform().SetPosition(at + Vec3(1.0f, 0.0f, 0.0f));
  t.world.StepSeconds(2.0);
  // A direct call must respect the switch too, not just the AI's own attack timing.
  ai.DealDamageToTarget();
  EXPECT_TRUE(attacks.empty());

  ai.SetEnabled(true);
  // No new SetTarget here: the target must survive being switched off.
  ASSERT_TRUE(StepUntil([&] { return !attacks.empty(); }, 2.0));
}

TEST_F(NpcBehaviourTest, CautiousAIKeepsAwayFromItsTargetWithoutAttacking) {
  NpcBehaviour& ai = AddAI({0.0f, 0.0f, 0.0f});
  GameObject& player = AddMark("Player", {4.0f, 0.0f, 0.0f});
  ai.SetBehaviour(NpcBehaviourType::Cautious);
  ai.SetTarget(&player);
  t.world.StepSeconds(5.0);
  // It starts 4 units away and must end no nearer than one unit short of its keep-away distance.
  EXPECT_GE(Flat(ai.Owner(), player), ai.keep_away_distance - 1.0f);
  EXPECT_TRUE(attacks.empty());
}

// Hurt by someone who is not its target: a brave AI turns on the attacker, a coward runs from it.
struct ReactionCase {
  // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  NpcConfidence confidence;
  bool fights_back;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
class NpcBehaviourReactionTest : public NpcBehaviourTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(NpcBehaviourReactionTest, HurtByAnAttacker) {
  const ReactionCase& c = GetParam();
  NpcBehaviour& ai = AddAI({0.0f, 0.0f, 0.0f});
  GameObject& attacker = AddMark("Attacker", {6.0f, 0.0f, 0.0f});
  // Cautious and without a target, so any fighting back must come from the hit and the confidence.
  ai.SetBehaviour(NpcBehaviourType::Cautious);
  ai.SetConfidence(c.confidence);
  ai.Damage(10, &attacker);
  t.world.StepSeconds(4.0);
  if (c.fights_back) {
    ASSERT_FALSE(attacks.empty());
    EXPECT_EQ(attacks[0].target, "Attacker");
    EXPECT_LE(Flat(ai.Owner(), attacker), ai.attack_distance + 0.1f);
  } else {
    EXPECT_TRUE(attacks.empty());
    // From 6 units away, the coward must have gained more than 5 further units in 4 seconds.
    EXPECT_GT(Flat(ai.Owner(), attacker), 6.0f + 5.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(NpcBehaviour, NpcBehaviourReactionTest,
                         ::testing::Values(ReactionCase{"Brave", NpcConfidence::Brave, true},
                                           ReactionCase{"Coward", NpcConfidence::Coward, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcBehaviourTest, HealthCountsDownInItsOwnUnitsAndDeathIsRaisedOnceAndStopsIt) {
  NpcBehaviour& ai = AddAI({-15.0f, 0.0f, 0.0f});
  ai.starting_health = 120;
  GameObject& player = AddMark("Player", {10.0f, 0.0f, 0.0f});
  // The starting health is set before this first step, and the current health is read after it.
  t.world.Step();
  int damaged = 0, died = 0;
  // The handlers refer to local counters, so nothing may raise these events after the test body
  // ends.
  ai.DamageEvent.Add([&] { ++damaged; });
  ai.DeathEvent.Add([&] {
    ++died;
    // Health must already be lowered when the death handlers run.
    EXPECT_LE(ai.CurrentHealth(), 0);
  });
  EXPECT_EQ(ai.StartingHealth(), 120);
  EXPECT_EQ(ai.CurrentHealth(), 120);

  ai.Damage(50, &player);
  EXPECT_EQ(ai.CurrentHealth(), 70);
  EXPECT_EQ(damaged, 1);
  EXPECT_EQ(died, 0);
  ai.Damage(100, &player);
  // 70 - 100 = -30: health is not clamped at zero.
  EXPECT_EQ(ai.CurrentHealth(), -30);
  EXPECT_EQ(died, 1);
  ai.Damage(10, &player);
  // A hit on a dead NPC changes nothing: no health is lost and neither event is raised again.
  EXPECT_EQ(ai.CurrentHealth(), -30);
  EXPECT_EQ(damaged, 2);
  EXPECT_EQ(died, 1);

  // The hit made it turn on the player, but it is dead: it stays and never attacks.
  const Vec3 at = ai.GetTransform().Position();
  t.world.StepSeconds(2.0);
  ai.DealDamageToTarget();
  EXPECT_LT(Distance(ai.GetTransform().Position(), at), 0.01f);
  EXPECT_TRUE(attacks.empty());
}

TEST_F(NpcBehaviourTest, RoamingStaysNearHomeAtItsWanderPace) {
  for (NpcWanderAnimation pace : {NpcWanderAnimation::Walk, NpcWanderAnimation::Run}) {
    SCOPED_TRACE(static_cast<int>(pace));
    NpcBehaviour& ai = AddAI({5.0f, 0.0f, 5.0f});
    ai.roam_radius = 6.0f;
    ai.SetWanderAnimation(pace);
    NavMeshAgent& agent = *ai.GetComponent<NavMeshAgent>();
    float travelled = 0.0f, farthest = 0.0f;
    Vec3 last = ai.GetTransform().Position();
    for (int i = 0; i < 4 * 50; ++i) {
      t.world.Step();
      const Vec3 now = ai.GetTransform().Position();
      // Adds up the path step by step, since the distance from start to end would hide a walk that
      // returned home.
      travelled += Distance(now, last);
      farthest = std::max(farthest, Distance(now, Vec3(5.0f, 0.0f, 5.0f)));
      last = now;
    }
    EXPECT_GT(travelled, 2.0f);
    EXPECT_LE(farthest, ai.roam_radius + 0.5f);
    EXPECT_EQ(agent.speed, pace == NpcWanderAnimation::Run ? ai.run_speed : ai.walk_speed);
    // Removes this NPC before the next pace puts another at the same point; ai and agent must not
    // be used after this.
    t.world.engine.Destroy(ai.Owner());
    t.world.Step();
  }
}

TEST_F(NpcBehaviourTest, DestinationWanderWalksUpToTheTargetAndWaitsAtTheEdgeOfItsDistance) {
  NpcBehaviour& ai = AddAI({-15.0f, 0.0f, 0.0f});
  GameObject& player = AddMark("Player", {15.0f, 0.0f, 0.0f});
  ai.SetBehaviour(NpcBehaviourType::Cautious);
  ai.SetWanderType(NpcWanderType::Destination);
  ai.keep_away_distance = 5.0f;
  ai.SetTarget(&player);
  // The gap starts at 30 and must shrink to 7 or less, so the AI needs to average about 2 units
  // per second.
  t.world.StepSeconds(12.0);
  const float gap = Flat(ai.Owner(), player);
  EXPECT_GE(gap, ai.keep_away_distance);
  // With a distance of 5 the AI may stop anywhere from 5 to 5 * 1.2 + 1 = 7 units away.
  EXPECT_LE(gap, ai.keep_away_distance * 1.2f + 1.0f);
  EXPECT_TRUE(attacks.empty());
}

}  // namespace
}  // namespace mc::test
