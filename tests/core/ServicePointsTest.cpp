// The city's service points and the health pickup on the gameplay scene: effects, recharges, first-use
// hints and their flags, the pickup's timer and its re-placement.
#include <gtest/gtest.h>

#include "core/ATMTrigger.h"
#include "core/EnergyChargerTrigger.h"
#include "core/FoodStallTrigger.h"
#include "core/GameManager.h"
#include "core/HealthPickUp.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Text.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// A service point of each kind beside the player, driven by direct trigger entries of the player's body.
class ServicePointsTest : public ::testing::Test {
 protected:
  // The world has to be started first, since the manager and the active player come from it. The
  // player's capsule is kept because the tests hand it straight to OnTriggerEnter, so nobody has
  // to walk to the point.
  void SetUp() override {
    gm_ = &game_.Start();
    player_ = gm_->ActivePlayer.Get()->GetComponent<CapsuleCollider>();
    ASSERT_NE(player_, nullptr);
  }

  // Builds a trigger box with a particles child and then adds the component under test. Particles
  // is assigned after the component exists, so the point is complete only when this returns.
  // Recharge times are left to the caller.
  template <class T>
  T& Point(const char* name) {
    GameObject& o = game_.engine().CreateObject(name);
    o.GetTransform().SetPosition({30.0f, 0.0f, 30.0f});
    o.AddComponent<BoxCollider>().SetTrigger(true);
    GameObject& particles = game_.engine().CreateObject(std::string(name) + "Particles", &o.GetTransform());
    T& point = o.AddComponent<T>();
    point.Particles = particles.GetRef();
    return point;
  }

  // Gives an empty string when the window is hidden, even if an old text is still in it, so "" in
  // a test means that no hint is up.
  std::string HintText() {
    const Text* text = gm_->InteractableTutorialText.Get();
    return game_.Shown("InteractableTutorialWindow") && text ? text->GetText() : std::string();
  }

  // Needed between two uses: a window left open would still show the earlier hint, and a check for
  // no hint would fail.
  void CloseHint() { gm_->CloseInteractableTutorialBox(); }

  test::GameplayWorld game_;
  GameManager* gm_ = nullptr;
  Collider* player_ = nullptr;
};

TEST_F(ServicePointsTest, AnATMPaysOncePerRechargeHidesItsMarkerMeanwhileAndHintsOnEveryUse) {
  ATMTrigger& atm = Point<ATMTrigger>("ATM");
  atm.ATMRechargeTime = 10.0f;
  // Payments are checked against this starting amount, so the tests do not depend on how many
  // coins a new game gives.
  const int coins = gm_->Coins;
  atm.OnTriggerEnter(*player_);
  EXPECT_EQ(gm_->Coins, coins + 100);
  EXPECT_EQ(game_.Prefs().GetInt("Coins"), coins + 100);
  EXPECT_FALSE(atm.Particles->ActiveSelf());
  EXPECT_EQ(HintText(), gm_->InteractableTutorialTexts[0]);
  EXPECT_EQ(game_.Prefs().GetInt("ATMTutorial"), 1);
  EXPECT_EQ(game_.AnalyticsCount("ATMAccessed"), 1);

  CloseHint();
  // 9.5 s is inside the 10 s recharge, so the next entry must neither pay nor hint.
  game_.world.StepSeconds(9.5);
  atm.OnTriggerEnter(*player_);
  EXPECT_EQ(gm_->Coins, coins + 100);
  EXPECT_EQ(HintText(), "");

  // 9.5 + 0.6 makes 10.1 s, just past the recharge, so the marker is back and the next entry pays.
  game_.world.StepSeconds(0.6);
  EXPECT_TRUE(atm.Particles->ActiveSelf());
  atm.OnTriggerEnter(*player_);
  EXPECT_EQ(gm_->Coins, coins + 200);
  EXPECT_EQ(HintText(), gm_->InteractableTutorialTexts[0]);  // the ATM's hint shows every time
  // Three entries but two log events, because the one during the recharge is not counted.
  EXPECT_EQ(game_.AnalyticsCount("ATMAccessed"), 2);
}

