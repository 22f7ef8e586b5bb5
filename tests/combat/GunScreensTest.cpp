// The gun screen's stepping, the ammunition window's counts and warning, the HUD icon's start slot and the
// lock-on markers.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/CharacterInventory.h"
#include "combat/AmmoCounter.h"
#include "combat/GunInventory.h"
#include "combat/InventoryGamePlayUIUpdater.h"
#include "combat/ShowAimTarget.h"
#include "combat/Weapon.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/packages/ShooterGun.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// The tests cover four separate components, each on a fresh headless world. They follow one
// pattern: create the objects, fill in the references, let the component start by activating it or
// stepping the world, then act and read the result. The wiring has to come first, because the
// components use those references once they run. The ammunition tests share a small world class;
// the others build what they need in place.
TEST(GunInventoryTest, StepsWithoutWrappingAndSkipsUnpairedEntries) {
  HeadlessWorld world;
  GameObject& screen = world.Create("Screen");
  // The screen is off while its lists are filled and is switched on below, so the component comes
  // up with complete lists and shows the first preview.
  screen.SetActive(false);
  GunInventory& guns = screen.AddComponent<GunInventory>();
  std::vector<GameObject*> previews;
  for (int i = 0; i < 3; ++i) {
    GameObject& p = world.Create("Preview" + std::to_string(i));
    p.SetActive(false);
    previews.push_back(&p);
    guns.Guns.push_back(p.GetRef());
  }
  // Two stats for three previews: only the pairs are stepped through.
  for (int i = 0; i < 2; ++i) {
    GunStats& stats = screen.AddComponent<GunStats>();
    stats.Name = "Gun" + std::to_string(i);
    guns.GunsData.push_back(RefOf(stats));
  }
  screen.SetActive(true);
  EXPECT_TRUE(previews[0]->ActiveSelf());
  guns.PreviousItem();
  EXPECT_EQ(guns.Index(), 0);
  // From index 0 with two pairs, the first call moves to 1 and the next two stay there. Index 2 is
  // not reached even though a third preview exists.
  guns.NextItem();
  guns.NextItem();
  guns.NextItem();
  EXPECT_EQ(guns.Index(), 1);
  EXPECT_FALSE(previews[0]->ActiveSelf());
  EXPECT_TRUE(previews[1]->ActiveSelf());
  EXPECT_FALSE(previews[2]->ActiveSelf());
  // The mismatch is reported once, not again for each step through the list.
  EXPECT_EQ(world.log.Count("3 previews but 2 stats"), 1);
  guns.ResetList();
  EXPECT_EQ(guns.Index(), 0);
  EXPECT_TRUE(previews[0]->ActiveSelf());
  EXPECT_FALSE(previews[1]->ActiveSelf());
}

TEST(GunInventoryTest, OpeningPausesAndSelectingResumesWithTheChosenGun) {
  HeadlessWorld world;
  GameObject& manager = world.Create("GameManager");
  GameManager& gm = manager.AddComponent<GameManager>();
  GameObject& screen = world.Create("InventoryInterface");
  // The manager needs this reference before the inventory is opened, since this is the screen that
  // selecting a gun closes again.
  gm.InventoryInterface = screen.GetRef();
  GunInventory& guns = screen.AddComponent<GunInventory>();
  for (int i = 0; i < 3; ++i) {
    guns.Guns.push_back(world.Create("P").GetRef());
    guns.GunsData.push_back(RefOf(screen.AddComponent<GunStats>()));
  }
  world.Step();
  gm.OpenInventory();
  // Opening stops time by setting the scale to 0. SelectGun has to restore it to 1 as well as
  // close the screen, or the game would stay frozen.
  EXPECT_FLOAT_EQ(world.engine.GetTime().TimeScale(), 0.0f);
  guns.NextItem();
  guns.SelectGun();
  EXPECT_FLOAT_EQ(world.engine.GetTime().TimeScale(), 1.0f);
  EXPECT_FALSE(screen.ActiveSelf());
  EXPECT_EQ(gm.CurrentGun, 1);
  EXPECT_TRUE(world.log.Contains("Current Gun Index is 1"));
}

