// Delayed calls and timed sequences: timing, time scale, deactivation and destroy.
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

class Caller : public Component {
 public:
  void Tick() { ++ticks; }
  void Other() { ++others; }
  void StopSelf() {
    ++ticks;
    // Cancels from within the second call, so a repeat that carried on would push ticks past 2.
    if (ticks == 2) CancelInvoke(&Caller::StopSelf);
  }
  int ticks = 0;
  int others = 0;
};

TEST(DelayedCalls, RunInGameTimeAndCancelByMethod) {
  HeadlessWorld world(0.1f);
  auto& c = world.Create().AddComponent<Caller>();
  // At 0.1 s a frame, 0.25 s falls between the second and third step, so the calls are still
  // pending after two steps and run in the third.
  c.Invoke(&Caller::Tick, 0.25f);
  c.Invoke(&Caller::Tick, 0.25f);  // several pending calls of one method coexist
  c.Invoke(&Caller::Other, 0.25f);
  EXPECT_TRUE(c.IsInvoking(&Caller::Tick));
  world.Step(2);
  EXPECT_EQ(c.ticks, 0);
  world.Step(1);
  EXPECT_EQ(c.ticks, 2);
  EXPECT_EQ(c.others, 1);

  c.Invoke(&Caller::Tick, 0.1f);
  c.Invoke(&Caller::Other, 0.1f);
  // Cancelling goes by method: the pending Tick is dropped and the Other queued beside it still
  // runs.
  c.CancelInvoke(&Caller::Tick);
  EXPECT_FALSE(c.IsInvoking(&Caller::Tick));
  EXPECT_TRUE(c.IsInvoking(&Caller::Other));
  world.Step(2);
  EXPECT_EQ(c.ticks, 2);
  EXPECT_EQ(c.others, 2);
}

TEST(DelayedCalls, RepeatingStopsWhenCancelledFromInside) {
  HeadlessWorld world(0.1f);
  auto& c = world.Create().AddComponent<Caller>();
  // Due at 0.1 s and then every 0.2 s, so the second call comes at 0.3 s. Twenty steps cover 2 s,
  // ample room for a missed cancel to show.
  c.InvokeRepeating(&Caller::StopSelf, 0.1f, 0.2f);
  world.Step(20);
  EXPECT_EQ(c.ticks, 2);
  EXPECT_FALSE(c.IsInvoking(&Caller::StopSelf));
}

TEST(DelayedCalls, PauseWithTimeScaleSurviveDeactivationDropOnDestroy) {
  HeadlessWorld world(0.1f);
  GameObject& o = world.Create();
  auto& c = o.AddComponent<Caller>();
  c.Invoke(&Caller::Tick, 0.3f);
  world.engine.SetTimeScale(0.0f);
  world.Step(10);
  EXPECT_EQ(c.ticks, 0);
  world.engine.SetTimeScale(1.0f);
  o.SetActive(false);
  // The ten paused steps did not count towards the 0.3 s delay. These four give 0.4 s of game
  // time, enough to run the call while the object is inactive.
  world.Step(4);
  EXPECT_EQ(c.ticks, 1) << "a delayed call runs on an inactive object";

  o.SetActive(true);
  c.Invoke(&Caller::Tick, 0.1f);
  world.engine.Destroy(o);
  world.Step(5);
  // The pending count shows that the call was removed from the scheduler with its object, not
  // merely skipped when due.
  EXPECT_EQ(world.engine.GetScheduler().PendingCalls(), 0u);
}

TEST(DelayedCalls, RealtimeCallIgnoresTimeScale) {
  HeadlessWorld world(0.1f);
  int calls = 0;
  world.engine.GetScheduler().InvokeRealtime([&] { ++calls; }, 0.25);
  world.engine.SetTimeScale(0.0f);
  // Three frames give 0.3 s of real time, past the 0.25 s delay, while game time does not move.
  world.Step(3);
  EXPECT_EQ(calls, 1);
}

// Drives the sequences under test and records how far they got.
class Sequencer : public Component {
 public:
  // Leaves a marker after each kind of wait, so the last entry in steps tells which wait the
  // sequence is held at.
  Sequence Waits() {
    steps.push_back("begin");
    co_await Wait(0.3f);
    steps.push_back("after-wait");
    co_await NextFrame();
    steps.push_back("next-frame");
    co_await WaitRealtime(0.2f);
    steps.push_back("after-realtime");
    co_await WaitUntil([this] { return flag; });
    steps.push_back("until");
    // Awaiting another sequence holds this one until the inner one has finished, so "nested" comes
    // before "end".
    co_await Nested();
    steps.push_back("end");
  }
  Sequence Nested() {
    co_await EndOfFrame();
    steps.push_back("nested");
  }
  Sequence Forever() {
    // The count rises once when the sequence is started and once for each frame that resumes it.
    for (;;) {
      ++loops;
      co_await NextFrame();
    }
  }
  Sequence Throws() {
    // Waits first, so that the exception is thrown when the scheduler resumes the sequence and not
    // inside StartSequence.
    co_await NextFrame();
    throw std::runtime_error("bad sequence");
  }
  std::vector<std::string> steps;
  bool flag = false;
  int loops = 0;
};

