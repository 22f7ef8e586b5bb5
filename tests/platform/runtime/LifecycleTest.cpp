// Component lifecycle and the order of one frame.
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Writes every hook it receives, prefixed with its label.
class Recorder : public Component {
 public:
  // The journal is held by reference and shared by the recorders of a test, so its lines show the
  // order between components as well as within one. It must outlive the world, which is why the
  // tests declare it first.
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnPhysicsStep() override {
    Note("physics");
    // Delta time is read inside the hook because the engine reports a different value in a physics
    // step than in a frame update.
    physics_dt = GetTime().DeltaTime();
  }
  void OnUpdate() override {
    Note("update");
    update_dt = GetTime().DeltaTime();
  }
  void OnLateUpdate() override { Note("late"); }

  void Note(const std::string& what) { journal_.Add(label_ + ":" + what); }
  // Both start at -1 so that a hook that did not run cannot pass for one that read 0, a value the
  // tests expect when time stands still.
  float physics_dt = -1.0f;
  float update_dt = -1.0f;

 private:
  Journal& journal_;
  std::string label_;
};

// Overrides no hook. It stands beside recorders to check handles, lookups and component counts
// without adding lines to the journal.
class Quiet : public Component {};

TEST(Lifecycle, HooksRunInOrderAcrossTheFirstFrame) {
  Journal j;
  HeadlessWorld world(0.02f);
  GameObject& o = world.Create();
  o.AddComponent<Recorder>(j, "a");
  o.AddComponent<Recorder>(j, "b");
  // No frame has run yet: create and enable happen inside AddComponent, and a gets both before b
  // is added.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  j.lines.clear();
  world.Step();
  // One frame of 0.02 s holds exactly one physics step. Each pass goes through both components
  // before the next pass begins, so both starts come before the first physics hook.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a:start", "b:start", "a:physics", "b:physics", "a:update",
                                               "b:update", "a:late", "b:late"}));
}

TEST(Lifecycle, CreationWaitsForFirstActivationAndStartRunsOnce) {
  Journal j;
  HeadlessWorld world;
  // The builder adds the component first and switches the root off afterwards. The empty journal
  // below therefore also shows that no hook runs while the builder is at work.
  Template t{"pooled", [&](GameObject& root) {
               root.AddComponent<Recorder>(j, "t");
               root.SetActive(false);
             }};
  GameObject& o = world.engine.Instantiate(t, Vec3(1, 2, 3), kIdentity);
  world.Step(3);
  EXPECT_TRUE(j.lines.empty()) << "an object instantiated inactive runs no hook";
  EXPECT_EQ(o.GetTransform().Position(), Vec3(1, 2, 3));

  o.SetActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"t:create", "t:enable"}));
  world.Step();
  // The journal was not cleared, so create and enable hold places 0 and 1, and start must be the
  // very next line.
  EXPECT_EQ(j.IndexOf("t:start"), 2);
  // Switching off and on again adds one disable and a second enable, but must not repeat create or
  // start.
  o.SetActive(false);
  o.SetActive(true);
  world.Step();
  EXPECT_EQ(j.Count("t:create"), 1);
  EXPECT_EQ(j.Count("t:start"), 1);
  EXPECT_EQ(j.Count("t:enable"), 2);
  EXPECT_EQ(j.Count("t:disable"), 1);
}

TEST(Lifecycle, StartIsDeferredWhileDisabledAndParentGatesChildren) {
  Journal j;
  HeadlessWorld world;
  GameObject& parent = world.Create("parent");
  GameObject& child = world.engine.CreateObject("child", &parent.GetTransform());
  auto& rec = child.AddComponent<Recorder>(j, "c");
  rec.SetEnabled(false);
  // Adding the component enabled it at once, so its first enable line is dropped here. A c:enable
  // found later can only come from the parent's activation.
  j.lines.clear();
  world.Step();
  EXPECT_FALSE(j.Has("c:start"));
  EXPECT_FALSE(j.Has("c:update"));

  parent.SetActive(false);
  rec.SetEnabled(true);  // object inactive in hierarchy: no enable yet
  EXPECT_FALSE(j.Has("c:enable"));
  parent.SetActive(true);
  EXPECT_TRUE(j.Has("c:enable"));
  world.Step();
  EXPECT_LT(j.IndexOf("c:enable"), j.IndexOf("c:start"));
  EXPECT_LT(j.IndexOf("c:start"), j.IndexOf("c:update"));
}