// Sets up the ammunition window with four package guns, each with 30 bullets loaded and 90 in
// reserve. The counter has its texts and guns before the manager is added and the first frame
// runs.
class AmmoWorld {
 public:
  AmmoWorld() {
    GameObject& window = world.Create("AmmoWindow");
    counter = &window.AddComponent<AmmoCounter>();
    mag = &world.Create("Mag").AddComponent<Text>();
    reserve = &world.Create("Reserve").AddComponent<Text>();
    counter->MagCounter = RefOf(*mag);
    counter->InventoryCounter = RefOf(*reserve);
    for (int i = 0; i < 4; ++i) {
      ShooterGun& gun = world.Create("PackageGun").AddComponent<ShooterGun>();
      gun.LoadedBullets = 30.0f;
      gun.BulletInventory = 90.0f;
      guns.push_back(&gun);
      counter->Weapons.push_back(RefOf(gun));
    }
    manager = &world.Create("GameManager").AddComponent<GameManager>();
    world.Step();
  }
  // The world owns the objects, and the pointers below only borrow them, so they are valid no
  // longer than this member.
  HeadlessWorld world;
  AmmoCounter* counter = nullptr;
  Text* mag = nullptr;
  Text* reserve = nullptr;
  std::vector<ShooterGun*> guns;
  GameManager* manager = nullptr;
};

TEST(AmmoCounterTest, ActivateGunShowsThePackageGunBeforeTheSlot) {
  AmmoWorld w;
  EXPECT_EQ(AmmoCounter::Instance.Get(), w.counter);
  // Gun numbers given to the manager start at 1 and the counter's index starts at 0, so gun 3 is
  // index 2. Number 0 means no gun and hides the window.
  w.manager->ActivateGun(3);
  // The fraction is cut off, not rounded: 12.7 is shown as 12, where rounding would give 13.
  w.guns[2]->LoadedBullets = 12.7f;
  w.world.Step();
  EXPECT_TRUE(w.counter->Owner().ActiveSelf());
  EXPECT_TRUE(w.counter->GunEquipped);
  EXPECT_EQ(w.counter->SelectedWeapon, 2);
  EXPECT_EQ(w.mag->GetText(), "12");
  EXPECT_EQ(w.reserve->GetText(), "90");
  w.manager->ActivateGun(0);
  EXPECT_FALSE(w.counter->Owner().ActiveSelf());
  EXPECT_FALSE(w.counter->GunEquipped);
}

TEST(AmmoCounterTest, TheRechargeWarningComesOncePerEmptying) {
  AmmoWorld w;
  w.manager->ActivateGun(1);
  w.guns[0]->LoadedBullets = 0.0f;
  w.guns[0]->BulletInventory = 0.0f;
  // The gun is empty on all five frames, yet the warning count stops at 1, so it is raised on
  // becoming empty and not on each empty frame.
  w.world.Step(5);
  EXPECT_TRUE(w.counter->AmmoRechargeWarningRaised());
  EXPECT_EQ(w.counter->warningsRaised, 1);
  w.counter->RechargeAmmo();
  // Recharging adds a different amount to each gun's reserve: 0 + 70 here, then 90 + 160, 90 + 50
  // and 90 + 210 for the others.
  EXPECT_FLOAT_EQ(w.guns[0]->BulletInventory, 70.0f);
  EXPECT_FLOAT_EQ(w.guns[1]->BulletInventory, 250.0f);
  EXPECT_FLOAT_EQ(w.guns[2]->BulletInventory, 140.0f);
  EXPECT_FLOAT_EQ(w.guns[3]->BulletInventory, 300.0f);
  w.world.Step(3);
  EXPECT_EQ(w.counter->warningsRaised, 1);
  // The loaded bullets are still 0 from before. Refilling the reserve ended the first warning, so
  // emptying it again counts as a new one.
  w.guns[0]->BulletInventory = 0.0f;
  w.world.Step(3);
  EXPECT_EQ(w.counter->warningsRaised, 2);
}

