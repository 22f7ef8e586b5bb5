// The physics world walks only the objects that can move in Bullet's per-step passes, and skips a bounds
// update an object had already been given in the step: it must step exactly as Bullet's own world does, and
// leave every awake object holding in the broadphase the box Bullet would give its pose.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/WorldCore.h"
#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

// One Bullet world with its parts, the tracked kind or Bullet's own.
struct TrackedTwinWorld {
  explicit TrackedTwinWorld(bool tracked) : dispatcher(&config) {
    if (tracked) {
      tracked_world = new physics_detail::TrackedDynamicsWorld(&dispatcher, &broadphase, &solver, &config);
      world.reset(tracked_world);
    } else {
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    }
    world->setForceUpdateAllAabbs(false);
  }
  ~TrackedTwinWorld() {
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
      world->removeCollisionObject(world->getCollisionObjectArray()[i]);
  }

  btCollisionObject& Static(const btVector3& at) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&tile);
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->forceActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics.push_back(std::move(object));
    return *statics.back();
  }
  btRigidBody& Body(const btVector3& at, bool kinematic) {
    btVector3 inertia(0, 0, 0);
    if (!kinematic) crate.calculateLocalInertia(1.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : 1.0f, nullptr, &crate, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    if (kinematic) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    world->addRigidBody(body.get());
    if (kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    bodies.push_back(std::move(body));
    return *bodies.back();
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  physics_detail::TrackedDynamicsWorld* tracked_world = nullptr;
  btBoxShape tile{btVector3(1.0f, 0.25f, 1.0f)};
  btBoxShape crate{btVector3(0.3f, 0.3f, 0.3f)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Stacks of crates settle (and fall asleep) on a row of tiles while a kinematic pusher sweeps through them;
// a tile is woken and lifted, and objects leave the world from its middle and come back.
void TrackedTwinScene(TrackedTwinWorld& w, int step) {
  if (step == 0) {
    for (int i = 0; i < 24; ++i) w.Static(btVector3(2.0f * static_cast<float>(i), 0, 0));
    for (int i = 0; i < 18; ++i)
      w.Body(btVector3(2.0f * static_cast<float>(i % 6) + 0.05f * static_cast<float>(i), 0.6f + 0.7f * (i / 6), 0),
             false);
    w.Body(btVector3(-3, 0.6f, 0), true);
    w.Static(btVector3(60, 0, 0));  // far away: a late tile in the world's order
  }
  btRigidBody& pusher = *w.bodies[18];
  btTransform pose = pusher.getWorldTransform();
  if (step < 150) pose.setOrigin(pose.getOrigin() + btVector3(0.12f, 0, 0));
  pusher.setWorldTransform(pose);
  if (step == 40) {
    btCollisionObject& tile = *w.statics[3];
    tile.forceActivationState(ACTIVE_TAG);
    if (w.tracked_world) w.tracked_world->Track(tile);
  }
  if (step >= 40 && step < 70) {
    btCollisionObject& tile = *w.statics[3];
    btTransform lifted = tile.getWorldTransform();
    lifted.setOrigin(lifted.getOrigin() + btVector3(0, 0.02f, 0));
    tile.setWorldTransform(lifted);
  }
  if (step == 90) {
    w.world->removeCollisionObject(w.statics[10].get());
    w.world->removeRigidBody(w.bodies[4].get());
    w.world->removeRigidBody(w.bodies[0].get());
  }
  if (step == 120) {
    w.bodies[4]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(20, 3, 0)));
    w.world->addRigidBody(w.bodies[4].get());
  }
}

bool TrackedSameTransform(const btTransform& a, const btTransform& b) {
  btTransformFloatData fa, fb;
  a.serializeFloat(fa);
  b.serializeFloat(fb);
  return std::memcmp(&fa, &fb, sizeof fa) == 0;
}

TEST(TrackedWorld, StepsExactlyAsBulletsOwnWorldWhileObjectsWakeSleepLeaveAndReturn) {
  TrackedTwinWorld plain(false), tracked(true);
  bool slept = false;
  for (int step = 0; step < 240; ++step) {
    TrackedTwinScene(plain, step);
    TrackedTwinScene(tracked, step);
    plain.world->stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
    tracked.world->stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
    ASSERT_EQ(plain.world->getNumCollisionObjects(), tracked.world->getNumCollisionObjects());
    ASSERT_EQ(plain.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(),
              tracked.broadphase.getOverlappingPairCache()->getNumOverlappingPairs())
        << "step " << step;
    for (size_t i = 0; i < plain.bodies.size(); ++i) {
      const btRigidBody& a = *plain.bodies[i];
      const btRigidBody& b = *tracked.bodies[i];
      ASSERT_TRUE(TrackedSameTransform(a.getWorldTransform(), b.getWorldTransform()))
          << "body " << i << " step " << step;
      ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i << " step " << step;
      ASSERT_EQ(a.getIslandTag(), b.getIslandTag()) << "body " << i << " step " << step;
      slept = slept || a.getActivationState() == ISLAND_SLEEPING;
    }
    const btCollisionObject& lifted_a = *plain.statics[3];
    const btCollisionObject& lifted_b = *tracked.statics[3];
    ASSERT_EQ(lifted_a.getBroadphaseHandle()->m_aabbMax.y(), lifted_b.getBroadphaseHandle()->m_aabbMax.y())
        << "the woken tile's box follows it, step " << step;
  }
  EXPECT_TRUE(slept) << "the scene should let crates fall asleep, or it does not test the sleeping bookkeeping";
  EXPECT_LT(tracked.tracked_world->TrackedCount(), static_cast<size_t>(tracked.world->getNumCollisionObjects()))
      << "sleeping tiles are left out of the walks";
}

// What Bullet's bounds update would hold for an object that is not swept (triggers, kinematic bodies).
void TrackedExpectBulletBox(const btCollisionObject& object, const char* what, int step) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  ASSERT_NE(proxy, nullptr) << what;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(proxy->m_aabbMin[axis], lo[axis]) << what << " axis " << axis << " step " << step;
    EXPECT_EQ(proxy->m_aabbMax[axis], hi[axis]) << what << " axis " << axis << " step " << step;
  }
  const auto* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
  ASSERT_NE(leaf, nullptr) << what;
  EXPECT_TRUE(leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) << what << " step " << step;
}

