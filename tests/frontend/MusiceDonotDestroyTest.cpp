// The splash music object outlives scene loads until the active build index reaches whenDestroy.
#include "frontend/MusiceDonotDestroy.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

struct Case {
  int whenDestroy;
  std::vector<int> loads;   // after the splash scene, in order
  std::vector<bool> alive;  // after each load
};

class MusiceDonotDestroyTest : public testing::TestWithParam<Case> {};

TEST_P(MusiceDonotDestroyTest, GoneOnceTheActiveIndexReachesWhenDestroy) {
  const Case& c = GetParam();
  test::HeadlessWorld world(0.1f);
  Ref<GameObject> music;
  for (int index = 0; index <= 6; ++index) {
    world.engine.RegisterScene(index, "Scene" + std::to_string(index), [&, index](Scene& scene) {
      if (index != 1) return;
      GameObject& o = scene.CreateObject("SplashMusic");
      o.AddComponent<MusiceDonotDestroy>().whenDestroy = c.whenDestroy;
      music = o.GetRef();
    });
  }
  world.engine.LoadScene(1);
  world.Step(2);
  ASSERT_TRUE(music);
  for (std::size_t i = 0; i < c.loads.size(); ++i) {
    world.engine.LoadScene(c.loads[i]);
    world.Step(2);
    EXPECT_EQ(static_cast<bool>(music), c.alive[i]) << "after loading " << c.loads[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, MusiceDonotDestroyTest,
    testing::Values(
        // The main menu ends the splash music, and going back to earlier scenes does not bring it back.
        Case{3, {2, 3, 0, 2}, {true, false, false, false}},
        // Straight past the index.
        Case{3, {5}, {false}},
        // Never reached.
        Case{7, {2, 3, 5, 6}, {true, true, true, true}}));

}  // namespace
}  // namespace mc
