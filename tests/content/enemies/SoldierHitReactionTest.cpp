// A struck soldier shows it: a spark on its chest on the player's side and a flinch while it still stands;
// its rag-doll falls away from the player.
#include "content/enemies/SoldierHitReaction.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "tests/city/SoldierWorld.h"

namespace mc {
namespace {

std::vector<GameObject*> SoldierHitSparkObjects(test::SoldierWorld& w) {
  std::vector<GameObject*> out;
  for (ParticleSystem* p : w.game.engine().FindAll<ParticleSystem>())
    if (p->Owner().Name() == "SoldierHitSpark") out.push_back(&p->Owner());
  return out;
}
int SoldierHitSparks(test::SoldierWorld& w) { return static_cast<int>(SoldierHitSparkObjects(w).size()); }

TEST(SoldierHitReactionTest, ABlowSparksOnTheChestTowardThePlayerAndTheSoldierFlinchesUntilItFalls) {
  test::SoldierWorld w;
  // Out of the soldier's range, so it stands idle and its health is all that changes.
  GameObject& soldier = w.Spawn({0.0f, 0.0f, 20.0f});
  test::SoldierWorld::AI(soldier).SetEnabled(false);
  w.StepSeconds(0.5);
  ASSERT_EQ(SoldierHitSparks(w), 0);

  test::SoldierWorld::Health(soldier).DealDamage(50);
  w.Step(2);
  const std::vector<GameObject*> sparks = SoldierHitSparkObjects(w);
  ASSERT_EQ(sparks.size(), 1u);
  const Vec3 at = sparks[0]->GetTransform().Position();
  EXPECT_NEAR(at.y - soldier.GetTransform().Position().y, SoldierHitReaction::kSparkHeight, 0.05f);
  EXPECT_LT(at.z, 20.0f);  // on the player's side of the body
  w.StepSeconds(0.1);
  EXPECT_TRUE(soldier.GetComponent<Animator>()->GetCurrentStateInfo(0).IsName("Flinch") ||
              soldier.GetComponent<Animator>()->GetNextStateInfo(0).IsName("Flinch"));

  // The killing blow still sparks; the parts of the doll fly away from the player (toward +z), even when
  // the soldier had turned its back on it.
  soldier.GetTransform().SetRotation(LookRotation(Vec3(0.0f, 0.0f, 1.0f)));
  test::SoldierWorld::Health(soldier).DealDamage(1000);
  w.Step(3);
  EXPECT_GE(SoldierHitSparks(w), 1);
  w.StepSeconds(0.3);
  for (RigidBody* part : soldier.GetComponentsInChildren<RigidBody>()) {
    if (part->Owner().Name().rfind("Doll", 0) != 0) continue;
    EXPECT_GT(part->GetTransform().Position().z, 20.2f) << part->Owner().Name();
  }
}

}  // namespace
}  // namespace mc