TEST(TrackedWorld, MovedKinematicBodiesAndTheirTriggersEndEachStepWithBulletsBoxAndKeepHearing) {
  Journal journal;
  PhysicsHarness h;
  h.Ground();
  GameObject& walker = h.Object("Walker", Vec3(-10, 1, 0));
  walker.AddComponent<CapsuleCollider>(0.3f, 1.8f);
  RigidBody& body = h.Body(walker, 70.0f, false, true);
  GameObject& sense = h.Sphere("Sense", Vec3(-10, 1, 0), 0.9f, 0, true, &walker.GetTransform());
  sense.AddComponent<ContactLog>(journal);
  // A sensor on an object without a body, carried by hand.
  GameObject& carried = h.Sphere("Carried", Vec3(10, 1, 0), 0.6f, 0, true);
  carried.AddComponent<ContactLog>(journal);
  GameObject& post = h.Box("Post", Vec3(0, 1, 0), Vec3(0.4f, 2.0f, 0.4f));
  h.Body(post, 1.0f, false, true);
  h.Step(2);

  const btCollisionObject& walker_object = *body.State().Live();
  const btCollisionObject& sense_object = *sense.GetComponent<SphereCollider>()->State().own_actor->object;
  const btCollisionObject& carried_object = *carried.GetComponent<SphereCollider>()->State().own_actor->object;
  // Small steps stay inside a trigger's wider box in the tree, a jump leaves it; some steps move the body
  // through MovePosition (placed again just before the solver), and some not at all.
  for (int step = 0; step < 120; ++step) {
    const float x = -10.0f + 0.2f * static_cast<float>(step) + (step % 25 == 0 ? 1.5f : 0.0f);
    if (step % 7 == 3)
      body.MovePosition(Vec3(x, 1, 0));
    else if (step % 11 != 5)
      walker.GetTransform().SetPosition(Vec3(x, 1, 0));
    if (step % 9 != 4) carried.GetTransform().SetPosition(Vec3(10.0f - 0.2f * static_cast<float>(step), 1, 0));
    h.Step();
    TrackedExpectBulletBox(walker_object, "walker", step);
    TrackedExpectBulletBox(sense_object, "walker's trigger", step);
    TrackedExpectBulletBox(carried_object, "carried sensor", step);
    if (HasFailure()) return;
  }
  EXPECT_TRUE(journal.Has("Sense trigger-enter Post"));
  EXPECT_TRUE(journal.Has("Sense trigger-exit Post"));
  EXPECT_TRUE(journal.Has("Carried trigger-enter Post"));
  EXPECT_TRUE(journal.Has("Carried trigger-exit Post"));
}

