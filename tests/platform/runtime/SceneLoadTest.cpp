// Scene loading by build index: unload order, survivors, the duplicate-singleton pattern, async progress.
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Lines carry the scene's label, so the teardown of one scene can be ordered against the creation
// of the next in a single journal.
class Tracer : public Component {
 public:
  Tracer(Journal& j, std::string label) : j_(j), label_(std::move(label)) {}
  void OnCreate() override { j_.Add(label_ + ":create"); }
  void OnStart() override { j_.Add(label_ + ":start"); }
  void OnUpdate() override { ++updates; }
  void OnDisable() override { j_.Add(label_ + ":disable"); }
  void OnDestroy() override { j_.Add(label_ + ":destroy"); }
  int updates = 0;

 private:
  Journal& j_;
  std::string label_;
};

// Keeps one live copy across scenes: a second copy arriving with a later scene destroys itself.
class Keeper : public Component {
 public:
  // Static, so it outlives each test's world. The fixture resets it before and after every test,
  // or a handle from one test could reach the next.
  static inline Ref<Keeper> Instance;
  void OnCreate() override {
    // A handle to a destroyed object reads as none, so a new keeper can take over once the old one
    // is gone. A duplicate returns early and leaves Instance as it was.
    if (Instance && Instance.Get() != this) {
      GetEngine().Destroy(Owner());
      return;
    }
    Instance = RefTo(this);
    // Moves the owner to the persistent scene, which a scene change does not unload.
    GetEngine().DontDestroyOnLoad(Owner());
  }
};

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keeper::Instance.Reset();
    for (int i = 0; i < 3; ++i) {
      // The index is captured by value because the builder runs long after the loop has ended.
      // Each scene brings its own keeper, so a second load produces the duplicate.
      world.engine.RegisterScene(i, "Scene" + std::to_string(i), [this, i](Scene& s) {
        GameObject& root = s.CreateObject("root" + std::to_string(i));
        root.AddComponent<Tracer>(j, "s" + std::to_string(i));
        s.CreateObject("keeper").AddComponent<Keeper>();
        ++built[i];
      });
    }
    loaded_handle = world.engine.SceneLoaded.Add([this](Scene& s) { loaded.push_back(s.Index()); });
  }
  void TearDown() override { Keeper::Instance.Reset(); }

  Journal j;
  HeadlessWorld world;
  int built[3] = {0, 0, 0};
  std::vector<int> loaded;
  EventHandle loaded_handle = 0;
};

TEST_F(SceneLoadTest, LoadActivatesAtEndOfFrameAndUnloadsThePreviousScene) {
  world.engine.LoadScene(0);  // between frames: at once
  ASSERT_EQ(world.engine.ActiveScene()->Index(), 0);
  EXPECT_EQ(world.engine.ActiveScene()->Name(), "Scene0");
  EXPECT_EQ(loaded, std::vector<int>{0});
  world.Step();
  EXPECT_TRUE(j.Has("s0:start"));

  struct Loader : Component {
    void OnUpdate() override {
      // Asks once only; otherwise each further update would request the load again. The check
      // below runs in the same update and still sees scene 0.
      if (!asked) GetEngine().LoadScene(1);
      asked = true;
      EXPECT_EQ(GetEngine().ActiveScene()->Index(), 0) << "a load completes at the end of the frame";
    }
    bool asked = false;
  };
  GameObject& loader = world.Create("loader");
  loader.AddComponent<Loader>();
  world.Step();
  EXPECT_EQ(world.engine.ActiveScene()->Index(), 1);
  EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
  EXPECT_LT(j.IndexOf("s0:disable"), j.IndexOf("s0:destroy"));
  // The old scene is torn down completely before the first create hook of the new one.
  EXPECT_LT(j.IndexOf("s0:destroy"), j.IndexOf("s1:create"));
  EXPECT_EQ(world.engine.FindObject("root0"), nullptr);
  // The loader was made while scene 0 was active and goes with it, though it asked for the load
  // itself.
  EXPECT_EQ(world.engine.FindObject("loader"), nullptr);
}

TEST_F(SceneLoadTest, SurvivorKeepsRunningAndDuplicateDestroysItself) {
  world.engine.LoadScene(0);
  Keeper* first = Keeper::Instance.Get();
  ASSERT_NE(first, nullptr);
  // Scene 1 builds a second keeper, which finds Instance taken and asks for its own destruction.
  // The step after this lets that destroy complete before the keepers are counted.
  world.engine.LoadScene(1);
  world.Step();
  EXPECT_EQ(Keeper::Instance.Get(), first);
  EXPECT_EQ(world.engine.FindAll<Keeper>().size(), 1u);
  EXPECT_EQ(&first->Owner().GetScene(), &world.engine.PersistentScene());
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  world.engine.LoadScene(0);
  auto load = world.engine.LoadSceneAsync(2);
  // Holding activation back separates the two halves of the load: progress stops at 0.9 with the
  // scene built, and reaches 1 only after activation.
  load->SetAllowActivation(false);
  EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
  world.Step();
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  // The builder has run once, although the scene is not active yet.
  EXPECT_EQ(built[2], 1);
  EXPECT_FALSE(j.Has("s2:create")) << "a built scene runs no hook before activation";
  world.Step(3);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(world.engine.ActiveScene()->Index(), 0);
  load->SetAllowActivation(true);
  world.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(world.engine.ActiveScene()->Index(), 2);
  EXPECT_TRUE(j.Has("s2:create"));
}

TEST_F(SceneLoadTest, UnknownIndexIsLoggedAndNothingChanges) {
  world.engine.LoadScene(0);
  // Only 0 to 2 are registered. The plain load logs the bad index, while the async load returns an
  // object that reports failure, so callers can ask it instead of checking for null.
  world.engine.LoadScene(9);
  auto load = world.engine.LoadSceneAsync(-4);
  EXPECT_TRUE(load->Failed());
  world.Step();
  EXPECT_EQ(world.engine.ActiveScene()->Index(), 0);
  EXPECT_TRUE(world.log.Contains("Scene index 9 is not registered"));
}

}  // namespace
}  // namespace mc::test