TEST(AmmoCounterTest, ASelectionBeyondTheGunsAndAShortListAreSkippedWithALogLine) {
  AmmoWorld w;
  // The list is cut to two guns, so gun 4, which is index 3, lies beyond its end. The counter must
  // skip it, and log that once over the three frames.
  w.counter->Weapons.resize(2);
  w.manager->ActivateGun(4);
  w.world.Step(3);
  EXPECT_EQ(w.world.log.Count("AmmoCounter: no package gun 3 of 2"), 1);
  w.counter->RechargeAmmo();
  EXPECT_TRUE(w.world.log.Contains("2 package guns"));
  EXPECT_FLOAT_EQ(w.guns[1]->BulletInventory, 250.0f);
  // This gun still exists but is no longer in the list, so its reserve stays at 90 while the
  // listed gun above gains 160.
  EXPECT_FLOAT_EQ(w.guns[2]->BulletInventory, 90.0f);
}

TEST(InventoryGamePlayUIUpdaterTest, StartsOnSlotEightOnlyWhenThereIsOne) {
  // Nine is the smallest count that has a slot 8, because slots start at 0; five falls short.
  for (int count : {5, 9}) {
    // The event lists are static and outlive a world, so they are cleared at both ends of a round
    // to keep old listeners from being called in the next.
    KVL::EventManager::ClearAll();
    HeadlessWorld world;
    GameObject& robot = world.Create("Robot");
    CharacterInventory& inventory = robot.AddComponent<CharacterInventory>();
    std::vector<Weapon*> weapons;
    for (int i = 0; i < count; ++i) {
      GameObject& o = world.engine.CreateObject("W", &robot.GetTransform());
      Weapon& weapon = o.AddComponent<Weapon>();
      weapons.push_back(&weapon);
      inventory.weapons.push_back(RefOf(weapon));
    }
    InventoryGamePlayUIUpdater& icons = robot.AddComponent<InventoryGamePlayUIUpdater>();
    world.Step();
    icons.OnInit();
    if (count == 9) {
      EXPECT_EQ(inventory.currentWeapon.Get(), weapons[8]);
    } else {
      EXPECT_EQ(inventory.currentWeapon.Get(), nullptr);
      EXPECT_TRUE(world.log.Contains("5 weapons, no slot 8"));
    }
    KVL::EventManager::ClearAll();
  }
}

TEST(ShowAimTargetTest, MarksRegisteredTargetsInFrontWithTheirDistance) {
  HeadlessWorld world;
  GameObject& camera_object = world.Create("Camera");
  camera_object.SetTag("MainCamera");
  camera_object.AddComponent<Camera>();
  GameObject& player = world.Create("Player");
  ShowAimTarget& markers = player.AddComponent<ShowAimTarget>();
  markers.targetShowAimTag = {"Enemy", "NPC"};
  markers.aimShowDirection = 0.9f;
  auto target = [&world](const char* tag, Vec3 at) -> GameObject& {
    GameObject& o = world.Create(tag);
    o.SetTag(tag);
    o.GetTransform().SetPosition(at);
    o.AddComponent<AimTarget>();
    return o;
  };
  target("Enemy", {0.0f, 0.0f, 12.7f});
  target("Enemy", {0.0f, 0.0f, -10.0f});  // behind
  target("NPC", {0.0f, 0.0f, 5.0f});      // examined, never marked
  GameObject& hidden = target("Enemy", {0.0f, 0.0f, 8.0f});
  // This target faces the camera at 8 m and carries the right tag, so being inactive is the only
  // thing that keeps it unmarked.
  hidden.SetActive(false);
  world.Step();
  Overlay overlay;
  markers.OnGui(overlay);
  EXPECT_EQ(markers.markersDrawn(), 1);
  bool labelled = false;
  // All drawing commands are searched, so the test does not depend on the order in which a
  // marker's parts are drawn. The distance 12.7 is cut to 12 in the label.
  for (const Overlay::Command& c : overlay.Commands())
    if (c.kind == Overlay::Kind::Label) labelled = labelled || c.text == "12m.";
  EXPECT_TRUE(labelled);
  // Of three enemies the one behind the camera still counts as registered, and only the inactive
  // one is missing. Direction is judged when drawing, not when registering.
  EXPECT_EQ(AimTarget::WithTag("Enemy").size(), 2u);
}

}  // namespace
}  // namespace mc::test