TEST(Lifecycle, PhysicsStepsAtFiftyHertzAndNoneAtTimeScaleZero) {
  Journal j;
  HeadlessWorld world(1.0f / 60.0f);
  auto& rec = world.Create().AddComponent<Recorder>(j, "r");
  world.Step(60);
  // 60 frames of 1/60 s make one second of game time, which holds 50 fixed steps of 0.02 s.
  EXPECT_EQ(j.Count("r:physics"), 50);
  EXPECT_FLOAT_EQ(rec.physics_dt, 0.02f) << "frame time read in a physics step is the fixed step";
  EXPECT_FLOAT_EQ(rec.update_dt, 1.0f / 60.0f);

  world.engine.SetTimeScale(0.0f);
  j.lines.clear();
  world.Step(30);
  EXPECT_EQ(j.Count("r:physics"), 0);
  EXPECT_EQ(j.Count("r:update"), 30) << "frame updates go on while time stands still";
  EXPECT_FLOAT_EQ(rec.update_dt, 0.0f);
  EXPECT_FLOAT_EQ(world.engine.GetTime().UnscaledDeltaTime(), 1.0f / 60.0f);

  world.engine.SetTimeScale(1.0f);
  world.Step(3);  // 50 ms of game time: two or three steps, never a burst for the paused time
  // 0.05 s is 2.5 fixed steps, so the time left over from before the pause decides between two and
  // three. Had the 30 paused frames been saved up, their 0.5 s would add 25 more.
  EXPECT_LE(j.Count("r:physics"), 3);
  EXPECT_GE(j.Count("r:physics"), 2);
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheNextComponentRuns) {
  // Added before the recorder on the same object, so its exception comes first in the update pass
  // and would cut off the recorder if it escaped.
  struct Thrower : Component {
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  Journal j;
  HeadlessWorld world;
  GameObject& o = world.Create("Robot");
  o.AddComponent<Thrower>();
  o.AddComponent<Recorder>(j, "next");
  world.Step();
  EXPECT_TRUE(j.Has("next:update"));
  EXPECT_TRUE(world.log.Contains("Exception in OnUpdate of Robot: boom"));
}

TEST(Lifecycle, ContactsReachDisabledComponentsOfActiveObjectsOnly) {
  Journal j;
  HeadlessWorld world;
  GameObject& o = world.Create();
  o.AddComponent<Recorder>(j, "r").SetEnabled(false);
  // The cast relies on the recorder being the only component added to this object. Another type
  // added here would make it invalid.
  auto contact = [](Component& c) { static_cast<Recorder&>(c).Note("trigger"); };
  world.engine.SendToComponents(o, "OnTriggerEnter", contact);
  EXPECT_EQ(j.Count("r:trigger"), 1);
  o.SetActive(false);
  world.engine.SendToComponents(o, "OnTriggerEnter", contact);
  // The count is still 1 from the first send: a disabled component is reached, a component on an
  // inactive object is not.
  EXPECT_EQ(j.Count("r:trigger"), 1);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Journal* j = nullptr;
    void OnUpdate() override {
      // Adding during the update pass runs create and enable on the spot, while start waits for
      // the next frame. The done flag keeps later frames from adding more.
      if (!done) Owner().AddComponent<Recorder>(*j, "late");
      done = true;
    }
    bool done = false;
  };
  Journal j;
  HeadlessWorld world;
  world.Create().AddComponent<Spawner>().j = &j;
  world.Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late:create", "late:enable"}))
      << "not started yet, so no per-frame hook this frame";
  world.Step();
  EXPECT_EQ(j.IndexOf("late:start"), 2);
  EXPECT_TRUE(j.Has("late:update"));
}

