// AggressiveHitDetector: a bumped gangster turns hostile and takes its partner with it, once.
#include "combat/AggressiveHitDetector.h"

#include <gtest/gtest.h>

#include "city/EnemyAIPre.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Builds two paired gangsters and checks that the player's touch, or a direct call, turns both
// hostile, while a car's touch leaves both calm. Each one starts calm, with its AI off and its
// crosshair hidden, and its two checks read detector, AI, animator and markers together. The
// fixture links the detectors to each other before the first step; a test then puts a body against
// the gangster at the origin. The other stands 5 m away, out of that body's reach, so its change
// has to come through its partner.
struct Gangster {
  // The references are bound in the order of their declaration: the body has to come first,
  // because the gun and its draw point are created under its transform.
  Gangster(test::HeadlessWorld& world, const char* name, const Vec3& position)
      : body(world.Create(name)), cross(world.Create("CrossHair")), blip(world.Create("MapSprite")),
        danger(world.Create("DangerCanvas")), gun(world.engine.CreateObject("Gun", &body.GetTransform())),
        draw(world.engine.CreateObject("GunDraw", &body.GetTransform())) {
    body.GetTransform().SetPosition(position);
    body.AddComponent<BoxCollider>(Vec3(1.0f));
    // Contacts do not push a kinematic body, so the bump itself cannot turn or move the gangster.
    body.AddComponent<RigidBody>().SetKinematic(true);
    auto controller = AnimatorController::Create("Gangster");
    controller->AddTrigger("AggressiveMode").AddBool("Shooting");
    controller->AddLayer("Base").AddState("Idle");
    anim = &body.AddComponent<Animator>(controller);
    ai = &body.AddComponent<EnemyAIPre>();
    ai->Gun = gun.GetRef();
    ai->SetEnabled(false);
    // About 1.3 m from the parent's origin, so a gun left at that origin would fail the 1e-5
    // distance in Hostile().
    draw.GetTransform().SetLocalPosition(Vec3(0.3f, 1.2f, 0.4f));
    draw.GetTransform().SetLocalRotation(Euler(Vec3(0.0f, 0.0f, 90.0f)));
    cross.SetActive(false);
    blip.SetActive(false);
    detector = &body.AddComponent<AggressiveHitDetector>();
    detector->EnemyIntelligence = RefOf(*ai);
    detector->GunDrawTransform = Ref<Transform>(&draw.GetTransform(), draw.Life());
    detector->CrossHair = cross.GetRef();
    detector->MapSprite = blip.GetRef();
    detector->DangerCanvas = danger.GetRef();
  }
  bool Hostile() const {
    return detector->CollisionDetected && ai->Enabled() && cross.ActiveSelf() && blip.ActiveSelf() &&
           !danger.ActiveSelf() && anim->GetBool("Shooting") && anim->GetBool("AggressiveMode") &&
           Length(gun.GetTransform().LocalPosition() - draw.GetTransform().LocalPosition()) < 1e-5f;
  }
  // Not the negation of Hostile(): a gangster that has only partly changed is neither, and fails
  // both checks.
  bool Calm() const {
    return !detector->CollisionDetected && !ai->Enabled() && !cross.ActiveSelf() && danger.ActiveSelf() &&
           !anim->GetBool("Shooting");
  }

  GameObject& body;
  GameObject& cross;
  GameObject& blip;
  GameObject& danger;
  GameObject& gun;
  GameObject& draw;
  Animator* anim = nullptr;
  EnemyAIPre* ai = nullptr;
  AggressiveHitDetector* detector = nullptr;
};

class StrikeVolumeGangsterTest : public ::testing::Test {
 protected:
  StrikeVolumeGangsterTest() {
    // Linked both ways, so a bump on either one can reach the other.
    a.detector->PairGangster = RefOf(*b.detector);
    b.detector->PairGangster = RefOf(*a.detector);
    world.Step();
  }
  test::HeadlessWorld world{Time::kFixedStep};
  PhysicsWorld& physics = world.engine.AddSystem<PhysicsWorld>(world.engine);
  Gangster a{world, "GangsterA", Vec3(0.0f, 0.0f, 0.0f)};
  Gangster b{world, "GangsterB", Vec3(5.0f, 0.0f, 0.0f)};
};

TEST_F(StrikeVolumeGangsterTest, APlayerBumpTurnsBothHostileFacingThePlayerAndTheOtherBumpDoesNothingMore) {
  GameManager& gm = world.Create("GameManager").AddComponent<GameManager>();
  GameObject& player = world.Create("Player");
  player.SetTag("Player");
  // Two 1 m boxes touch while their centres are less than 1 m apart on each axis; here they are
  // 0.8 and 0.9 apart. The extra height would tilt a gangster that looked straight at the player's
  // centre.
  player.GetTransform().SetPosition(Vec3(0.0f, 0.8f, 0.9f));  // touching, its centre higher
  player.AddComponent<BoxCollider>(Vec3(1.0f));
  player.AddComponent<RigidBody>().SetUseGravity(false);
  gm.ActivePlayer = player.GetRef();
  world.Step(3);

  ASSERT_TRUE(a.Hostile());
  EXPECT_TRUE(b.Hostile());
  EXPECT_TRUE(a.detector->SupportEnemy && b.detector->SupportEnemy);
  // Turned about the vertical axis only, towards the player in front.
  EXPECT_NEAR(a.body.GetTransform().Forward().z, 1.0f, 1e-4f);

  // Hidden by hand, so a second run of the change would give itself away by showing the crosshairs
  // again.
  a.cross.SetActive(false);
  b.cross.SetActive(false);
  b.detector->ManualCollision();
  EXPECT_FALSE(a.cross.ActiveSelf());
  EXPECT_FALSE(b.cross.ActiveSelf());
}

TEST_F(StrikeVolumeGangsterTest, OnlyThePlayerTurnsThemHostile) {
  GameObject& car = world.Create("Car");
  // It overlaps the first gangster as the player would, 0.9 m away, so the tag is what makes the
  // difference.
  car.SetTag("TrafficCar");
  car.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.9f));
  car.AddComponent<BoxCollider>(Vec3(1.0f));
  car.AddComponent<RigidBody>().SetUseGravity(false);
  world.Step(3);
  EXPECT_TRUE(a.Calm());
  EXPECT_TRUE(b.Calm());

  b.detector->ManualCollision();
  EXPECT_TRUE(a.Hostile());
  EXPECT_TRUE(b.Hostile());
}

}  // namespace
}  // namespace mc