TEST(Sequences, WaitsInOrder) {
  HeadlessWorld world(0.1f);
  auto& s = world.Create().AddComponent<Sequencer>();
  s.StartSequence(s.Waits());
  EXPECT_EQ(s.steps, std::vector<std::string>{"begin"}) << "a sequence runs at once up to its first wait";
  // Two steps reach 0.2 s of the 0.3 s wait; the third completes it.
  world.Step(2);
  EXPECT_EQ(s.steps.size(), 1u);
  world.Step(1);
  EXPECT_EQ(s.steps.back(), "after-wait");
  world.Step(1);
  EXPECT_EQ(s.steps.back(), "next-frame");
  world.engine.SetTimeScale(0.0f);  // real-time waits and predicates go on while time stands still
  world.Step(2);
  EXPECT_EQ(s.steps.back(), "after-realtime");
  world.Step(3);
  EXPECT_EQ(s.steps.back(), "after-realtime");
  // The flag lets the predicate pass in the next frame. The nested sequence then waits for the end
  // of that same frame, so one step yields the last three markers.
  s.flag = true;
  world.Step(1);
  EXPECT_EQ(s.steps, (std::vector<std::string>{"begin", "after-wait", "next-frame", "after-realtime", "until",
                                               "nested", "end"}))
      << "the nested sequence finishes at the end of the same frame";
  EXPECT_EQ(world.engine.GetScheduler().RunningSequences(), 0u);
}

TEST(Sequences, GameTimeWaitStopsAtTimeScaleZero) {
  HeadlessWorld world(0.1f);
  auto& s = world.Create().AddComponent<Sequencer>();
  s.StartSequence(s.Waits());
  world.engine.SetTimeScale(0.0f);
  world.Step(20);
  EXPECT_EQ(s.steps.size(), 1u);
}

TEST(Sequences, StopOnDeactivationDestroyAndHandle) {
  HeadlessWorld world;
  GameObject& o = world.Create();
  auto& s = o.AddComponent<Sequencer>();
  SequenceHandle h = s.StartSequence(s.Forever());
  world.Step(3);
  // One loop at the start and one for each of the three frames.
  EXPECT_EQ(s.loops, 4);
  s.SetEnabled(false);
  world.Step(1);
  EXPECT_EQ(s.loops, 5) << "disabling the component does not stop its sequences";
  o.SetActive(false);
  world.Step(3);
  EXPECT_EQ(s.loops, 5);
  EXPECT_FALSE(world.engine.GetScheduler().IsRunning(h));

  o.SetActive(true);
  h = s.StartSequence(s.Forever());
  world.Step(1);
  s.StopSequence(h);
  world.Step(2);
  // Five loops from before, one at the new start and one for the single step. Reactivating the
  // object did not revive the first sequence, or the count would be higher.
  EXPECT_EQ(s.loops, 7);

  s.StartSequence(s.Forever());
  world.engine.Destroy(o);
  world.Step(3);
  EXPECT_EQ(world.engine.GetScheduler().RunningSequences(), 0u);
}

TEST(Sequences, CannotStartOnInactiveObjectAndExceptionsAreLogged) {
  HeadlessWorld world;
  GameObject& o = world.Create("Seq");
  auto& s = o.AddComponent<Sequencer>();
  s.StartSequence(s.Throws());
  world.Step(2);
  EXPECT_TRUE(world.log.Contains("Exception in a sequence of Seq: bad sequence"));
  o.SetActive(false);
  SequenceHandle h = s.StartSequence(s.Forever());
  // A refused start returns an empty handle. Calling Forever only makes the sequence; its body has
  // not been entered, so loops stays 0.
  EXPECT_FALSE(h);
  EXPECT_EQ(s.loops, 0);
}

TEST(Sequences, StoppingItselfFromInsideIsSafe) {
  struct SelfStopper : Component {
    Sequence Run() {
      co_await NextFrame();
      // The running body is not cut off here: it goes on to its next wait, so reached is set, and
      // it is not resumed from there, so after stays false.
      Owner().SetActive(false);  // stops this very sequence
      reached = true;
      co_await NextFrame();
      after = true;
    }
    bool reached = false;
    bool after = false;
  };
  HeadlessWorld world;
  GameObject& o = world.Create();
  auto& s = o.AddComponent<SelfStopper>();
  s.StartSequence(s.Run());
  world.Step(3);
  EXPECT_TRUE(s.reached);
  EXPECT_FALSE(s.after);
  EXPECT_EQ(world.engine.GetScheduler().RunningSequences(), 0u);
}

}  // namespace
}  // namespace mc::test