TEST(Lifecycle, DestroyRunsDisableThenDestroyAndHandlesReadAsNone) {
  Journal j;
  HeadlessWorld world;
  GameObject& parent = world.Create("parent");
  GameObject& child = world.engine.CreateObject("child", &parent.GetTransform());
  child.AddComponent<Recorder>(j, "c");
  auto* quiet = &parent.AddComponent<Quiet>();
  Ref<GameObject> parent_ref = parent.GetRef();
  Ref<Quiet> quiet_ref = quiet->RefTo(quiet);
  world.Step();

  struct Killer : Component {
    void OnUpdate() override {
      if (target) GetEngine().Destroy(*target);
    }
    GameObject* target = nullptr;
  };
  world.Create().AddComponent<Killer>().target = &parent;
  world.Step();
  // The destroy asked for during the update has been carried out by the time Step returns. The
  // handle to the object and the one to its component both turn empty.
  ASSERT_FALSE(parent_ref);
  EXPECT_FALSE(quiet_ref);
  EXPECT_LT(j.IndexOf("c:disable"), j.IndexOf("c:destroy"));
  // Only the parent was named in the destroy; the child goes with it, and its recorder hears
  // disable before destroy.
  EXPECT_EQ(world.engine.FindObject("child"), nullptr);
}

// Destroys spread over frames, early and late objects, single components and whole objects: the survivors
// keep their hooks, in creation order, and the destroyed hear nothing more.
TEST(Lifecycle, SurvivorsOfManyDestroysKeepTheirHooksInCreationOrder) {
  Journal j;
  HeadlessWorld world;
  std::vector<GameObject*> objects;
  std::vector<Recorder*> recorders;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(&world.Create("o" + std::to_string(i)));
    recorders.push_back(&objects.back()->AddComponent<Recorder>(j, "r" + std::to_string(i)));
    objects.back()->AddComponent<Quiet>();
  }
  world.Step();
  world.engine.Destroy(*recorders[4]);  // a late component first, then an early one
  world.engine.Destroy(*recorders[1]);
  world.Step();
  world.engine.Destroy(*objects[2]);
  GameObject& late = world.Create("late");
  late.AddComponent<Recorder>(j, "late");
  world.Step();
  world.engine.Destroy(*recorders[5]);
  world.Step();
  // Everything up to here is dropped, so the lines checked below come from one frame after all the
  // destroys have settled.
  j.lines.clear();
  world.Step();
  std::vector<std::string> updates;
  for (const std::string& line : j.lines)
    if (line.find(":update") != std::string::npos) updates.push_back(line);
  EXPECT_EQ(updates, (std::vector<std::string>{"r0:update", "r3:update", "late:update"}));
  // Six objects were made, o2 was destroyed and late was added, which gives six again. Destroying
  // a single component leaves its object in place.
  EXPECT_EQ(world.engine.ObjectCount(), 6u);
  // Of six recorders, r4, r1 and r5 went singly and r2 with its object, leaving r0 and r3; late
  // makes three. Only the Quiet on o2 is lost.
  EXPECT_EQ(world.engine.ComponentCount(), 5u + 3u);  // five Quiets and three recorders
  EXPECT_EQ(objects[1]->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(objects[1]->GetComponent<Quiet>(), nullptr);
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
  HeadlessWorld world(0.1f);
  GameObject& o = world.Create();
  Ref<GameObject> ref = o.GetRef();
  world.engine.Destroy(o, 0.5f);
  // Four steps reach 0.4 s, short of the 0.5 s delay. The ten steps at time scale zero add
  // nothing, and the single step after them completes the delay.
  world.Step(4);
  EXPECT_TRUE(ref);
  world.engine.SetTimeScale(0.0f);
  world.Step(10);
  EXPECT_TRUE(ref) << "a delayed destroy runs in game time";
  world.engine.SetTimeScale(1.0f);
  world.Step(1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace mc::test
