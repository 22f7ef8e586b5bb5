// CharacterInventory: cycling through fists and three weapons, hiding the weapon in hand, and the equip
// notices it raises.
#include "character/CharacterInventory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/Weapon.h"
#include "core/EventManager.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// The equip event is static and outlives each test, and its listener captures this fixture. The
// listeners are cleared before subscribing, so none from elsewhere interfere, and again in the
// destructor, whose body runs while the equipped list still exists.
class CharacterInventoryTest : public ::testing::Test {
 protected:
  CharacterInventoryTest() {
    KVL::EventManager::ClearAll();
    KVL::EventManager::onEquipWeaponEvent.Add([this](Weapon* w) { equipped.push_back(w); });
    GameObject& robot = world.Create("Robot");
    inventory = &robot.AddComponent<CharacterInventory>();
    // Both lists are filled in the same order, so slot i of the inventory is weapons[i] in the
    // expectations.
    for (int i = 0; i < 3; ++i) {
      GameObject& o = world.engine.CreateObject("Weapon" + std::to_string(i), &robot.GetTransform());
      weapons.push_back(&o.AddComponent<Weapon>());
      inventory->weapons.push_back(RefOf(*weapons.back()));
    }
  }
  ~CharacterInventoryTest() override { KVL::EventManager::ClearAll(); }

  std::vector<Weapon*> equipped;  // payloads of the equip notice, in order
  test::HeadlessWorld world;
  CharacterInventory* inventory = nullptr;
  std::vector<Weapon*> weapons;
};

TEST_F(CharacterInventoryTest, NextWeponCyclesFromFistsThroughEveryWeaponBackToFists) {
  ASSERT_EQ(inventory->currentIndex, -1);
  // The index runs -1, 0, 1, 2 and back to -1. A null payload in the notice stands for fists.
  for (int i = 0; i < 4; ++i) inventory->NextWepon();
  EXPECT_EQ(equipped, (std::vector<Weapon*>{weapons[0], weapons[1], weapons[2], nullptr}));
  EXPECT_EQ(inventory->currentIndex, -1);
  EXPECT_EQ(inventory->currentWeapon.Get(), nullptr);
}

TEST_F(CharacterInventoryTest, NextWeponFromTheLastWeaponEquipsFistsAndHidesIt) {
  // The index is set by hand because OnEquipWeapon does not move it. Without this line NextWepon
  // would start from -1 and pick the first weapon.
  inventory->currentIndex = 2;
  inventory->OnEquipWeapon(2);
  ASSERT_EQ(inventory->currentWeapon.Get(), weapons[2]);
  // Drops the notice raised by the setup, so that the comparison below covers NextWepon alone.
  equipped.clear();
  inventory->NextWepon();
  EXPECT_EQ(inventory->currentIndex, -1);
  EXPECT_EQ(equipped, std::vector<Weapon*>{nullptr});
  EXPECT_FALSE(weapons[2]->Owner().ActiveSelf());
}

TEST_F(CharacterInventoryTest, PreviousWeaponFromFistsWrapsToTheLastWeapon) {
  // Going back from -1 wraps to slot 2. The three further calls pass through 1 and 0 and end on
  // fists again.
  inventory->PreviousWeapon();
  EXPECT_EQ(inventory->currentIndex, 2);
  EXPECT_EQ(inventory->currentWeapon.Get(), weapons[2]);
  inventory->PreviousWeapon();
  inventory->PreviousWeapon();
  inventory->PreviousWeapon();
  EXPECT_EQ(equipped, (std::vector<Weapon*>{weapons[2], weapons[1], weapons[0], nullptr}));
  EXPECT_EQ(inventory->currentIndex, -1);
}

// Equipping directly changes the weapon in hand but not the place in the cycle. The index still
// reads -1, so a following NextWepon would start from fists.
TEST_F(CharacterInventoryTest, OnEquipWeaponHidesTheOldWeaponAndLeavesTheIndexAlone) {
  inventory->OnEquipWeapon(0);
  inventory->OnEquipWeapon(1);
  EXPECT_FALSE(weapons[0]->Owner().ActiveSelf());
  EXPECT_TRUE(weapons[1]->Owner().ActiveSelf());  // showing it is the listeners' part
  EXPECT_EQ(inventory->currentWeapon.Get(), weapons[1]);
  EXPECT_EQ(inventory->currentIndex, -1);
}

TEST_F(CharacterInventoryTest, FistsAndUnknownSlotsEquipBareHands) {
  inventory->OnEquipWeapon(1);
  inventory->ActivateFist();
  EXPECT_EQ(inventory->currentWeapon.Get(), nullptr);
  inventory->OnEquipWeapon(1);
  // Slot 7 does not exist among three weapons. The call logs that, drops the weapon in hand and
  // still raises a notice with a null payload, so listeners see the change to bare hands.
  inventory->OnEquipWeapon(7);
  EXPECT_EQ(equipped, (std::vector<Weapon*>{weapons[1], nullptr, weapons[1], nullptr}));
  EXPECT_EQ(inventory->currentWeapon.Get(), nullptr);
  EXPECT_EQ(world.log.Count("no weapon 7 of 3"), 1);
}

TEST_F(CharacterInventoryTest, AnEmptyInventoryStaysOnFists) {
  // Only the inventory's references go; the weapon objects remain. Each call still raises a null
  // notice although the index never leaves -1.
  inventory->weapons.clear();
  inventory->NextWepon();
  inventory->PreviousWeapon();
  EXPECT_EQ(inventory->currentIndex, -1);
  EXPECT_EQ(equipped, (std::vector<Weapon*>{nullptr, nullptr}));
}

}  // namespace
}  // namespace mc
