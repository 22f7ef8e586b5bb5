// The robot's fighting content in the gameplay scene, headless: the held-button combo and its strike
// volumes, bare-hand and sword combos from the attack button, the stick blocking them, and the energy the
// smash and bolt buttons spend.
#include "content/robot/RobotCombat.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/CharacterInventory.h"
#include "character/RobotController.h"
#include "city/EnemyHealth.h"
#include "combat/CombatAbility.h"
#include "combat/Health.h"
#include "combat/Hitbox.h"
#include "combat/MeeleWeapon.h"
#include "content/robot/RobotAnimator.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

namespace rc = robot_combat;

// The gameplay scene with the robot armed as content arms it: its combat on the robot, its controls on the HUD.
void BuildArmedGameplayScene(Scene& scene) {
  BuildGameplaySceneWith(scene, test::FlatGround());
  Engine& engine = scene.GetEngine();
  GameObject* robot = engine.FindObject("Player", true);
  GameObject* manager = engine.FindObject("GameManager", true);
  if (!robot || !manager) return;
  // The combat content is attached only when both the robot and its controller exist; a scene
  // lacking either is left unarmed, and the fixture's check for CombatAbility then stops the test.
  if (RobotController* controller = robot->GetComponent<RobotController>()) AddRobotCombat(scene, *robot, *controller);
  GameManager* gm = manager->GetComponent<GameManager>();
  // The controls need the game manager's RobotControls object to hang from, and they are tied to
  // this same robot.
  if (gm && gm->RobotControls) AddRobotCombatControls(scene, *gm->RobotControls.Get(), *robot, *gm);
}

// Each test runs in its own armed gameplay world. A test sets inputs or clicks a button, then Play
// steps the world frame by frame and records the animation states passed through. The checks
// compare that record, the hit volumes seen along the way and the health lost.
class MeleeContentTest : public testing::Test {
 protected:
  MeleeContentTest() {
    // Must come before SetUp calls Start, so that the scene under this id is built with the
    // fighting content.
    game.engine().RegisterScene(test::GameplayWorld::kGameplay, "Gameplay", BuildArmedGameplayScene);
  }
  // The event manager is static and outlives a test. The destructor body runs before the members
  // are destroyed, so its handlers go while the objects in the game still exist.
  ~MeleeContentTest() override { KVL::EventManager::ClearAll(); }

  void SetUp() override {
    KVL::EventManager::ClearAll();
    gm = &game.Start();
    robot = game.Find("Player");
    ASSERT_NE(robot, nullptr);
    animator = robot->GetComponent<Animator>();
    inventory = robot->GetComponent<CharacterInventory>();
    ASSERT_TRUE(animator && inventory && robot->GetComponent<CombatAbility>());
    game.world.StepSeconds(0.5);  // settled on its feet, past the start-up turn
  }

  InputRegistry& Input() { return game.engine().Input(); }
  std::string State() const { return std::string(animator->GetCurrentStateInfo(0).name); }
  // A point that many metres from the robot's origin at the robot's own height. The forward vector
  // is flattened and then normalized, so a slight tilt neither lifts the point nor shortens the
  // distance.
  Vec3 Ahead(float metres) const {
    const Transform& t = robot->GetTransform();
    Vec3 forward = t.Forward();
    forward.y = 0.0f;
    return t.Position() + Normalized(forward) * metres;
  }

  // A soldier-sized enemy that does not die of the test's blows.
  EnemyHealth& Enemy(float metres) {
    GameObject& o = game.engine().CreateObject("TestEnemy");
    o.SetTag("Enemy");
    o.GetTransform().SetPosition(Ahead(metres));
    o.AddComponent<RigidBody>().SetKinematic(true);
    // The centre is half of the 1.8 m height, so the capsule stands on the ground at the object's
    // origin.
    o.AddComponent<CapsuleCollider>(0.5f, 1.8f).SetCenter({0.0f, 0.9f, 0.0f});
    EnemyHealth& health = o.AddComponent<EnemyHealth>();
    // Set before any further frame is stepped; tests measure damage as what is missing from this
    // 10000.
    health.maxHealth = 10000.0f;
    return health;
  }
  // A tall training dummy that takes what hitboxes give it.
  Health& Dummy(float metres) {
    GameObject& o = game.engine().CreateObject("Dummy");
    o.GetTransform().SetPosition(Ahead(metres));
    o.AddComponent<RigidBody>().SetKinematic(true);
    BoxCollider& box = o.AddComponent<BoxCollider>();
    // The box reaches from the ground to 3.2 m, high enough for kicks as well as punches. Its
    // depth of 1.2 m puts the near face 0.6 m before its centre, so a dummy 2.4 m straight along
    // its z axis begins at 1.8 m.
    box.SetSize({1.6f, 3.2f, 1.2f});
    box.SetCenter({0.0f, 1.6f, 0.0f});
    Health& health = o.AddComponent<Health>();
    health.maxHealth = 10000.0f;
    return health;
  }

