// Tests of the cut-on-death health: simple and package enemies, one death however many hits land in the
// wait, the return to the roaming pool, and the lifetimes of what a death and a hit leave behind.
#include "city/CutMeshOnDeath.h"

#include <gtest/gtest.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/packages/ShooterHit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "tests/city/WavesTestWorld.h"

namespace mc::test {
namespace {

constexpr int kCounted = 3;  // enemies the spawner counts when a test starts
constexpr float kLifetime = 2.0f;

std::shared_ptr<const Template> Tagged(const char* name, const char* tag, bool hidden = false) {
  return std::make_shared<Template>(Template{name, [tag, hidden](GameObject& root) {
                                               root.SetTag(tag);
                                               if (hidden) root.SetActive(false);
                                             }});
}

// One enemy in the waves world, with its hidden pieces under it. The spawner only counts.
struct CutWorld {
  enum class Kind { Simple, Package, PackageWithoutAI };

  explicit CutWorld(Kind kind, int starting_health = 300) {
    w.spawner->maximumAIToSpawn = 0;
    w.spawner->currentSpawnedAICount = kCounted;
    enemy = &w.world.Create("Droid");
    enemy->SetActive(false);  // wired first, as a template would be
    enemy->SetTag("Enemy");
    enemy->GetTransform().SetPosition({4.0f, 0.0f, 2.0f});
    enemy->GetTransform().SetRotation(Euler(0.0f, 30.0f, 0.0f));
    if (kind == Kind::Package) {
      enemy->AddComponent<NavMeshAgent>();
      ai = &enemy->AddComponent<NpcBehaviour>();
      ai->starting_health = starting_health;
      box = &enemy->AddComponent<BoxCollider>();
    }
    health = &enemy->AddComponent<CutMeshOnDeath>();
    health->isSimpleEnemies = kind == Kind::Simple;  // a package enemy without its AI is a content error
    health->maxHealth = 7.0f;  // replaced before the first frame
    health->CopyLifetime = kLifetime;
    health->enemyEffectParticles = Tagged("HitEffect", "HitEffect");

    pieces = &w.world.Create("Pieces");
    pieces->SetTag("Pieces");
    pieces->GetTransform().SetParent(&enemy->GetTransform(), false);
    pieces->SetActive(false);
    health->objectToCut = pieces->GetRef();
    // A simple enemy leaves shown copies behind; a package enemy gets fresh hidden pieces on reset.
    health->objectToCutTemplate =
        kind == Kind::Simple ? Tagged("CutPieces", "CutCopy") : Tagged("FreshPieces", "Pieces", true);

    canvas = &w.world.Create("HealthCanvas");
    canvas->SetActive(false);
    health->HealthCanvas = canvas->GetRef();
    bar = &w.world.Create("HealthBar").AddComponent<Image>();
    health->HealthBar = RefOf(*bar);
    enemy->SetActive(true);
    w.world.Step();
  }

  int Shown(const char* tag) const { return static_cast<int>(w.world.engine.FindAllWithTag(tag).size()); }
  // Runs the cut's wait and the frame after it.
  void PassTheCut() { w.StepTo(w.Now() + CutMeshOnDeath::kCutDelay + 0.05); }

