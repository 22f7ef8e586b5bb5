// The guns and powers in the gameplay scene: the run starts with the rifle, a held fire button kills what
// the crosshair is on, the magazine empties and refills, the gun screen pauses and changes the gun, and
// the thunder strikes everything around the robot.
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "combat/AmmoCounter.h"
#include "combat/GunInventory.h"
#include "combat/IHitable.h"
#include "combat/ShowAimTarget.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/runtime/Transform.h"
#include "tests/content/GameplayWorld.h"

namespace mc::test {
namespace {

// Counts ApplyDamage calls and ignores both arguments, so it has no health to run out and `hits`
// is the number of strikes, whatever the gun's damage.
class GunsSceneTarget : public Component, public IHitable {
 public:
  int hits = 0;
  void ApplyDamage(float, bool) override { ++hits; }
};

// A value of another type becomes -99, which fails an equality check with a readable number where
// std::get would throw. That includes the `false` State() returns for an unknown name.
double GunsSceneNumber(const StateValue& v) { return std::holds_alternative<double>(v) ? std::get<double>(v) : -99.0; }

// The "Enemy" tag matches the argument the tests give to the aim and face commands. The engine
// owns the object, so the returned reference is good only while the object exists.
GunsSceneTarget& GunsSceneDummy(GameplayWorld& w, const char* name, Vec3 at) {
  GameObject& o = w.engine().CreateObject(name);
  o.SetTag("Enemy");
  o.GetTransform().SetPosition(at);
  // Raising the centre by 1 m puts the bottom of the 2 m capsule at `at`, so the dummy stands on
  // the ground and is not half sunk in it.
  o.AddComponent<CapsuleCollider>(0.5f, 2.0f).SetCenter({0.0f, 1.0f, 0.0f});
  o.AddComponent<AimTarget>();
  return o.AddComponent<GunsSceneTarget>();
}

TEST(GunsSceneTest, TheRunStartsWithTheRifleAndItsFullMagazine) {
  GameplayWorld w;
  GameManager& gm = w.Start();
  w.world.Step(5);
  EXPECT_EQ(gm.CurrentGun, 2);
  EXPECT_EQ(GunsSceneNumber(w.State("gun")), 2.0);
  EXPECT_EQ(GunsSceneNumber(w.State("ammo")), 30.0);
  EXPECT_FALSE(w.world.log.Contains("no weapon"));
  EXPECT_TRUE(w.Shown("AmmoWindow"));
  EXPECT_TRUE(w.Shown("Crosshair"));
}

TEST(GunsSceneTest, HoldingFireOnATargetHitsItEmptiesTheMagazineAndReloads) {
  GameplayWorld w;
  w.Start();
  // Half a second at 60 frames per second lets the robot settle before its position is used to
  // place the dummy.
  w.world.Step(30);
  const Vec3 at = w.Find("Player")->GetTransform().Position();
  GunsSceneTarget& target = GunsSceneDummy(w, "Dummy", at + Vec3(0.0f, 0.0f, 8.0f));
  w.world.Step(2);
  ASSERT_TRUE(w.Run("aim-nearest", {"Enemy"}));
  w.world.StepSeconds(0.5);
  // The button stays down through the second aim and the whole magazine until it is released
  // below.
  w.engine().Input().SetButton("Fire1", true);
  // Raising the gun brings the camera over the shoulder: the aim is lined up again, as a player would.
  w.world.StepSeconds(0.2);
  ASSERT_TRUE(w.Run("aim-nearest", {"Enemy"}));
  w.world.StepSeconds(1.0);
  // Fire has been held for 1.2 s by now. At 0.3 s a round that is about four shots, so more than
  // two hits leaves room for raising the gun and lining up.
  EXPECT_GT(target.hits, 2);
  EXPECT_LT(GunsSceneNumber(w.State("ammo")), 30.0);
  // Thirty rounds at 0.3 s, then the reload state refills the magazine from the reserve.
  w.world.StepSeconds(9.0);
  w.engine().Input().SetButton("Fire1", false);
  w.world.StepSeconds(1.5);
  // The button was held for about 10.2 s, while thirty rounds take 9 s, so some may have been
  // fired from the refilled magazine. The bound of 28 allows for two of them.
  EXPECT_GE(GunsSceneNumber(w.State("ammo")), 28.0);
  EXPECT_FALSE(w.world.log.Contains("no pool"));
}

TEST(GunsSceneTest, FacingASoldierAtTheRobotsFeetLocksTheGunOnIt) {
  GameplayWorld w;
  w.Start();
  w.world.Step(30);
  const Vec3 at = w.Find("Player")->GetTransform().Position();
  GunsSceneTarget& target = GunsSceneDummy(w, "Dummy", at + Vec3(0.0f, 0.0f, 4.0f));
  w.world.Step(2);
  ASSERT_TRUE(w.Run("face-nearest", {"Enemy"}));
  // The robot is turned once and aim-nearest is not used, so the hits depend on the gun locking on
  // to the close target by itself.
  w.engine().Input().SetButton("Fire1", true);
  w.world.StepSeconds(1.5);
  EXPECT_GT(target.hits, 2);
}

TEST(GunsSceneTest, TheGunScreenPausesAndSelectingChangesTheGun) {
  GameplayWorld w;
  GameManager& gm = w.Start();
  w.world.Step(5);
  w.engine().Input().SetButton("GunScreen", true);
  w.world.Step();
  w.engine().Input().SetButton("GunScreen", false);
  w.world.Step();
  EXPECT_TRUE(w.Shown("InventoryInterface"));
  EXPECT_FLOAT_EQ(w.engine().GetTime().TimeScale(), 0.0f);
  GunInventory* screen = w.Find("InventoryInterface")->GetComponent<GunInventory>();
  ASSERT_NE(screen, nullptr);
  // Ten steps are more than enough to pass the end, so the index must stop at 4 and not wrap
  // round.
  for (int i = 0; i < 10; ++i) screen->NextItem();  // stops on the last gun
  EXPECT_EQ(screen->Index(), 4);
  screen->SelectGun();
  // Frames still run at time scale 0, so this step works although the game is paused.
  w.world.Step();
  EXPECT_FALSE(w.Shown("InventoryInterface"));
  EXPECT_FLOAT_EQ(w.engine().GetTime().TimeScale(), 1.0f);
  EXPECT_EQ(gm.CurrentGun, 4);
  EXPECT_EQ(GunsSceneNumber(w.State("gun")), 4.0);
  // The ammo counter's index is one below the gun's here: gun 4 is weapon 3. The two numbers are
  // not interchangeable.
  EXPECT_EQ(AmmoCounter::Instance->SelectedWeapon, 3);
  EXPECT_TRUE(w.world.log.Contains("Current Gun Index is 4"));
}

TEST(GunsSceneTest, ThunderStrikesEveryoneAroundTheRobotOnce) {
  GameplayWorld w;
  w.Start();
  w.world.Step(30);
  const Vec3 at = w.Find("Player")->GetTransform().Position();
  std::vector<GunsSceneTarget*> near;
  // The x offsets are -9, -3, 3 and 9 with z at 6, so the dummies stand about 6.7 or 10.8 m away,
  // against 40 m for the far one.
  for (int i = 0; i < 4; ++i)
    near.push_back(&GunsSceneDummy(w, "Near", at + Vec3(-9.0f + 6.0f * i, 0.0f, 6.0f)));
  GunsSceneTarget& far = GunsSceneDummy(w, "Far", at + Vec3(0.0f, 0.0f, 40.0f));
  w.world.Step(2);
  w.engine().Input().SetButton("ThunderAttack", true);
  // One frame with the button down is a single press; the power must then carry on without it.
  w.world.Step();
  w.engine().Input().SetButton("ThunderAttack", false);
  w.world.StepSeconds(0.5);
  const StateValue powers = w.State("powers");
  // The type is asserted first because std::get would throw on any other alternative.
  ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(powers));
  EXPECT_EQ(std::get<std::vector<std::string>>(powers), std::vector<std::string>{"ThunderAttack"});
  w.world.StepSeconds(2.5);
  // Exactly one hit: the power stays active over many frames and must not strike the same target
  // again.
  for (GunsSceneTarget* t : near) EXPECT_EQ(t->hits, 1);
  EXPECT_EQ(far.hits, 0);
  EXPECT_TRUE(std::get<std::vector<std::string>>(w.State("powers")).empty());
}

}  // namespace
}  // namespace mc::test