  // Steps `seconds`, noting every base-layer state visit and calling watch after each frame.
  template <class F>
  void Play(double seconds, F&& watch) {
    // Unscaled time keeps the duration independent of the game's time scale. The small slack stops
    // rounding in the summed frame times from adding one more frame.
    const double end = game.engine().GetTime().UnscaledTime() + seconds - 1e-9;
    while (game.engine().GetTime().UnscaledTime() < end) {
      game.world.Step();
      const std::string now = State();
      // Frames spent in one state collapse to a single visit. A state restarting straight from
      // itself therefore does not count again.
      if (visits.empty() || visits.back() != now) visits.push_back(now);
      watch();
    }
  }
  void Play(double seconds) {
    Play(seconds, [] {});
  }
  // The visits among `names`, in order.
  std::vector<std::string> Visited(std::initializer_list<const char*> names) const {
    std::vector<std::string> out;
    // States outside the list are dropped without merging what surrounds them: punch, idle, punch
    // asked for punch alone gives two entries.
    for (const std::string& v : visits)
      if (std::any_of(names.begin(), names.end(), [&](const char* n) { return v == n; })) out.push_back(v);
    return out;
  }
  // A hitbox counts as open only while its collider is enabled and its object is active along with
  // its parents. A missing object or one without a Hitbox counts as closed.
  bool Open(const char* hitbox) {
    GameObject* o = game.Find(hitbox);
    Hitbox* box = o ? o->GetComponent<Hitbox>() : nullptr;
    return box && box->collider.Get()->Enabled() && o->ActiveInHierarchy();
  }

  // Keeps growing over all Play calls of one test, so later checks also see the earlier visits.
  std::vector<std::string> visits;
  test::GameplayWorld game;
  // These pointers are borrowed from the world in game and stay null until SetUp fills them.
  GameManager* gm = nullptr;
  GameObject* robot = nullptr;
  Animator* animator = nullptr;
  CharacterInventory* inventory = nullptr;
};

TEST_F(MeleeContentTest, HoldingTheCombatButtonPlaysTheFourHitComboAndEveryBlowStrikesTheEnemy) {
  EnemyHealth& enemy = Enemy(2.6f);
  Play(0.1);
  Input().SetButton("MeeleButton", true);
  bool volume_seen = false;
  // Let go after the fourth attack starts (about 4.1 s) and before a fifth (about 5.2 s).
  Play(4.6, [&] { volume_seen = volume_seen || game.Shown("PunchCollider"); });
  Input().SetButton("MeeleButton", false);
  // Time for the fourth blow to finish and the robot to return to idle, which the last check
  // needs.
  Play(1.5);
  EXPECT_TRUE(volume_seen);
  EXPECT_EQ(Visited({rc::kPunch, rc::kStrikeKick, rc::kPunchB, rc::kBigKick}),
            (std::vector<std::string>{rc::kPunch, rc::kStrikeKick, rc::kPunchB, rc::kBigKick}));
  // An exact sum, so each of the four blows must land once and only once. A volume that struck
  // twice in one swing, or missed, would fail here.
  EXPECT_FLOAT_EQ(enemy.Health,
                  10000.0f - (rc::kPunchDamage + rc::kStrikeKickDamage + rc::kPunchBDamage + rc::kBigKickDamage));
  // Every volume is hidden again once the combo is over.
  for (const char* volume : {"PunchCollider", "HighKickCollider", "PunchBCollider", "BigKickCollider"})
    EXPECT_FALSE(game.Shown(volume)) << volume;
  EXPECT_EQ(State(), robot_anim::kIdle);
}

TEST_F(MeleeContentTest, BareHandsFightFromTheAttackButtonAndTheirLimbsDoDamage) {
  Health& dummy = Dummy(2.4f);
  inventory->ActivateFist();
  Play(0.1);
  Input().SetButton("Fire1", true);
  std::vector<std::string> opened;
  Play(4.5, [&] {
    // Notes a limb when it opens, skipping repeats while it stays open, so the list gives the
    // order of the blows and not the number of frames.
    for (const char* limb : {"RightHandHitBox", "LeftHandHitBox", "RightLegHitBox", "LeftLegHitBox"})
      if (Open(limb) && (opened.empty() || opened.back() != limb)) opened.push_back(limb);
  });
  const std::vector<std::string> blows = Visited({rc::kCombatHits[0], rc::kCombatHits[1], rc::kCombatHits[2],
                                                  rc::kCombatHits[3]});
  // Guards the begin() + 5 below. The fifth entry is the first blow again, which shows that the
  // combo wraps round while the button is held.
  ASSERT_GE(blows.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(blows.begin(), blows.begin() + 5),
            (std::vector<std::string>{rc::kCombatHits[0], rc::kCombatHits[1], rc::kCombatHits[2], rc::kCombatHits[3],
                                      rc::kCombatHits[0]}));
  ASSERT_GE(opened.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 4),
            (std::vector<std::string>{"RightHandHitBox", "LeftHandHitBox", "RightLegHitBox", "LeftLegHitBox"}));
  const float taken = dummy.maxHealth - dummy.currentHealth;
  // Only a lower bound: two of the limb blows must connect, while the exact number that land is
  // left open.
  EXPECT_GE(taken, 2.0f * rc::kLimbDamage) << "the limbs reach a target in front";
  Health* own = robot->GetComponent<Health>();
  EXPECT_EQ(own->currentHealth, own->maxHealth) << "never its own body";
}