TEST_F(ServicePointsTest, AnEnergyChargerFillsEnergyFromAnyLevelAndHintsOnlyOnTheFirstUse) {
  EnergyChargerTrigger& charger = Point<EnergyChargerTrigger>("EnergyCharger");
  charger.EnergyRechargeTime = 5.0f;
  // Takes the whole 1000, so the charger is first tried from empty. The later use starts at 700,
  // and both must end at 1000.
  gm_->ConsumeEnergy(1000);
  ASSERT_EQ(gm_->Energy, 0);
  // Running dry warns the player where to go.
  EXPECT_EQ(HintText(), "Go To An Energy Charger To Restore Energy For Special Moves.");
  // The warning uses the same window as the charger's own hint, so it is closed before the charger
  // is tried.
  CloseHint();

  charger.OnTriggerEnter(*player_);
  EXPECT_EQ(gm_->Energy, 1000);
  EXPECT_EQ(HintText(), gm_->InteractableTutorialTexts[1]);
  EXPECT_EQ(game_.Prefs().GetInt("EnergyChargerTutorial"), 1);
  CloseHint();

  gm_->ConsumeEnergy(300);
  game_.world.StepSeconds(5.1);
  EXPECT_TRUE(charger.Particles->ActiveSelf());
  charger.OnTriggerEnter(*player_);
  EXPECT_EQ(gm_->Energy, 1000);
  // The flag stored by the first use keeps the hint away, although the energy is filled again.
  EXPECT_EQ(HintText(), "");
  EXPECT_EQ(game_.AnalyticsCount("EnergyChargerAccessed"), 2);
}

TEST_F(ServicePointsTest, AFoodStallHealsHandsOverAndLogsOnlyItsFirstUse) {
  FoodStallTrigger& stall = Point<FoodStallTrigger>("FoodStall");
  stall.HealthPoints = 300;
  stall.FoodStallRechargeTime = 5.0f;
  // The damage comes before the player is made invincible, so that it still counts. 500 lost and
  // 300 healed leave the health 200 below full.
  gm_->PlayerDamage(500);
  gm_->PlayerInvincible = true;  // the roaming soldiers' shots would blur the sums
  stall.OnTriggerEnter(*player_);
  EXPECT_EQ(gm_->Health, gm_->PlayerHealth() - 200);
  EXPECT_EQ(HintText(), gm_->InteractableTutorialTexts[3]);
  EXPECT_EQ(game_.Prefs().GetInt("HealthStandTutorial"), 1);
  CloseHint();

  stall.OnTriggerEnter(*player_);  // still recharging
  EXPECT_EQ(gm_->Health, gm_->PlayerHealth() - 200);
  game_.world.StepSeconds(5.1);
  stall.OnTriggerEnter(*player_);
  // 200 are missing and the stall gives 300, so the health stops at its maximum and does not go
  // 100 over.
  EXPECT_EQ(gm_->Health, gm_->PlayerHealth());
  EXPECT_EQ(HintText(), "");
  // Two uses healed but one was logged, unlike the ATM and the charger, which log both of theirs.
  EXPECT_EQ(game_.AnalyticsCount("FoodStallAccessed"), 1);
}

TEST_F(ServicePointsTest, UnderTheDeveloperOverrideNoFlagIsStoredAndTheFirstUseHintsShowEveryTime) {
  // Set before the first use, because a single use without it would store the flags that this test
  // expects to be absent.
  gm_->DeveloperTutorialWindowOverride = true;
  EnergyChargerTrigger& charger = Point<EnergyChargerTrigger>("EnergyCharger");
  FoodStallTrigger& stall = Point<FoodStallTrigger>("FoodStall");
  ATMTrigger& atm = Point<ATMTrigger>("ATM");
  charger.EnergyRechargeTime = stall.FoodStallRechargeTime = atm.ATMRechargeTime = 1.0f;
  for (int use = 0; use < 2; ++use) {
    charger.OnTriggerEnter(*player_);
    EXPECT_EQ(HintText(), gm_->InteractableTutorialTexts[1]) << use;
    CloseHint();
    stall.OnTriggerEnter(*player_);
    EXPECT_EQ(HintText(), gm_->InteractableTutorialTexts[3]) << use;
    CloseHint();
    atm.OnTriggerEnter(*player_);
    CloseHint();
    // 1.1 s passes the 1 s recharge shared by all three points, so the second round finds them
    // ready.
    game_.world.StepSeconds(1.1);
  }
  // Asks for the key itself, since a stored 0 would also break the rule that nothing is written.
  for (const char* flag : {"EnergyChargerTutorial", "HealthStandTutorial", "ATMTutorial"})
    EXPECT_FALSE(game_.Prefs().HasKey(flag)) << flag;
  // With no flag stored, each use counts as the first, so the stall logs both.
  EXPECT_EQ(game_.AnalyticsCount("FoodStallAccessed"), 2);
}

