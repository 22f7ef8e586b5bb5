// ChangeNpcTarget: a package-driven enemy follows the player's current body when enabled and on form changes.
#include "city/ChangeNpcTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/packages/NpcBehaviour.h"
#include "tests/platform/nav/NavTestWorld.h"

namespace mc {
namespace {

struct RetargetWorld {
  RetargetWorld() {
    t.AddGround();
    robot = &Mark("Robot", {-10.0f, 0.0f, 0.0f});
    car = &Mark("Car", {10.0f, 0.0f, 0.0f});
    gm = &t.world.Create("GameManager").AddComponent<GameManager>();
    gm->ActivePlayer = robot->GetRef();
    NavMeshAgent& agent = t.AddAgent("Boss", {0.0f, 0.0f, 0.0f});
    ai = &agent.Owner().AddComponent<NpcBehaviour>();
    ai->attack_distance = 3.0f;
    ai->attack_target = [this](GameObject& target, int) { hits.push_back(target.Name()); };
  }
  GameObject& Mark(const char* name, const Vec3& at) {
    GameObject& o = t.world.Create(name);
    o.GetTransform().SetPosition(at);
    return o;
  }
  // Runs until the AI lands an attack; the name of what it hit, or "" when nothing was hit in time.
  std::string NextHit(double seconds = 6.0) {
    hits.clear();
    const double end = t.world.engine.GetTime().GameTime() + seconds;
    while (hits.empty() && t.world.engine.GetTime().GameTime() < end) t.world.Step();
    return hits.empty() ? "" : hits.front();
  }

  std::vector<std::string> hits;
  test::NavTestWorld t;
  GameObject* robot = nullptr;
  GameObject* car = nullptr;
  GameManager* gm = nullptr;
  NpcBehaviour* ai = nullptr;
};

TEST(ChangeNpcTargetTest, AimsAtThePlayerWhenEnabledAndFollowsEachFormChange) {
  RetargetWorld w;
  ChangeNpcTarget& change = w.ai->Owner().AddComponent<ChangeNpcTarget>();
  EXPECT_EQ(w.NextHit(), "Robot");

  w.gm->ActivePlayer = w.car->GetRef();
  ChangeNpcTarget::OnNpcTargetChange.Raise();
  EXPECT_EQ(w.NextHit(), "Car");

  // Switched off, it no longer hears form changes.
  change.SetEnabled(false);
  w.gm->ActivePlayer = w.robot->GetRef();
  ChangeNpcTarget::OnNpcTargetChange.Raise();
  EXPECT_EQ(w.NextHit(), "Car");
  EXPECT_TRUE(ChangeNpcTarget::OnNpcTargetChange.Empty());
}

}  // namespace
}  // namespace mc