TEST_F(MeleeContentTest, WithTheStickPushedTheAttackButtonStartsNoBlow) {
  inventory->ActivateFist();
  Input().SetButton("Fire1", true);
  Input().SetAxis("Horizontal", 0.6f);
  Play(2.0);
  // Not even the selecting state may be entered, so the block has to act before a blow is chosen.
  EXPECT_TRUE(Visited({rc::kCombatSelect, rc::kCombatHits[0]}).empty());
  EXPECT_FALSE(animator->GetBool("canDoCombat"));
}

TEST_F(MeleeContentTest, TheSwordComesOutOfTheInventoryAndSwingsItsCombo) {
  Health& dummy = Dummy(2.6f);
  GameObject* sword = game.Find(rc::kSwordName);
  ASSERT_NE(sword, nullptr);
  EXPECT_FALSE(sword->ActiveSelf());
  inventory->NextWepon();
  // Checked without stepping a frame: switching weapons must show the sword and set the animator's
  // weaponId within the call.
  EXPECT_TRUE(sword->ActiveSelf());
  EXPECT_EQ(animator->GetInteger("weaponId"), rc::kSwordWeaponId);

  Input().SetButton("Fire1", true);
  bool blade_open = false;
  Play(3.6, [&] { blade_open = blade_open || Open(rc::kSwordName); });
  const std::vector<std::string> swings = Visited({rc::kSwordSwings[0], rc::kSwordSwings[1], rc::kSwordSwings[2]});
  // Four swings are needed to see the three-swing combo begin again with the first.
  ASSERT_GE(swings.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(swings.begin(), swings.begin() + 4),
            (std::vector<std::string>{rc::kSwordSwings[0], rc::kSwordSwings[1], rc::kSwordSwings[2],
                                      rc::kSwordSwings[0]}));
  EXPECT_TRUE(blade_open);
  EXPECT_GE(dummy.maxHealth - dummy.currentHealth, rc::kSwordDamage);
  EXPECT_TRUE(Visited({rc::kCombatHits[0]}).empty()) << "no bare-hand blows with a sword in hand";

  // The event hides and shows the sword in hand at once, with no frame stepped between firing and
  // checking.
  KVL::EventManager::DoFireShowHideWeapon(false);
  EXPECT_FALSE(sword->ActiveSelf());
  KVL::EventManager::DoFireShowHideWeapon(true);
  EXPECT_TRUE(sword->ActiveSelf());
}

TEST_F(MeleeContentTest, TheSmashAndBoltButtonsPlayTheirAttacksAndEachCostsFifty) {
  ASSERT_TRUE(game.Shown(rc::kMeleeButtonName));
  EXPECT_FALSE(game.Shown(rc::kKickButtonName)) << "nothing to kick yet";
  ASSERT_TRUE(gm->GroundSmashButton && gm->EnergyLightningButton);

  EXPECT_TRUE(gm->GroundSmashButton.Get()->Click());
  bool smash_seen = false;
  Play(2.0, [&] { smash_seen = smash_seen || game.Shown("SmashCollider"); });
  EXPECT_TRUE(smash_seen);
  EXPECT_EQ(Visited({rc::kGroundSmash}).size(), 1u);
  // The whole price is taken by the end of the attack, and no energy may flow back during these
  // two seconds.
  EXPECT_EQ(gm->Energy, GameManager::kMaxEnergy - 50);

  EXPECT_TRUE(gm->EnergyLightningButton.Get()->Click());
  Play(2.0);
  EXPECT_EQ(Visited({rc::kBlastAttack}).size(), 1u);
  // Both costs add up, 50 for the smash and 50 for the bolt, so the check also fails if energy
  // recovers between them.
  EXPECT_EQ(gm->Energy, GameManager::kMaxEnergy - 100);
  EXPECT_FALSE(game.Shown("EnergyCollider"));
}

TEST_F(MeleeContentTest, AnEnemyInReachBringsUpTheKickButtonAndTheKickStrikesIt) {
  EnemyHealth& enemy = Enemy(2.4f);
  // A few frames for the enemy to be noticed; the kick button is hidden while nothing is in reach.
  Play(0.2);
  ASSERT_TRUE(game.Shown(rc::kKickButtonName));
  EXPECT_TRUE(game.Find(rc::kKickButtonName)->GetComponent<Button>()->Click());
  Play(1.5);
  EXPECT_EQ(Visited({rc::kKick}).size(), 1u);
  // Exactly one kick's damage, so the volume must not strike the same enemy again while it is
  // open.
  EXPECT_FLOAT_EQ(enemy.Health, 10000.0f - rc::kKickDamage);
}

}  // namespace
}  // namespace mc