// The pose poll clears a body's change flags right after the body; a static mesh on the body's own object (or
// beneath it) reads the same transform later in the poll, and must still follow it.
TEST(TrackedWorld, AStaticMeshOnAMovingBodysObjectStillFollowsItsTransform) {
  PhysicsHarness h;
  GameObject& cart = h.Box("Cart", Vec3(0, 1, 0), Vec3(1.0f));
  h.Body(cart, 10.0f, false, true);
  cart.AddComponent<MeshCollider>(std::vector<Vec3>{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, std::vector<int>{0, 1, 2});
  GameObject& rider = h.Object("Rider", Vec3(0, 2, 0), &cart.GetTransform());
  rider.AddComponent<MeshCollider>(std::vector<Vec3>{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, std::vector<int>{0, 1, 2});
  h.Step(2);
  for (int step = 1; step <= 5; ++step) {
    cart.GetTransform().SetPosition(Vec3(2.0f * static_cast<float>(step), 1, 0));
    h.Step();
    const btCollisionObject& own = *cart.GetComponent<MeshCollider>()->State().own_actor->object;
    const btCollisionObject& beneath = *rider.GetComponent<MeshCollider>()->State().own_actor->object;
    EXPECT_FLOAT_EQ(own.getWorldTransform().getOrigin().x(), 2.0f * static_cast<float>(step)) << "step " << step;
    EXPECT_FLOAT_EQ(beneath.getWorldTransform().getOrigin().x(), 2.0f * static_cast<float>(step)) << "step " << step;
  }
}

// The poll reads each static volume's transform from a list kept beside the static volumes: after volumes
// leave from its middle and others join, each moved one must still follow its own transform.
TEST(TrackedWorld, StaticVolumesFollowTheirOwnTransformsAfterOthersLeaveAndJoin) {
  PhysicsHarness h;
  std::vector<GameObject*> posts;
  for (int i = 0; i < 5; ++i)
    posts.push_back(&h.Sphere("Post" + std::to_string(i), Vec3(3.0f * static_cast<float>(i), 1, 0), 0.5f, 0, true));
  h.Step();
  posts[1]->SetActive(false);
  GameObject& late = h.Sphere("Late", Vec3(0, 1, 9), 0.5f, 0, true);
  posts.push_back(&late);
  h.Step();
  posts[3]->SetActive(false);
  h.Step();
  for (int step = 1; step <= 3; ++step) {
    for (size_t i = 0; i < posts.size(); ++i)
      if (posts[i]->ActiveInHierarchy())
        posts[i]->GetTransform().SetPosition(Vec3(static_cast<float>(i), 5.0f + static_cast<float>(step), 0));
    h.Step();
    for (size_t i = 0; i < posts.size(); ++i) {
      if (!posts[i]->ActiveInHierarchy()) continue;
      const btCollisionObject& object = *posts[i]->GetComponent<SphereCollider>()->State().own_actor->object;
      EXPECT_FLOAT_EQ(object.getWorldTransform().getOrigin().x(), static_cast<float>(i)) << posts[i]->Name();
      EXPECT_FLOAT_EQ(object.getWorldTransform().getOrigin().y(), 5.0f + static_cast<float>(step)) << posts[i]->Name();
    }
  }
}

// The write-back after a step passes over kinematic bodies by a flag kept beside the body list: a body that
// turns dynamic in the world must fall from then on, one that turns kinematic must stay where it is put.
TEST(TrackedWorld, ABodyTurnedDynamicIsWrittenBackAndOneTurnedKinematicIsNot) {
  PhysicsHarness h;
  GameObject& crate = h.Box("Crate", Vec3(0, 5, 0), Vec3(1.0f));
  crate.SetActive(false);  // joins the world already kinematic
  RigidBody& crate_body = h.Body(crate, 1.0f, true, true);
  crate.SetActive(true);
  GameObject& ball = h.Sphere("Ball", Vec3(10, 5, 0), 0.5f);
  RigidBody& ball_body = h.Body(ball, 1.0f, true, false);
  h.Step(5);
  EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 5.0f) << "kinematic: held where it was put";
  EXPECT_LT(ball.GetTransform().Position().y, 5.0f) << "dynamic: falls";
  crate_body.SetKinematic(false);
  ball_body.SetKinematic(true);
  ball.GetTransform().SetPosition(Vec3(10, 5, 0));
  h.Step(10);
  EXPECT_LT(crate.GetTransform().Position().y, 4.9f) << "turned dynamic: falls";
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 5.0f) << "turned kinematic: stays";
}

}  // namespace
}  // namespace mc::test
