// The animation pass in the frame: after updates and delayed calls, before late updates; registration.
#include "tests/platform/anim/AnimTestSupport.h"

namespace mc::test {
namespace {

// Pins down where the animation pass falls in a frame and which animators it covers. FrameWatcher
// and EnterNote write into one Journal, so engine callbacks and the state's enter hook read back
// as a single ordered list. The other tests count passes through normalised time, which grows by
// the frame step divided by the clip length.
class FrameWatcher : public Component {
 public:
  explicit FrameWatcher(Journal* j) : journal(j) {}
  // A zero delay set from OnStart falls due in the same first frame, after its update.
  void OnStart() override { Invoke(&FrameWatcher::Delayed, 0.0f); }
  void OnUpdate() override { journal->Add("update"); }
  void OnLateUpdate() override { journal->Add("late"); }
  void OnRootMotion() override { journal->Add("root motion"); }
  void Delayed() { journal->Add("delayed"); }
  Journal* journal;
};

class EnterNote : public StateMachineBehaviour {
 public:
  explicit EnterNote(Journal* j) : journal_(j) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { journal_->Add("enter"); }

 private:
  Journal* journal_;
};

TEST(AnimationSystem, RunsAfterUpdatesAndDelayedCallsAndBeforeLateUpdates) {
  Journal j;
  AnimWorld world;
  auto c = AnimatorController::Create("C");
  c->AddLayer("Base").AddState("Idle", Clip("idle")).AddBehaviour<EnterNote>(&j);
  GameObject& o = world.Create();
  o.AddComponent<FrameWatcher>(&j);
  o.AddComponent<Animator>(c);
  world.Step();
  // The default state is entered inside the pass and not when the Animator is added; otherwise
  // "enter" would come first.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"update", "delayed", "enter", "root motion", "late"}));
}

TEST(AnimationSystem, InstallsItselfOutsideAFrameAndDropsDestroyedAnimators) {
  // Nothing installs the system here: adding an Animator does, and a later Install must return
  // that same instance.
  HeadlessWorld world;
  auto c = AnimatorController::Create("C");
  c->AddLayer("Base").AddState("Idle", Clip("idle"));
  GameObject& doomed = world.Create("doomed");
  doomed.AddComponent<Animator>(c);
  Animator& kept = world.Create("kept").AddComponent<Animator>(c);
  AnimationSystem* system = world.engine.GetSystem<AnimationSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(&AnimationSystem::Install(world.engine), system);
  EXPECT_EQ(system->AnimatorCount(), 2u);
  world.engine.Destroy(doomed);
  world.Step(2);
  EXPECT_EQ(system->AnimatorCount(), 1u);
  // Two frames of the default 1/60 s on a 1 s clip.
  EXPECT_FLOAT_EQ(kept.GetCurrentStateInfo(0).normalized_time, 2.0f / 60.0f);
}

TEST(AnimationSystem, InactiveObjectsDoNotAnimate) {
  AnimWorld world;
  auto c = AnimatorController::Create("C");
  c->AddLayer("Base").AddState("Idle", Clip("idle"));
  Animator& a = world.Animate(c);
  // The first step's 0.125 has to survive the deactivation to be part of the final 0.25; the three
  // inactive steps add nothing.
  a.SetKeepStateOnDisable(true);
  world.Step();
  a.Owner().SetActive(false);
  world.Step(3);
  a.Owner().SetActive(true);
  world.Step();
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalized_time, 0.25f);
}

}  // namespace
}  // namespace mc::test