  WavesWorld w;
  GameObject* enemy = nullptr;
  GameObject* pieces = nullptr;
  GameObject* canvas = nullptr;
  NpcBehaviour* ai = nullptr;
  BoxCollider* box = nullptr;
  CutMeshOnDeath* health = nullptr;
  Image* bar = nullptr;
};

TEST(CutMeshOnDeathTest, ASimpleEnemyLosesEachHitFromAHundredAndIsCutOnceAtZero) {
  struct Case {
    const char* name;
    std::vector<float> hits;
    bool dies;
    float left;  // when it survives
  };
  const std::vector<Case> cases = {{"one bullet", {50.0f}, false, 50.0f},
                                   {"two bullets", {50.0f, 50.0f}, true, 0.0f},
                                   {"a power", {2000.0f}, true, 0.0f},
                                   {"just short", {99.5f}, false, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CutWorld t(CutWorld::Kind::Simple);
    EXPECT_FLOAT_EQ(t.health->maxHealth, 100.0f);
    for (float hit : c.hits) t.health->TakeDamage(hit);
    t.PassTheCut();
    if (!c.dies) {
      EXPECT_FLOAT_EQ(t.health->maxHealth, c.left);
      EXPECT_TRUE(t.enemy->ActiveSelf());
      EXPECT_EQ(t.Shown("CutCopy"), 0);
      EXPECT_EQ(t.w.spawner->currentSpawnedAICount, kCounted);
      continue;
    }
    EXPECT_FALSE(t.enemy->ActiveSelf());
    EXPECT_FLOAT_EQ(t.health->maxHealth, 100.0f);  // ready for its next life
    EXPECT_FALSE(t.health->meshCutted);
    EXPECT_EQ(t.w.spawner->currentSpawnedAICount, kCounted - 1);
    ASSERT_EQ(t.Shown("CutCopy"), 1);
    const Transform& copy = t.w.world.engine.FindWithTag("CutCopy")->GetTransform();
    EXPECT_LT(Distance(copy.Position(), Vec3(4.0f, 0.0f, 2.0f)), 1e-4f);
    EXPECT_LT(Angle(copy.Rotation(), Euler(0.0f, 30.0f, 0.0f)), 0.01f);
    EXPECT_EQ(copy.LocalScale(), Vec3(2.0f));
    EXPECT_EQ(t.pieces->GetTransform().Parent(), nullptr);  // detached from the enemy
  }
}

TEST(CutMeshOnDeathTest, HitsDuringTheWaitDoNotCutTwice) {
  for (auto kind : {CutWorld::Kind::Simple, CutWorld::Kind::Package}) {
    SCOPED_TRACE(kind == CutWorld::Kind::Simple ? "simple" : "package");
    CutWorld t(kind, 100);
    t.w.gm->OnQuest = true;
    t.health->TakeDamage(2000.0f);
    t.w.world.Step();  // inside the 0.1 s wait
    EXPECT_TRUE(t.enemy->ActiveSelf());
    t.health->TakeDamage(2000.0f);
    t.health->ApplyDamage(500.0f, true);
    t.PassTheCut();
    t.w.StepTo(t.w.Now() + 0.5);
    EXPECT_FALSE(t.enemy->ActiveSelf());
    EXPECT_EQ(t.w.spawner->currentSpawnedAICount, kCounted - 1);
    EXPECT_EQ(t.Shown("CutCopy"), kind == CutWorld::Kind::Simple ? 1 : 0);
    EXPECT_EQ(t.w.gm->QuestKillCount, kind == CutWorld::Kind::Package ? 1 : 0);
  }
}

TEST(CutMeshOnDeathTest, WhatADeathAndAHitLeaveBehindIsRemovedAfterItsLifetime) {
  CutWorld t(CutWorld::Kind::Simple);
  ShooterHit hit;
  hit.Position = Vec3(4.0f, 1.2f, 2.5f);
  t.health->OnHit(hit);
  EXPECT_FLOAT_EQ(t.health->maxHealth, 50.0f);
  ASSERT_EQ(t.Shown("HitEffect"), 1);
  EXPECT_EQ(t.w.world.engine.FindWithTag("HitEffect")->GetTransform().Position(), hit.Position);
  t.health->OnHit(hit);
  t.PassTheCut();
  EXPECT_EQ(t.Shown("HitEffect"), 2);
  EXPECT_EQ(t.Shown("CutCopy"), 1);
  EXPECT_FALSE(t.enemy->ActiveSelf());

  t.w.StepTo(t.w.Now() + kLifetime);
  EXPECT_EQ(t.Shown("HitEffect"), 0);
  EXPECT_EQ(t.Shown("CutCopy"), 0);
  EXPECT_EQ(t.w.world.engine.FindObject("CutPieces", true), nullptr);
  EXPECT_EQ(t.w.world.engine.FindObject("HitEffect", true), nullptr);
}

TEST(CutMeshOnDeathTest, APackageEnemyPassesTruncatedDamageToItsAIAndFillsItsBar) {
  CutWorld t(CutWorld::Kind::Package, 300);
  EXPECT_FLOAT_EQ(t.health->maxHealth, 300.0f);
  EXPECT_TRUE(t.canvas->ActiveSelf());  // shown before the first frame
  t.health->TakeDamage(100.9f);
  EXPECT_EQ(t.ai->CurrentHealth(), 200);
  EXPECT_NEAR(t.bar->FillAmount(), 2.0f / 3.0f, 1e-5f);
  t.health->ApplyDamage(50.0f, false);
  EXPECT_EQ(t.ai->CurrentHealth(), 150);
  t.PassTheCut();
  EXPECT_TRUE(t.enemy->ActiveSelf());
  EXPECT_TRUE(t.canvas->ActiveSelf());
  EXPECT_EQ(t.w.spawner->currentSpawnedAICount, kCounted);
}

TEST(CutMeshOnDeathTest, APackageEnemysDeathShowsItsPiecesWhereItFellAndResetsItForThePool) {
  CutWorld t(CutWorld::Kind::Package, 120);
  t.w.gm->OnQuest = true;
  t.box->SetEnabled(false);  // as the ramming strike leaves it
  const Vec3 fell_at = t.enemy->GetTransform().Position();  // on the mesh, where its agent put it
  t.health->TakeDamage(200.0f);
  EXPECT_FALSE(t.canvas->ActiveSelf());
  EXPECT_EQ(t.bar->FillAmount(), 0.0f);
  t.PassTheCut();

  EXPECT_FALSE(t.enemy->ActiveSelf());
  EXPECT_EQ(t.w.gm->QuestKillCount, 1);
  EXPECT_EQ(t.w.spawner->currentSpawnedAICount, kCounted - 1);
  EXPECT_TRUE(t.ai->Enabled());
  EXPECT_TRUE(t.box->Enabled());
  EXPECT_FLOAT_EQ(t.health->maxHealth, 120.0f);
  EXPECT_FALSE(t.health->meshCutted);
  // The old pieces lie where it died; the enemy carries fresh hidden ones for its next death.
  EXPECT_TRUE(t.pieces->ActiveSelf());
  EXPECT_EQ(t.pieces->GetTransform().Parent(), nullptr);
  EXPECT_LT(Distance(t.pieces->GetTransform().Position(), fell_at), 1e-4f);
  GameObject* fresh = t.health->objectToCut.Get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, t.pieces);
  EXPECT_EQ(fresh->GetTransform().Parent(), &t.enemy->GetTransform());
  EXPECT_FALSE(fresh->ActiveSelf());

  const Ref<GameObject> old_pieces = t.pieces->GetRef();
  t.w.StepTo(t.w.Now() + kLifetime);
  EXPECT_FALSE(old_pieces);
  EXPECT_TRUE(t.health->objectToCut);
}

TEST(CutMeshOnDeathTest, APackageEnemyWithoutItsAIIgnoresDamage) {
  CutWorld t(CutWorld::Kind::PackageWithoutAI);
  t.health->TakeDamage(5000.0f);
  t.PassTheCut();
  EXPECT_TRUE(t.enemy->ActiveSelf());
  EXPECT_EQ(t.w.spawner->currentSpawnedAICount, kCounted);
}

}  // namespace
}  // namespace mc::test