TEST_F(ServicePointsTest, OnlyThePlayerUsesAServicePoint) {
  ATMTrigger& atm = Point<ATMTrigger>("ATM");
  GameObject& stranger = game_.engine().CreateObject("Stranger");
  stranger.SetTag("Enemy");
  // A capsule like the player's, so the kind of collider cannot be what turns the stranger away.
  Collider& body = stranger.AddComponent<CapsuleCollider>(0.5f, 2.0f);
  const int coins = gm_->Coins;
  atm.OnTriggerEnter(body);
  EXPECT_EQ(gm_->Coins, coins);
  EXPECT_FALSE(atm.Once);
}

// The pickup's auto-destruct is 5 s in these cases.
class HealthPickUpTest : public ServicePointsTest {
 protected:
  // The base set-up runs first because it starts the world. The pickup is the manager's own object
  // and is not built by Point, and its time is shortened before a test drops it.
  void SetUp() override {
    ServicePointsTest::SetUp();
    pickup_object_ = gm_->HealthPickUpObject.Get();
    ASSERT_NE(pickup_object_, nullptr);
    pickup_ = pickup_object_->GetComponent<HealthPickUp>();
    pickup_->AutoDestructTime = 5.0f;
    drop_ = &game_.engine().CreateObject("DropPoint");
    drop_->GetTransform().SetPosition({40.0f, 0.0f, 40.0f});
  }
  // Moves the manager's one pickup to the drop point and switches it on, so a second drop uses the
  // same object again.
  void Drop() { gm_->ActivateHealthPickUp(drop_->GetTransform()); }

  GameObject* pickup_object_ = nullptr;
  HealthPickUp* pickup_ = nullptr;
  GameObject* drop_ = nullptr;
};

TEST_F(HealthPickUpTest, TakingItHealsShowsTheGlowAndFreesTheSlotForTheNextDeath) {
  gm_->PlayerDamage(600);
  Drop();
  ASSERT_TRUE(pickup_object_->ActiveSelf());
  EXPECT_EQ(pickup_object_->GetTransform().Position(), drop_->GetTransform().Position());
  EXPECT_TRUE(gm_->HealthPickUpActive);
  pickup_->OnTriggerEnter(*player_);
  // Here the heal is expected in full on top of the damaged health, with no cut at the maximum.
  EXPECT_EQ(gm_->Health, gm_->PlayerHealth() - 600 + pickup_->HealthPoints);
  EXPECT_FALSE(pickup_object_->ActiveSelf());
  EXPECT_FALSE(gm_->HealthPickUpActive);
  EXPECT_TRUE(game_.Shown("HealthReviveParticles"));
  // A second drop works because taking the pickup cleared HealthPickUpActive.
  Drop();
  EXPECT_TRUE(pickup_object_->ActiveSelf());
}

TEST_F(HealthPickUpTest, AnUntakenPickupExpiresAndAnotherDeathCanPlaceItAgain) {
  Drop();
  // 4.9 s is just inside the 5 s life, and the 0.2 s after it brings the total to 5.1.
  game_.world.StepSeconds(4.9);
  EXPECT_TRUE(pickup_object_->ActiveSelf());
  game_.world.StepSeconds(0.2);
  EXPECT_FALSE(pickup_object_->ActiveSelf());
  EXPECT_FALSE(gm_->HealthPickUpActive);
  Drop();
  EXPECT_TRUE(pickup_object_->ActiveSelf());
}

TEST_F(HealthPickUpTest, ADropInsideAnEarlierDropsWindowKeepsItsOwnFullTime) {
  // Placed at 0, taken at 1, dropped again at 2: still there at 5.5, gone by 7.
  Drop();
  game_.world.StepSeconds(1.0);
  // Taken at 1 s, while the first drop's time would still run until 5 s.
  pickup_->OnTriggerEnter(*player_);
  game_.world.StepSeconds(1.0);
  Drop();
  // 1 + 1 + 3.5 makes 5.5 s. A timer left over from the first drop would have ended at 5 and
  // removed the pickup, while the second drop runs from 2 to 7.
  game_.world.StepSeconds(3.5);
  EXPECT_TRUE(pickup_object_->ActiveSelf());
  EXPECT_TRUE(gm_->HealthPickUpActive);
  // 5.5 + 1.6 makes 7.1 s, just past the second drop's own end.
  game_.world.StepSeconds(1.6);
  EXPECT_FALSE(pickup_object_->ActiveSelf());
  EXPECT_FALSE(gm_->HealthPickUpActive);
}

}  // namespace
}  // namespace mc
